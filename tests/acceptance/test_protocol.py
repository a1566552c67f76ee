"""The protocol at the process boundary: malformed lines, the line-length limit, standard output carrying
responses only, and the loopback TCP transport."""

import json
import os
import socket
import tempfile
import time
import unittest

import tiptoe_client
from tiptoe_client import Game, TcpGame, start_tcp

MIB = 1 << 20


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM for %d" % pid)


class StdioTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tiptoe-acceptance-")
        self.game = Game(tiptoe_client.BINARY, self.folder.name)

    def tearDown(self):
        self.game.close()
        self.folder.cleanup()

    def state(self):
        return (self.game.ok("scene"), self.game.ok("get", static="Time.frameCount"), self.game.ok("prefs", op="keys"),
                self.game.ok("get", component="SettingMgr", field="Data.Level"))

    def test_malformed_lines_are_answered_with_the_reason_and_change_nothing(self):
        self.game.ok("step")
        before = self.state()
        cases = [
            (b"hello", None, "not JSON"),
            (b"{\"id\": 1, \"cmd\": \"step\"", None, "not JSON"),
            (b"{\"cmd\": \"\xff\xfe\"}", None, "not JSON"),
            (b"42", None, "a request must be a JSON object"),
            (b"[" * 100000 + b"]" * 100000, None, "nested deeper than 64 levels"),
            (b"{\"id\": 5}", 5, "missing cmd"),
            (b"{\"id\": \"x\", \"cmd\": \"fly\"}", "x", "unknown cmd \"fly\""),
            (b"{\"id\": [1], \"cmd\": \"step\", \"frames\": \"ten\"}", [1], "frames must be an integer"),
            (b"{\"id\": 6, \"cmd\": \"get\", \"object\": \"Nowhere\", \"field\": \"name\"}", 6, "no object at \"Nowhere\""),
            (b"{\"id\": 7, \"cmd\": \"get\", \"component\": \"NoMgr\", \"field\": \"x\"}", 7, "no class named \"NoMgr\""),
            (b"{\"id\": 8, \"cmd\": \"get\", \"component\": \"LevelMgr\", \"field\": \"levelData\"}", 8,
             "LevelMgr has no field \"levelData\""),
            (b"{\"id\": 9, \"cmd\": \"get\", \"component\": \"LevelMgr\", \"field\": \"levelDatas.30.IsLock\"}", 9,
             "index out of range (30 elements)"),
            (b"{\"id\": 10, \"cmd\": \"set\", \"component\": \"SettingMgr\", \"field\": \"Data.Level\", \"value\": [1]}",
             10, "expected an integer, got an array"),
            (b"{\"id\": 11, \"cmd\": \"call\", \"component\": \"LevelMgr\", \"method\": \"Explode\"}", 11,
             "has no method \"Explode\""),
            (b"{\"id\": 12, \"cmd\": \"call\", \"component\": \"LevelMgr\", \"method\": \"TurnLevel\", \"args\": [\"2\"]}",
             12, "expected an integer, got a string"),
            (b"{\"id\": 13, \"cmd\": \"prefs\", \"op\": \"set\", \"key\": \"Level02\", \"value\": \"x\", \"type\": \"int\"}",
             13, "value must be an integer"),
            (b"{\"id\": 14, \"cmd\": \"load_scene\", \"name\": \"Nowhere\"}", 14, "no scene named \"Nowhere\""),
            (b"{\"id\": 15, \"cmd\": \"screenshot\", \"path\": \"shot.png\"}", 15, "screenshot is not available headless"),
            (b"{\"id\": 16, \"cmd\": \"quit\", \"force\": true}", 16, "unknown argument \"force\""),
        ]
        for line, expected_id, message in cases:
            with self.subTest(line=line[:60]):
                response = self.game.send_line(line)
                self.assertEqual(response["ok"], False)
                self.assertEqual(response["id"], expected_id)
                self.assertIn(message, response["error"])
        self.assertEqual(self.state(), before)

    def test_a_line_over_one_mebibyte_is_refused_without_being_held_and_the_next_line_is_served(self):
        near_limit = b'{"id": 1, "cmd": "find", "name": "' + b"x" * (MIB - 100) + b'"}'
        self.assertLessEqual(len(near_limit), MIB)
        self.assertEqual(self.game.send_line(near_limit), {"id": 1, "ok": True, "result": []})

        before = peak_memory_kib(self.game.process.pid)
        huge = 48 * MIB
        self.game.process.stdin.write(b'{"id": 2, "cmd": "quit", "pad": "')
        chunk = b"y" * MIB
        for _ in range(huge // MIB):
            self.game.process.stdin.write(chunk)
        response = self.game.send_line(b'"}')
        self.assertEqual(response, {"id": None, "ok": False,
                                    "error": "request line longer than 1048576 bytes: refused without reading it"})
        grown = peak_memory_kib(self.game.process.pid) - before
        self.assertLess(grown, 16 * 1024, "the long line was held in memory (peak grew by %d KiB)" % grown)
        self.assertEqual(self.game.ok("scene")["name"], "ZkFirstScene", "the refused line was not run")

    def test_standard_output_carries_one_response_line_per_request_and_logs_go_to_standard_error(self):
        self.game.ok("host", object="Nobody", method="hello", arg="x")
        self.game.ok("step", frames=2)
        self.game.quit()
        self.assertEqual(self.game.process.stdout.read(), b"")
        self.assertIn('host message hello for "Nobody": no such receiver', self.game.stderr_text())


def listening_addresses(port):
    """Local addresses of sockets listening on `port`, from /proc/net/tcp (IPv4) and tcp6."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        if not os.path.exists(table):
            continue
        with open(table) as f:
            next(f)
            for row in f:
                fields = row.split()
                address, hex_port = fields[1].rsplit(":", 1)
                if int(hex_port, 16) == port and fields[3] == "0A":
                    found.append(address)
    return found


def non_loopback_address():
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))  # a datagram connect sends nothing; it only picks a route
        address = probe.getsockname()[0]
    except OSError:
        return None
    finally:
        probe.close()
    return None if address.startswith("127.") else address


class TcpTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tiptoe-acceptance-")
        self.process, self.port = start_tcp(tiptoe_client.BINARY, self.folder.name)

    def tearDown(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.folder.cleanup()

    def test_serves_on_loopback_only_while_the_game_runs_by_itself(self):
        self.assertEqual(listening_addresses(self.port), ["0100007F"], "listening on 127.0.0.1 alone")
        outside = non_loopback_address()
        if outside:
            with self.assertRaises(OSError, msg="reachable on %s" % outside):
                socket.create_connection((outside, self.port), timeout=2).close()

        client = TcpGame(self.port)
        first = client.ok("get", static="Time.frameCount")
        time.sleep(0.5)
        later = client.ok("get", static="Time.frameCount")
        self.assertGreater(later, first, "frames advance by themselves under a port")
        self.assertEqual(client.ok("scene"), {"name": "Game", "index": 1})
        stepped = client.ok("step", frames=3)["frame"]
        self.assertGreaterEqual(stepped, later + 3)
        response = client.request("nope")
        self.assertEqual((response["ok"], response["error"]), (False, 'unknown cmd "nope"'))
        client.close()

        # The next client is served once the first has gone; quit ends the process with 0.
        client = TcpGame(self.port)
        self.assertIsNone(client.ok("quit"))
        self.assertEqual(self.process.wait(timeout=30), 0)
        client.close()


if __name__ == "__main__":
    tiptoe_client.main()
