"""The show's page in headless chromium: frames of ?at= against the offline renderer's, the player after a
click (seeks, keys, links to a moment, the music), and a browser without WebGL.

Usage: test_page.py SOURCE_DIR SHOW_RENDER   (the page is SOURCE_DIR/out/web, built by `make web`;
SHOW_RENDER runs in SOURCE_DIR, on a display)
"""

import io
import os
import re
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
TICK_SECONDS = 0.033
# Ticks sought in the player in this order: forward, back, across scenes and within one, ending with the
# one-tick steps of "." and ",".
SEEKS = [2700, 400, 3000, 1500, 5000, 1123, 3500]
STILL_SECONDS = 2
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
        # Each reached by a seek: the same pixels as a play to it, at a fraction of the time.
        listed = subprocess.run([SHOW_RENDER, "frames", "--seek", "--at", at, "--out", cls.references.name],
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


def click(page, x=WIDTH // 2, y=HEIGHT // 2):
    for kind in ("mousePressed", "mouseReleased"):
        page.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def press(page, code, key, key_code):
    for kind in ("rawKeyDown", "keyUp"):
        page.page("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code)


def start_player(page, address):
    page.open(address)
    page.wait_for("document.getElementById('screen').className == 'ready'", timeout=120)
    click(page)
    page.wait_for("document.body.classList.contains('playing')", timeout=60)


def canvas_pixels(page):
    """The canvas as the page shows it, the controls out of the way."""
    page.evaluate("document.getElementById('controls').style.visibility = 'hidden'")
    shot = rgb(io.BytesIO(page.screenshot(WIDTH, HEIGHT)))
    page.evaluate("document.getElementById('controls').style.visibility = ''")
    return shot


class PlayerTest(unittest.TestCase):
    def test_seeks_in_any_order_show_the_frames_of_their_ticks(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            start_player(page, url + "index.html")
            press(page, "Space", " ", 32)
            shown = {}
            for tick in SEEKS:
                page.evaluate("player.seek(%d)" % tick)
                self.assertEqual(page.evaluate("player.tick"), tick)
                shown[tick] = canvas_pixels(page)
            press(page, "Period", ".", 190)
            shown[SEEKS[-1] + 1] = canvas_pixels(page)
            press(page, "Comma", ",", 188)
            self.assertEqual(page.evaluate("player.tick"), SEEKS[-1])
            self.assertTrue(numpy.array_equal(canvas_pixels(page), shown[SEEKS[-1]]))
            for tick, pixels in shown.items():
                with self.subTest(tick=tick):
                    page.open("%sindex.html?at=%.3f" % (url, tick * TICK_SECONDS))
                    page.wait_for("document.title == 'ready'", timeout=240)
                    self.assertTrue(numpy.array_equal(pixels, rgb(io.BytesIO(page.screenshot(WIDTH, HEIGHT)))))
            self.assertEqual(page.errors(), [])

    def test_a_link_opens_at_its_moment_and_the_music_follows_every_seek(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            start_player(page, url + "index.html#t=87")
            self.assertGreaterEqual(page.evaluate("player.tick"), round(87 / TICK_SECONDS))
            # Paused, the music is silent and the address names the moment on the screen.
            press(page, "Space", " ", 32)
            paused_at = page.evaluate("player.tick")
            self.assertEqual(page.evaluate("[player.paused, player.musicSeconds()]"), [True, None])
            self.assertEqual(page.evaluate("location.hash"), "#t=%g" % round(paused_at * TICK_SECONDS, 3))
            for code, key, key_code, ticks in [("ArrowRight", "ArrowRight", 39, 152), ("ArrowLeft", "ArrowLeft", 37, -152)]:
                with self.subTest(key=key):
                    before = page.evaluate("player.tick")
                    press(page, code, key, key_code)
                    self.assertEqual(page.evaluate("player.tick"), before + ticks)
                    self.assertEqual(page.evaluate("location.hash"),
                                     "#t=%g" % round((before + ticks) * TICK_SECONDS, 3))
            press(page, "Home", "Home", 36)
            self.assertEqual(page.evaluate("player.tick"), 1)
            press(page, "Space", " ", 32)
            self.assertFalse(page.evaluate("player.paused"))
            # A seek while playing starts the music at the show time of the frame on the screen, and the show
            # follows the music from there.
            music_start, tick = page.evaluate("player.seekSeconds(100), [player.musicStart, player.tick]")
            self.assertEqual(tick, round(100 / TICK_SECONDS))
            self.assertAlmostEqual(music_start, tick * TICK_SECONDS, delta=TICK_SECONDS)
            time.sleep(PLAY_SECONDS)
            music, tick = page.evaluate("[player.musicSeconds(), player.tick]")
            self.assertGreater(tick, round(100 / TICK_SECONDS))
            self.assertLessEqual(tick * TICK_SECONDS, music + TICK_SECONDS)
            self.assertEqual(page.errors(), [])

    def test_the_browser_keeps_its_keys_and_the_controls_go_when_the_pointer_rests(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            start_player(page, url + "index.html")
            # True when the page left the key to the browser.
            left_alone = ("document.dispatchEvent(new KeyboardEvent('keydown', {code: '%s', key: '%s', ctrlKey: %s, "
                          "bubbles: true, cancelable: true}))")
            for code, key, ctrl in [("KeyR", "r", "true"), ("F5", "F5", "false"), ("KeyL", "l", "true")]:
                with self.subTest(key=key, ctrl=ctrl):
                    self.assertTrue(page.evaluate(left_alone % (code, key, ctrl)))
            self.assertFalse(page.evaluate(left_alone % ("Space", " ", "false")))
            page.page("Input.dispatchMouseEvent", type="mouseMoved", x=WIDTH // 3, y=HEIGHT // 3)
            self.assertFalse(page.evaluate("document.body.classList.contains('still')"))
            self.assertFalse(page.evaluate("document.getElementById('controls').hidden"))
            time.sleep(STILL_SECONDS + 0.5)
            self.assertTrue(page.evaluate("document.body.classList.contains('still')"))


def chapter_names():
    """The scenes' names for a viewer, in show order, as the scene table gives them."""
    with open(os.path.join(SOURCE_DIR, "src", "driver", "SceneTable.h")) as table:
        return re.findall(r'\{MakeScene<\w+>, "([^"]+)"\}', table.read())


class EndTest(unittest.TestCase):
    def test_the_chapters_come_from_the_scene_table_and_a_step_past_the_last_frame_ends_the_show(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            start_player(page, url + "index.html")
            press(page, "Space", " ", 32)
            names = chapter_names()
            self.assertEqual(len(names), 10)
            self.assertEqual(page.evaluate("player.timeline.scenes.map(scene => scene.name)"), names)
            # The tip over the timeline names the scene under the pointer.
            page.page("Input.dispatchMouseEvent", type="mouseMoved", x=WIDTH // 2, y=HEIGHT // 2)
            x, y = page.evaluate("(() => { const box = document.getElementById('timeline').getBoundingClientRect();"
                                 " const tick = player.timeline.scenes[5].firstTick + 10;"
                                 " return [box.left + box.width * tick / player.timeline.endTick,"
                                 " box.top + box.height / 2]; })()")
            page.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
            self.assertTrue(page.evaluate("document.getElementById('tip').textContent").startswith(names[5]))
            # "." on the last frame ends the show; the address stays cleared, and the timeline is gone with it.
            last = page.evaluate("player.seek(player.timeline.endTick - 1), player.tick")
            self.assertEqual(last, page.evaluate("player.timeline.endTick") - 1)
            self.assertEqual(page.evaluate("location.hash"), "#t=%g" % round(last * TICK_SECONDS, 3))
            press(page, "Period", ".", 190)
            page.wait_for("document.getElementById('prompt').textContent.startsWith('the end')", timeout=30)
            self.assertEqual(page.evaluate("location.hash"), "")
            self.assertIsNone(page.evaluate("JSON.parse(Module.ccall('ShowTimeline', 'string'))"))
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
