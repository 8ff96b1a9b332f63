"""The show's page in headless chromium: frames of ?at= against the offline renderer's, the player after a
click (seeks, keys, links to a moment, the music), the page as an app (its manifest, the service worker's
offline copy and its replacement by a new build, the system's media controls, sharing a moment), and a
browser without WebGL.

Usage: test_page.py SOURCE_DIR SHOW_RENDER [TEST...]   (the page is SOURCE_DIR/out/web, built by `make web`;
SHOW_RENDER runs in SOURCE_DIR, on a display; TEST as unittest names them, e.g. OfflineTest)
"""

import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import artwork  # noqa: E402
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
READY = "document.getElementById('screen').className == 'ready'"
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

    def test_the_committed_artwork_is_the_offline_renderers_frame(self):
        for size, made in artwork.pictures(SHOW_RENDER).items():
            with self.subTest(size=size):
                committed = rgb(os.path.join(SOURCE_DIR, "src", "driver", "web", "artwork", "%dx%d.png" % (size, size)))
                self.assertTrue(numpy.array_equal(committed, numpy.asarray(made)))


def click(page, x=WIDTH // 2, y=HEIGHT // 2):
    for kind in ("mousePressed", "mouseReleased"):
        page.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


SHIFT = 8  # the protocol's modifier bit


def press(page, code, key, key_code, modifiers=0):
    for kind in ("rawKeyDown", "keyUp"):
        page.page("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                  modifiers=modifiers)


def start_player(page, address):
    page.open(address)
    page.wait_for(READY, timeout=120)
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
            for code, key, key_code, ticks in [("ArrowRight", "ArrowRight", 39, 152),
                                               ("ArrowLeft", "ArrowLeft", 37, -152),
                                               ("KeyL", "l", 76, 303), ("KeyJ", "j", 74, -303)]:
                with self.subTest(key=key):
                    before = page.evaluate("player.tick")
                    press(page, code, key, key_code)
                    self.assertEqual(page.evaluate("player.tick"), before + ticks)
                    self.assertEqual(page.evaluate("location.hash"),
                                     "#t=%g" % round((before + ticks) * TICK_SECONDS, 3))
            # Keys that go to a place of their own, from where the show stands or from a tick sought first:
            # a tenth of the show, the last frame, the scenes (previous restarts a scene after its first 3 s).
            end, scenes = page.evaluate("[player.timeline.endTick, player.timeline.scenes.map(s => s.firstTick)]")
            for code, key, key_code, modifiers, start, tick in [
                    ("Digit5", "5", 53, 0, None, int(end / 2 + 0.5)),  # halves up
                    ("End", "End", 35, 0, None, end - 1),
                    ("KeyN", "N", 78, SHIFT, scenes[0] + 5, scenes[1]),
                    ("KeyN", "N", 78, SHIFT, scenes[-1] + 5, scenes[-1] + 5),  # none after the last
                    ("KeyP", "P", 80, SHIFT, scenes[3] + 5, scenes[2]),
                    ("KeyP", "P", 80, SHIFT, scenes[3] + 200, scenes[3]),
                    ("Home", "Home", 36, 0, None, 1)]:
                with self.subTest(key=key, start=start):
                    if start is not None:
                        page.evaluate("player.seek(%d)" % start)
                    press(page, code, key, key_code, modifiers)
                    self.assertEqual(page.evaluate("player.tick"), tick)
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


# Put in each page before its scripts: the media session's handlers and position states as the page sets them,
# and the media elements that it plays.
RECORD_MEDIA_SESSION = """
window.mediaSession = {handlers: {}, positions: [], elements: new Set()};
const play = HTMLMediaElement.prototype.play;
HTMLMediaElement.prototype.play = function () {
  mediaSession.elements.add(this);
  return play.call(this);
};
const setActionHandler = MediaSession.prototype.setActionHandler;
MediaSession.prototype.setActionHandler = function (action, handler) {
  mediaSession.handlers[action] = handler;
  return setActionHandler.call(this, action, handler);
};
const setPositionState = MediaSession.prototype.setPositionState;
MediaSession.prototype.setPositionState = function (state) {
  mediaSession.positions.push(state || null);
  return setPositionState.call(this, state);
};
"""
SESSION = "[navigator.mediaSession.playbackState, mediaSession.positions.at(-1)]"
# Whether a media element plays: what makes the browser hand the system's controls to the page.
ELEMENT_PLAYS = "[...mediaSession.elements].some(element => !element.paused)"


class MediaSessionTest(unittest.TestCase):
    def test_the_system_controls_steer_the_player_and_a_key_shares_the_moment(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            page.page("Page.addScriptToEvaluateOnNewDocument", source=RECORD_MEDIA_SESSION)
            page.page("Emulation.setFocusEmulationEnabled", enabled=True)  # the clipboard wants a focused page
            page.call("Browser.grantPermissions", origin=url.rstrip("/"),
                      permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
            start_player(page, url + "index.html")
            metadata = page.evaluate("(({title, artist, album, artwork}) => ({title, artist, album, artwork}))"
                                     "(navigator.mediaSession.metadata)")
            self.assertEqual([metadata[key] for key in ("title", "artist", "album")],
                             ["find the vrolp", "the vrolp makers", "vrolp"])
            for picture in metadata["artwork"]:
                with self.subTest(artwork=picture["src"]):
                    path = os.path.join(WEB_DIR, picture["src"][len(url):])
                    self.assertEqual(picture_size(path), picture["sizes"])
            self.assertEqual(page.evaluate("navigator.mediaSession.playbackState"), "playing")
            self.assertTrue(page.wait_for(ELEMENT_PLAYS, timeout=10))
            page.evaluate("mediaSession.handlers.pause()")
            self.assertFalse(page.evaluate(ELEMENT_PLAYS))
            state, position = page.evaluate(SESSION)
            tick, end = page.evaluate("[player.tick, player.timeline.endTick]")
            self.assertEqual(state, "paused")
            self.assertEqual(position, {"duration": end * TICK_SECONDS, "playbackRate": 1,
                                        "position": tick * TICK_SECONDS})
            # Seek to a moment, then to the next scene: the frames of those ticks, the position following.
            page.evaluate("mediaSession.handlers.seekto({action: 'seekto', seekTime: 100})")
            self.assertEqual(page.evaluate("player.tick"), page.evaluate("Module._TickNearest(100)"))
            self.assertAlmostEqual(page.evaluate(SESSION)[1]["position"], 100, delta=TICK_SECONDS)
            sought = canvas_pixels(page)
            page.evaluate("mediaSession.handlers.nexttrack({action: 'nexttrack'})")
            next_scene = page.evaluate("player.timeline.scenes[player.sceneAt(Module._TickNearest(100)) + 1].firstTick")
            self.assertEqual(page.evaluate("player.tick"), next_scene)
            # S: the link of the moment on the clipboard, and a word that says so.
            press(page, "KeyS", "s", 83)
            link = "%sindex.html#t=%g" % (url, round(next_scene * TICK_SECONDS, 3))
            self.assertEqual(page.wait_for("navigator.clipboard.readText()", timeout=10), link)
            self.assertEqual(page.wait_for("document.getElementById('notice').textContent", timeout=10),
                             "Link to this moment copied")
            press(page, "Slash", "?", 191, SHIFT)
            self.assertIn("copy a link to this moment", page.evaluate("document.getElementById('help').innerText"))
            press(page, "Escape", "Escape", 27)
            self.assertTrue(page.evaluate("document.getElementById('help').hidden"))
            self.assertTrue(page.evaluate("player.playing"), "Escape closed the help, not the show")
            page.evaluate("mediaSession.handlers.play()")
            self.assertEqual(page.evaluate("navigator.mediaSession.playbackState"), "playing")
            self.assertEqual(page.errors(), [])
            tick = page.evaluate("Module._TickNearest(100)")
            self.assertTrue(numpy.array_equal(sought, frame_at(page, url, "%.3f" % (tick * TICK_SECONDS))))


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
            # On a busy machine the tip may follow the pointer a while later.
            page.wait_for("document.getElementById('tip').textContent.startsWith(%s)" % json.dumps(names[5]),
                          timeout=30)
            # "." on the last frame ends the show; the address stays cleared, and the timeline is gone with it.
            last = page.evaluate("player.seek(player.timeline.endTick - 1), player.tick")
            self.assertEqual(last, page.evaluate("player.timeline.endTick") - 1)
            self.assertEqual(page.evaluate("location.hash"), "#t=%g" % round(last * TICK_SECONDS, 3))
            press(page, "Period", ".", 190)
            page.wait_for("document.getElementById('prompt').textContent.startsWith('the end')", timeout=30)
            self.assertEqual(page.evaluate("location.hash"), "")
            self.assertIsNone(page.evaluate("JSON.parse(Module.ccall('ShowTimeline', 'string'))"))
            self.assertEqual(page.errors(), [])


def file_hashes(web_dir):
    """SHA-256 of every file of a build that its service worker keeps (all but the worker), by path."""
    found = {}
    for folder, _, names in os.walk(web_dir):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, web_dir)] = hashlib.sha256(f.read()).hexdigest()
    del found["sw.js"]
    return found


# The service worker's caches: {cache name: {path: SHA-256 of the kept response}}.
KEPT = """(async () => {
  const kept = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    kept[name] = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
      kept[name][new URL(request.url).pathname.slice(1)] =
          Array.from(digest, byte => byte.toString(16).padStart(2, '0')).join('');
    }
  }
  return kept;
})()"""
CONTROLLED = "navigator.serviceWorker.controller !== null"


def picture_size(path):
    with Image.open(path) as picture:
        return "%dx%d" % picture.size


def cut_network(page):
    page.page("Network.enable")
    page.page("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)


def frame_at(page, url, seconds):
    page.open("%sindex.html?at=%s" % (url, seconds))
    page.wait_for("document.title == 'ready'", timeout=240)
    return rgb(io.BytesIO(page.screenshot(WIDTH, HEIGHT)))


class FolderIndex(browser.Quiet):
    """A host that sends index.html only as its folder's address."""

    def do_GET(self):
        if self.path.split("?")[0] == "/index.html":
            self.send_response(301)
            self.send_header("Location", "/" + self.path[len("/index.html"):])
            self.end_headers()
        else:
            super().do_GET()


class OfflineTest(unittest.TestCase):
    def test_the_page_installs_and_after_one_visit_plays_with_the_network_cut(self):
        served = []
        with browser.serve(WEB_DIR, served) as url, browser.Browser(WIDTH, HEIGHT) as page:
            # A frame for checking leaves no worker and nothing kept behind.
            online = frame_at(page, url, 87)
            self.assertEqual(page.evaluate("navigator.serviceWorker.getRegistrations().then(r => r.length)"), 0)
            self.assertEqual(page.evaluate("caches.keys()"), [])
            page.open(url + "index.html")
            page.wait_for(READY, timeout=120)
            page.wait_for(CONTROLLED, timeout=60)
            manifest = page.page("Page.getAppManifest")
            self.assertEqual(manifest["errors"], [])
            icons = json.loads(manifest["data"])["icons"]
            self.assertTrue(icons)
            for icon in icons:
                with self.subTest(icon=icon["src"]):
                    self.assertEqual(picture_size(os.path.join(WEB_DIR, icon["src"])), icon["sizes"])
            self.assertEqual(page.page("Page.getInstallabilityErrors")["installabilityErrors"], [])
            # The worker keeps the whole build, and nothing came from the server twice.
            self.assertEqual(list(page.evaluate(KEPT).values()), [file_hashes(WEB_DIR)])
            downloads = [path for path, status in served if status == 200]
            self.assertEqual(sorted(downloads), sorted(set(downloads)))
            self.assertEqual(set(downloads),
                             {"/" + path for path in file_hashes(WEB_DIR)} | {"/sw.js", "/index.html?at=87"})
            cut_network(page)
            requests_online = len(served)
            page.reload()
            page.wait_for(READY, timeout=120)
            self.assertTrue(numpy.array_equal(frame_at(page, url, 87), online))
            # The browser's own check for a new worker is one request that the emulated cut lets through.
            self.assertEqual([path for path, _ in served[requests_online:] if path != "/sw.js"], [])
            self.assertEqual(page.errors(), [])

    def test_a_host_that_sends_the_page_from_its_folder_keeps_it_offline(self):
        with browser.serve(WEB_DIR, handler=FolderIndex) as url, browser.Browser(WIDTH, HEIGHT) as page:
            page.open(url)
            page.wait_for(READY, timeout=120)
            page.wait_for(CONTROLLED, timeout=60)
            cut_network(page)
            page.reload()
            page.wait_for(READY, timeout=120)
            self.assertEqual(page.errors(), [])

    def test_a_new_build_replaces_every_file_at_once(self):
        with tempfile.TemporaryDirectory() as host:
            web_dir = os.path.join(host, "web")
            shutil.copytree(WEB_DIR, web_dir)
            shutil.copytree(WEB_DIR, os.path.join(host, "copy"))  # another copy of the page on the same host
            with browser.serve(host) as root, browser.Browser(WIDTH, HEIGHT) as page:
                page.page("Page.addScriptToEvaluateOnNewDocument", source=RECORD_BUILDS)
                page.open(root + "copy/index.html")
                page.wait_for(READY, timeout=120)
                page.wait_for(CONTROLLED, timeout=60)
                url = root + "web/"
                page.open(url + "index.html")
                page.wait_for(READY, timeout=120)
                page.wait_for(CONTROLLED, timeout=60)
                old = file_hashes(web_dir)
                new_build(web_dir)
                new = file_hashes(web_dir)
                self.assertEqual([path for path in new if new[path] == old[path]], [])
                # A reload still comes whole from the old build; the page on its start screen then lets the
                # new one, kept whole beside it, take over, and comes back whole from that.
                page.reload()
                page.wait_for("window.build === 2 && " + READY, timeout=240)
                self.assertEqual(page.evaluate("sessionStorage.builds"), "old old old new ")
                # The old build's cache is gone; the other copy's stays.
                page.wait_for("caches.keys().then(names => names.length == 2)", timeout=30)
                in_folder = lambda folder, hashes: {folder + path: hashed for path, hashed in hashes.items()}
                self.assertCountEqual(page.evaluate(KEPT).values(), [in_folder("web/", new), in_folder("copy/", old)])
                cut_network(page)
                page.reload()
                page.wait_for(READY, timeout=120)
                self.assertEqual(page.evaluate("window.build"), 2)
                self.assertEqual(page.errors(), [])


# Each page loaded in the tab, in order: "old" or "new" build.
RECORD_BUILDS = """addEventListener('load', () => {
  sessionStorage.builds = (sessionStorage.builds || '') + (window.build === 2 ? 'new ' : 'old ');
});"""


def new_build(web_dir):
    """Makes web_dir another build: every file changed in a way that it still loads, the worker stamped anew."""
    for path in file_hashes(web_dir):
        with open(os.path.join(web_dir, path), "ab") as f:
            if path == "page.js":
                f.write(b"\nwindow.build = 2;\n")
            elif path == "show.wasm":
                f.write(b"\x00\x07\x05build2")  # a custom section named "build"
            elif path.endswith(".js") or path.endswith(".css"):
                f.write(b"\n/* 2 */\n")
            else:
                f.write(b"\n")  # after the end of a picture, the data packs and the manifest
    subprocess.run(["cmake", "-DWEB_DIR=" + web_dir, "-DFILES=" + ",".join(file_hashes(web_dir)),
                    "-DTEMPLATE=" + os.path.join(SOURCE_DIR, "src", "driver", "web", "sw.js.in"),
                    "-P", os.path.join(SOURCE_DIR, "src", "driver", "web", "StampWorker.cmake")], check=True)


class PlayTest(unittest.TestCase):
    def test_a_click_starts_the_show_and_its_music_and_escape_ends_it(self):
        with browser.serve(WEB_DIR) as url, browser.Browser(WIDTH, HEIGHT) as page:
            page.open(url + "index.html")
            page.wait_for(READY, timeout=60)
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
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
