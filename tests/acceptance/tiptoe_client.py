"""A small client of the automation driver: starts the real tiptoe binary and talks to it.

    with Game(binary, data_dir) as game:           # tiptoe --automation --data-dir DIR
        game.ok("step", frames=2)                  # the result, or AssertionError with the driver's error
        game.request("get", component="LevelMgr", field="levelDatas.0.IsLock")   # the whole response
        game.send_line(b"not json")                # raw bytes, one line; returns the parsed response

Over TCP, `Game.tcp(port)` connects to a running `--automation-port` process instead. Only the standard
library is used, so Debian's python3 runs it as it is.
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

RESPONSE_TIMEOUT = 60.0


class DriverError(AssertionError):
    pass


class Game:
    def __init__(self, binary, data_dir, *extra_args, env=None):
        self.args = [binary, "--automation", "--data-dir", str(data_dir), *extra_args]
        environment = dict(os.environ)
        environment.setdefault("SDL_VIDEODRIVER", "dummy")
        environment.setdefault("SDL_AUDIODRIVER", "dummy")
        environment.update(env or {})
        # A file, not a pipe: a chatty game must never block on a full pipe nobody reads.
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(self.args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr, env=environment)
        self._next_id = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
            except BrokenPipeError:
                pass
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.stderr):
            if not stream.closed:
                stream.close()

    def stderr_text(self):
        if self.stderr.closed:
            return ""
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", errors="replace")

    # --- talking ---

    def send_line(self, raw):
        """Sends raw bytes followed by a newline and returns the parsed response."""
        self.process.stdin.write(raw + b"\n")
        self.process.stdin.flush()
        return self.read_response()

    def read_response(self):
        line = self.process.stdout.readline()
        if not line:
            raise DriverError("the driver closed its output (exit code %s): %s" %
                              (self.process.poll(), self.stderr_text()))
        if not line.endswith(b"\n"):
            raise DriverError("a response without a newline: %r" % line)
        return json.loads(line.decode("utf-8"))

    def request(self, cmd, **args):
        self._next_id += 1
        body = {"id": self._next_id, "cmd": cmd, **args}
        response = self.send_line(json.dumps(body, ensure_ascii=False).encode("utf-8"))
        if response.get("id") != self._next_id:
            raise DriverError("response to %s has id %r" % (body, response.get("id")))
        return response

    def ok(self, cmd, **args):
        response = self.request(cmd, **args)
        if response.get("ok") is not True:
            raise DriverError("%s %s failed: %s" % (cmd, args, response.get("error")))
        return response["result"]

    def error(self, cmd, **args):
        response = self.request(cmd, **args)
        if response.get("ok") is not False:
            raise DriverError("%s %s should have failed: %s" % (cmd, args, response))
        return response["error"]

    def quit(self):
        result = self.ok("quit")
        return result, self.process.wait(timeout=30)


class TcpGame:
    """The same requests over a TCP connection to `--automation-port`."""

    def __init__(self, port, host="127.0.0.1", timeout=RESPONSE_TIMEOUT):
        self.socket = socket.create_connection((host, port), timeout=timeout)
        self.buffer = b""
        self._next_id = 0

    def close(self):
        self.socket.close()

    def request(self, cmd, **args):
        self._next_id += 1
        body = {"id": self._next_id, "cmd": cmd, **args}
        self.socket.sendall(json.dumps(body).encode("utf-8") + b"\n")
        while b"\n" not in self.buffer:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise DriverError("the driver closed the connection")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line.decode("utf-8"))

    def ok(self, cmd, **args):
        response = self.request(cmd, **args)
        if response.get("ok") is not True:
            raise DriverError("%s %s failed: %s" % (cmd, args, response.get("error")))
        return response["result"]


class Player:
    """What a player sees and does, over a `Game` or `TcpGame`: panels on the screen, taps, the tutorial,
    and a level's recorded strokes (the solution files beside the levels) replayed as pointer drags."""

    def __init__(self, game, timeout=120):
        self.game = game
        self.timeout = timeout

    def visible(self, name):
        # Panels stay active when closed: their canvas group hides them.
        for found in self.game.ok("find", name=name, active_only=True):
            if "CanvasGroup" not in found["components"] or self.game.ok(
                    "get", object=found["id"], component="CanvasGroup", field="alpha") > 0:
                return found
        return None

    def wait_for(self, name, seconds=None):
        for _ in range(int((seconds or self.timeout) * 10)):
            found = self.visible(name)
            if found:
                return found
            self.game.ok("step", seconds=0.1)
        raise DriverError("%s did not appear within %s s" % (name, seconds or self.timeout))

    def tap(self, path):
        return self.game.ok("tap", object=path)

    def read_tutorial(self, pause=0):
        """Taps through the tutorial steps showing, `pause` seconds on each."""
        for _ in range(10):
            lead = self.visible("LeadPanel")
            if not lead:
                return
            if pause:
                self.game.ok("step", seconds=pause)
            self.tap(lead["path"] + "/Dialog/Button")
        raise DriverError("the tutorial never ended")

    def floor_to_screen(self, x, z):
        camera = self.game.ok("find", tag="MainCamera", active_only=True)[0]
        point = self.game.ok("call", object=camera["id"], component="Camera", method="WorldToScreenPoint",
                             args=[[x, 0, z]])
        return point[0], point[1]

    def replay(self, steps, pause=0):
        """Plays recorded steps until they run out or play ends, `pause` seconds before each stroke."""
        for step in steps:
            if self.game.ok("get", component="GameMgr", field="IsGameOver"):
                return
            if "wait" in step:
                self.game.ok("step", seconds=step["wait"])
                continue
            if pause:
                self.game.ok("step", seconds=pause)
            handle = self.game.ok("find", name="Handle" + step["handle"], active_only=True)[0]
            at = self.game.ok("get", object=handle["id"], component="Transform", field="position")
            x, y = self.game.ok("screen_position", object=handle["id"])
            self.game.ok("pointer", action="down", x=x, y=y)
            self.game.ok("step")
            frames = step["frames"]
            for to_x, to_z in step["path"]:
                for i in range(1, frames + 1):
                    t = i / frames
                    x, y = self.floor_to_screen(at[0] + (to_x - at[0]) * t, at[2] + (to_z - at[2]) * t)
                    self.game.ok("pointer", action="move", x=x, y=y)
                    self.game.ok("step")
                at = [to_x, 0, to_z]
            self.game.ok("pointer", action="up", x=x, y=y)
            self.game.ok("step")


def start_tcp(binary, data_dir, *extra_args, env=None, attempts=5):
    """Starts `--automation-port` on a free port; returns (process, port) once it accepts connections.
    The process's standard error goes to an anonymous file that closes with the process object. `env`
    adds to (or replaces) the environment: SDL's dummy video and audio drivers unless it says otherwise."""
    for _ in range(attempts):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        environment.update(env or {})
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([binary, "--automation-port", str(port), "--data-dir", str(data_dir),
                                        *extra_args],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors,
                                       env=environment)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return process, port
            except OSError:
                time.sleep(0.05)
        process.kill()
        process.wait()
    raise DriverError("could not start the driver on a TCP port")


def main():
    """Runs the calling module's tests against the binary named by the first argument."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s path/to/tiptoe [unittest arguments]" % sys.argv[0])
    global BINARY
    BINARY = os.path.abspath(sys.argv[1])
    unittest.main(module="__main__", argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)


BINARY = None
