"""The show's page in headless chromium: frames of ?at= against the offline renderer's, play mode after a
click, and a browser without WebGL.

Usage: test_page.py SOURCE_DIR SHOW_RENDER   (the page is SOURCE_DIR/out/web, built by `make web`;
SHOW_RENDER runs in SOURCE_DIR, on a display)
"""

import io
import os
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import browser  # noqa: E402

WIDTH, HEIGHT = 1024, 768
# One key moment of each scene (seconds of show time) and how its frame is drawn: "pixels" for the scenes
# drawn with pixel maps, which must match within one grey level on 99 % of the pixels, "3d" for the
# others, which must reach a PSNR of 35 dB.
MOMENTS = [
    (5.0, "pixels"),   # the hero walks to the mushroom under the clouds
    (15.0, "3d"),      # the zoom into the flower
    (33.0, "pixels"),  # the title's words
    (48.0, "pixels"),  # the jump across the screens
    (70.0, "3d"),      # the credits: greetings, the cat and the ship
    (87.0, "3d"),      # the tunnel, mipmapped
    (106.0, "3d"),     # the sphere-mapped metaballs
    (119.0, "3d"),     # the leap to the vrolp: a pixel-map background under textured quads
    (130.0, "pixels"), # the mushroom again, with its clouds
    (150.0, "pixels"), # the end's words
]
MIN_CLOSE_SHARE = 0.99
MIN_PSNR_DB = 35.0
PLAY_SECONDS = 5
SOURCE_DIR = WEB_DIR = SHOW_RENDER = None


def psnr(a, b):
    mse = numpy.mean((a.astype(numpy.float64) - b.astype(numpy.float64)) ** 2)
    return float("inf") if mse == 0 else 10 * numpy.log10(255.0 ** 2 / mse)


def close_share(a, b):
    """Share of the pixels whose every channel is within one grey level."""
    diff = numpy.abs(a.astype(numpy.int16) - b.astype(numpy.int16)).max(axis=2)
    return float(numpy.mean(diff <= 1))


def rgb(png):
    return numpy.asarray(Image.open(png).convert("RGB"))


class FrameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.references = tempfile.TemporaryDirectory()
        at = ",".join(str(seconds) for seconds, _ in MOMENTS)
        listed = subprocess.run([SHOW_RENDER, "frames", "--at", at, "--out", cls.references.name],
                                cwd=SOURCE_DIR, check=True, capture_output=True, text=True).stdout.split()
        cls.reference = dict(zip((seconds for seconds, _ in MOMENTS), sorted(listed)))

    @classmethod
    def tearDownClass(cls):
        cls.references.cleanup()

    def test_key_moment_of_every_scene_matches_the_offline_renderer(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            for seconds, kind in MOMENTS:
                with self.subTest(seconds=seconds, kind=kind):
                    page.open("%sindex.html?at=%s" % (url, seconds))
                    title = page.wait_for("['ready', 'no frame'].includes(document.title) && document.title",
                                          timeout=240)
                    self.assertEqual(title, "ready")
                    shown = rgb(io.BytesIO(page.screenshot(WIDTH, HEIGHT)))
                    wanted = rgb(self.reference[seconds])
                    if kind == "pixels":
                        self.assertGreaterEqual(close_share(shown, wanted), MIN_CLOSE_SHARE)
                    else:
                        self.assertGreaterEqual(psnr(shown, wanted), MIN_PSNR_DB)
            self.assertEqual(page.errors(), [])


class PlayTest(unittest.TestCase):
    def test_a_click_starts_the_show_and_its_music_and_escape_ends_it(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            page.open(url + "index.html")
            page.wait_for("document.getElementById('screen').className == 'ready'", timeout=60)
            for kind in ("mousePressed", "mouseReleased"):
                page.page("Input.dispatchMouseEvent", type=kind, x=WIDTH // 2, y=HEIGHT // 2, button="left",
                          clickCount=1)
            page.wait_for("document.body.classList.contains('playing')", timeout=10)
            first = page.screenshot(WIDTH, HEIGHT)
            time.sleep(PLAY_SECONDS)
            self.assertNotEqual(page.screenshot(WIDTH, HEIGHT), first, "the show does not move")
            self.assertEqual(page.evaluate("Module.audio.state"), "running")
            self.assertTrue(page.evaluate("document.getElementById('screen').hidden"))
            # Escape ends the show, as in the native show: the scenes go, the music stops, the page says so.
            for kind in ("rawKeyDown", "keyUp"):
                page.page("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                          windowsVirtualKeyCode=27)
            page.wait_for("document.getElementById('prompt').textContent.startsWith('the end')", timeout=30)
            self.assertEqual(page.errors(), [])

    def test_without_webgl_the_page_says_so(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT, ["--disable-webgl"]) as page:
            page.open(url + "index.html")
            page.wait_for("document.title == 'no WebGL'", timeout=30)
            self.assertIn("WebGL", page.evaluate("document.getElementById('prompt').textContent"))


if __name__ == "__main__":
    SOURCE_DIR, SHOW_RENDER = sys.argv[1:3]
    WEB_DIR = os.path.join(SOURCE_DIR, "out", "web")
    if not os.path.exists(os.path.join(WEB_DIR, "show.js")):
        sys.exit("%s has no show.js: build it with `make web`" % WEB_DIR)
    unittest.main(argv=sys.argv[:1], verbosity=2)
