"""Screenshots of level 1 on three phone shapes, rendered off-screen (SDL's "offscreen" driver on Mesa's
software rasteriser): each picture has the shape asked for with --window, and the HUD's controls lie whole
inside it.

    python3 test_shapes.py path/to/tiptoe
"""

import os
import struct
import tempfile
import unittest

import tiptoe_client
from tiptoe_client import Player, TcpGame, start_tcp

SHAPES = [(540, 960), (540, 1170), (540, 1260)]
HUD = ["Top/Return", "Top/Restart", "Top/Shark", "Bottom/Delete", "Bottom/TurnBtn"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class ShapesTest(unittest.TestCase):
    def test_level_one_is_not_cut_on_any_shape(self):
        env = {"SDL_VIDEODRIVER": "offscreen", "ASAN_OPTIONS": "detect_leaks=0"}
        for width, height in SHAPES:
            with self.subTest(shape="%dx%d" % (width, height)), tempfile.TemporaryDirectory() as data:
                process, port = start_tcp(tiptoe_client.BINARY, data, "--window", "%dx%d" % (width, height),
                                          env=env)
                game = TcpGame(port)
                try:
                    player = Player(game)
                    player.wait_for("LoadingPanel")
                    game.ok("set", component="SettingMgr", field="Data.Level", value=1)
                    game.ok("call", component="GameMgr", method="ChangeGameState", args=[0])
                    player.tap("Canvas/StartPanel/StartBtn")
                    player.read_tutorial()
                    game.ok("step", frames=5)
                    self.assertEqual(game.ok("screen"), {"width": width, "height": height})
                    shot = os.path.join(data, "level1.png")
                    game.ok("screenshot", path=shot)
                    game.ok("step", frames=3)
                    self.assertEqual(png_size(shot), (width, height))
                    scale = width / 720.0  # the canvas is 720 units wide
                    for control in HUD:
                        path = "Canvas/GamePanel/" + control
                        x, y = game.ok("screen_position", object=path)
                        w, h = game.ok("get", object=path, component="RectTransform", field="sizeDelta")
                        self.assertTrue(w / 2 * scale <= x <= width - w / 2 * scale, control)
                        self.assertTrue(h / 2 * scale <= y <= height - h / 2 * scale, control)
                    game.ok("quit")
                finally:
                    game.close()
                    process.wait(timeout=60)


if __name__ == "__main__":
    tiptoe_client.main()
