"""`cmake --install` of a build tree into a fresh prefix: the program, its content, the desktop entry and
its icon land where a Linux desktop finds them, and the installed program runs on the installed content.

    python3 test_install.py BUILD_DIR
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = None


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="tiptoe-install-")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_desktop_entry_names_the_installed_program_and_icon(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        with open(self.path("share", "applications", "tiptoe.desktop"), encoding="utf-8") as f:
            entry.read_file(f)
        section = entry["Desktop Entry"]
        self.assertEqual(section["Type"], "Application")
        self.assertTrue(os.access(self.path("bin", section["Exec"].split()[0]), os.X_OK))
        with open(self.path("share", "pixmaps", section["Icon"] + ".png"), "rb") as icon:
            self.assertEqual(icon.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertIn("Game", section["Categories"].split(";"))

    def test_installed_program_runs_on_the_installed_content(self):
        binary = self.path("bin", "tiptoe")
        version = subprocess.run([binary, "--version"], check=True, capture_output=True, text=True)
        self.assertRegex(version.stdout, r"^tiptoe \d+\.\d+\.\d+\n$")
        content = self.path("share", "tiptoe", "assets")
        self.assertTrue(os.path.isfile(os.path.join(content, "project.json")))
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, TIPTOE_ASSETS=content, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            run = subprocess.run([binary, "--headless", "--frames", "5", "--data-dir", data], env=env,
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr[-2000:])


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
