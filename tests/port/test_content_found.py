"""The game finds its content at run time: the build tree's program started from another working folder,
and the program installed with `cmake --install` into a prefix and started from another folder, where it
must read the installed copy (share/tiptoe/assets beside its bin/).

    test_content_found.py CMAKE BUILD_DIR TIPTOE_BINARY        exit 0, 1 (failure) or 77 (no install rules)
"""

import os
import subprocess
import sys
import tempfile


def start(binary, cwd, data_dir):
    env = dict(os.environ)
    env.pop("TIPTOE_ASSETS", None)
    return subprocess.run([binary, "--headless", "--frames", "10", "--data-dir", data_dir], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=240)


def expect_started(run, what):
    if run.returncode != 0:
        print(f"{what}: exit {run.returncode}\n{run.stderr[-3000:]}", file=sys.stderr)
        return False
    return True


def main(cmake, build_dir, binary):
    with tempfile.TemporaryDirectory(prefix="tiptoe-content-") as scratch:
        elsewhere = os.path.join(scratch, "elsewhere")
        os.makedirs(elsewhere)
        data = lambda name: os.path.join(scratch, "data-" + name)

        if not expect_started(start(binary, elsewhere, data("build")), "the build tree's program"):
            return 1

        prefix = os.path.join(scratch, "prefix")
        install = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], capture_output=True,
                                 text=True)
        if install.returncode != 0:
            print(f"cmake --install failed:\n{install.stdout}{install.stderr}", file=sys.stderr)
            return 1
        installed = os.path.join(prefix, "bin", "tiptoe")
        content = os.path.join(prefix, "share", "tiptoe", "assets")
        if not os.path.exists(installed):
            print("skipped: the build installs no program yet (no install rules)")
            return 77
        if not os.path.exists(os.path.join(content, "project.json")):
            print(f"cmake --install put no content at {content}", file=sys.stderr)
            return 1
        if not expect_started(start(installed, elsewhere, data("installed")), "the installed program"):
            return 1

        # It reads the installed copy, not the source tree it was built from: a broken installed file
        # stops its start, naming the file.
        with open(os.path.join(content, "project.json"), "w", encoding="utf-8") as f:
            f.write("{ not json")
        broken = start(installed, elsewhere, data("broken"))
        if broken.returncode == 0 or "project.json" not in broken.stderr:
            print(f"the installed program did not read its installed content (exit {broken.returncode}):\n"
                  f"{broken.stderr[-3000:]}", file=sys.stderr)
            return 1
    print("content found from another folder, built and installed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
