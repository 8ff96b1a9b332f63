#!/usr/bin/python3
"""The flash guard on synthetic frame sequences whose answers are known: a table of cases, each played
through the same check as the show's (flashcheck.ShowFlashes), and its light stream reader."""

import os
import subprocess
import sys
import tempfile
import unittest
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import flashcheck  # noqa: E402
import flashes  # noqa: E402
import marks  # noqa: E402

CELL = flashes.STREAM_CELL
CELLS_H, CELLS_W = flashes.DESIGN_H // CELL, flashes.DESIGN_W // CELL
GREY, WHITE, BLACK = 128, 255, 0
RED, DIM_RED = (255, 0, 0), (200, 0, 0)
# A red too dim for the older measure's step ((R - G - B) x 320 is 16) against a grey it lies far from in u'v'.
DARK_RED, DARK_GREY = (63, 0, 0), (40, 40, 40)
# Blue and an orange short of a saturated red (R / (R + G + B) is 0.74), of the same light.
BLUE, ORANGE = (0, 0, 255), (110, 66, 0)
# A saturated red and an orange-red 0.04 from it in u'v', too close in light for the other measures too.
ORANGE_RED = (255, 60, 0)
# A dark saturated red and a purple 0.26 apart in u'v', the red 0.15 from black's chromaticity and the purple
# 0.195: seen only from one to the other, and by neither luminance nor the older measure.
BROWN_RED, PURPLE = (71, 29, 0), (104, 0, 130)
LINEAR = flashes.linear(np.arange(256))
PIXELS_Y, PIXELS_X = np.mgrid[0 : flashes.DESIGN_H, 0 : flashes.DESIGN_W]


def seconds(tick):
    return tick * flashes.TICK_MS / 1000


def lit(tick, hertz):
    """Whether a flicker of `hertz` is in its lit half at this tick."""
    return int(seconds(tick) * hertz * 2) % 2 == 0


def cells_of(colour):
    """Every cell of one sRGB colour, or of one grey."""
    return np.broadcast_to(flashes.linear(np.broadcast_to(colour, 3)), (CELLS_H, CELLS_W, 3)).copy()


def cells_of_greys(greys):
    """Cells of the sRGB greys of a CELLS_H x CELLS_W map."""
    return np.repeat(LINEAR[greys][..., None], 3, axis=2)


def cells_of_pixels(greys):
    """Cells of the sRGB greys of a map of the frame's pixels."""
    return flashes.cells_from_srgb(np.repeat(greys[..., None], 3, axis=2), CELL)


def flicker(hertz, on=WHITE, off=BLACK, until=None):
    return lambda tick: cells_of(on if lit(tick, hertz) and (until is None or seconds(tick) < until) else off)


def after_black(since, frames):
    """Black until `since` seconds, then the frames."""
    return lambda tick: cells_of(BLACK) if seconds(tick) < since else frames(tick)


def in_box(x, y, w, h, inside, outside=GREY):
    """Frames of `inside` (a function of the tick giving cells) in a box of design pixels over `outside`."""

    def frame(tick):
        cells = cells_of(outside)
        box = (slice(y // CELL, (y + h) // CELL), slice(x // CELL, (x + w) // CELL))
        cells[box] = inside(tick)[box]
        return cells

    return frame


def switches(ticks, on=WHITE, off=BLACK):
    """The whole frame switched between two greys at these ticks."""
    return lambda tick: cells_of(on if sum(t <= tick for t in ticks) % 2 else off)


def fade(tick):
    """Black to white and back over 2 s: one flash, slowly."""
    level = 1 - abs(seconds(tick) - 1)
    return cells_of(round(255 * level))


def wipes(tick):
    """White wiping across black from the left in half a second, then black wiping it away: one flash a
    second, a quarter of every field turning in turn."""
    edge = (seconds(tick) % 0.5) / 0.5 * CELLS_W
    white_on_left = int(seconds(tick) / 0.5) % 2 == 0
    left = np.arange(CELLS_W)[None, :] < edge
    return cells_of_greys(np.broadcast_to(np.where(left == white_on_left, WHITE, BLACK), (CELLS_H, CELLS_W)))


def checkerboard(square_px, hertz, shift_px=0):
    """A checkerboard of black and white squares, its corner `shift_px` right of and below the frame's, that
    swaps its squares at `hertz` reversals a second... twice that in transitions."""
    board = ((PIXELS_Y + shift_px) // square_px + (PIXELS_X + shift_px) // square_px) % 2 == 1
    phases = [cells_of_pixels(np.where(board ^ flip, WHITE, BLACK)) for flip in (True, False)]
    return lambda tick: phases[lit(tick, hertz)]


def still(greys):
    """The same frame of pixel greys every tick."""
    cells = cells_of_pixels(greys)
    return lambda _tick: cells


def rings(width_px):
    """Concentric black and white rings `width_px` wide round the middle of the frame."""
    radius = np.hypot(PIXELS_Y - flashes.DESIGN_H / 2, PIXELS_X - flashes.DESIGN_W / 2)
    return still(np.where((radius // width_px) % 2 == 0, WHITE, BLACK))


def spokes(count):
    """`count` black and `count` white spokes from the middle of the frame."""
    turn = np.arctan2(PIXELS_Y - flashes.DESIGN_H / 2, PIXELS_X - flashes.DESIGN_W / 2) / (2 * np.pi)
    return still(np.where(np.floor(turn * 2 * count) % 2 == 0, WHITE, BLACK))


def bands(width_px, light, dark, across=True):
    """A map of the frame's pixels striped `width_px` wide, upright (across) or lying."""
    place = PIXELS_X if across else PIXELS_Y
    return np.where((place // width_px) % 2 == 0, light, dark)


# Greys of stripes fainter than black and white but clearly seen: relative luminance 0.19 and 0.02.
FAINT_LIGHT, FAINT_DARK = 120, 40


def beside_white():
    """Faint 16-pixel stripes over the right half of the screen, white over the left half."""
    greys = bands(16, FAINT_LIGHT, FAINT_DARK)
    greys[:, : flashes.DESIGN_W // 2] = WHITE
    return still(greys)


def two_patterns():
    """Black and white stripes in a box in the middle, an eighth of the screen, and faint lying ones round it."""
    greys = bands(24, FAINT_LIGHT, FAINT_DARK, across=False)
    greys[224:544, 352:672] = bands(16, WHITE, BLACK)[224:544, 352:672]
    return still(greys)


def dots(size_px):
    """Black and white dots `size_px` on a side, at random over the whole screen: texture, no regular pattern."""
    picked = np.random.default_rng(3).choice([BLACK, WHITE], size=(flashes.DESIGN_H // size_px + 1,
                                                                   flashes.DESIGN_W // size_px + 1))
    return still(np.kron(picked, np.ones((size_px, size_px), int))[: flashes.DESIGN_H, : flashes.DESIGN_W])


def wide_bands():
    """Five pairs of lying stripes 28 pixels wide across the whole width, 36 % of the screen, grey around."""
    greys = np.full((flashes.DESIGN_H, flashes.DESIGN_W), GREY)
    greys[244:524] = bands(28, WHITE, BLACK, across=False)[244:524]
    return still(greys)


def stripes(width_px, step_px=0, light=WHITE, dark=BLACK, until=None):
    """Upright stripes `width_px` wide, scrolling `step_px` to the left each tick, over black after `until`."""

    def frame(tick):
        if until is not None and seconds(tick) >= until:
            return cells_of(BLACK)
        xs = np.arange(CELLS_W) * CELL + step_px * tick
        row = np.where((xs // width_px) % 2 == 0, light, dark)
        return cells_of_greys(np.broadcast_to(row, (CELLS_H, CELLS_W)))

    return frame


def dithered_sky(_tick):
    """A sky dithered finely in two close greys over the upper half, a few black and white shapes in it, dark
    ground below: a regular pattern too faint to see beside contrast that is no pattern."""
    ys, xs = np.mgrid[0:CELLS_H, 0:CELLS_W]
    greys = np.where((ys + xs) % 2 == 0, 150, 165)
    rng = np.random.default_rng(5)
    for _ in range(10):
        y, x = rng.integers(0, CELLS_H // 2 - 8), rng.integers(0, CELLS_W - 8)
        greys[y : y + 8, x : x + 8] = rng.choice([BLACK, WHITE])
    greys[CELLS_H // 2 :] = 60
    return cells_of_greys(greys)


def gradient(_tick):
    """Black to white across the screen, smoothly."""
    return cells_of_greys(np.broadcast_to(np.linspace(0, 255, CELLS_W).round().astype(int), (CELLS_H, CELLS_W)))


QUARTER_BOX = (400, 320, 168, 128)  # exactly a quarter of a field
# Seven transitions of the whole frame from tick 10: the last 990 ms (30 ticks) or 1023 ms after the first.
IN_A_SECOND = [10, 15, 20, 25, 30, 35, 40]
OVER_A_SECOND = IN_A_SECOND[:-1] + [41]
# A box of 1.2 quarter-fields (24x17 squares of 8 pixels) on black that has never changed, then bursts:
# seven transitions, three ticks apart (594 ms), from 0.5 s.
FRESH_BOX = (408, 300, 192, 136)
BURST = [15 + 3 * i for i in range(7)]
FIELD_BOX = (336, 256, 384, 256)  # a little more than a field, an eighth of the screen: no pattern to fail

# name, frames, seconds played, {kind: (least, most) flashes in the worst second} (others 0), fails
CASES = [
    ("full-frame flicker at 5 Hz", flicker(5), 2, {"general": (4.5, 5.5)}, True),
    ("full-frame flicker at 2 Hz", flicker(2), 2, {"general": (1.5, 2.5)}, False),
    ("5 Hz flicker in a box of a quarter of a field", in_box(*QUARTER_BOX, flicker(5)), 2,
     {"general": (4.5, 5.5)}, True),
    ("5 Hz flicker in a box one column of squares short of that",
     in_box(QUARTER_BOX[0], QUARTER_BOX[1], QUARTER_BOX[2] - 8, QUARTER_BOX[3], flicker(5)), 2, {}, False),
    ("5 Hz flicker in a 200x152 box off the squares' grid", in_box(516, 300, 200, 152, flicker(5)), 2,
     {"general": (4.5, 5.5)}, True),
    ("5 Hz flicker in a 100x100 box", in_box(460, 332, 100, 100, flicker(5)), 2, {}, False),
    ("seven transitions in 990 ms", switches(IN_A_SECOND), 2, {"general": (3.5, 3.5)}, True),
    ("seven transitions in 1023 ms", switches(OVER_A_SECOND), 2, {"general": (3.0, 3.0)}, False),
    ("a first burst of seven transitions in a fresh box of 1.2 quarter-fields",
     in_box(*FRESH_BOX, switches(BURST), outside=BLACK), 2, {"general": (3.5, 3.5)}, True),
    ("light above 0.8 flickering at 5 Hz", flicker(5, WHITE, 237), 2, {}, False),
    ("a slow fade up and down", fade, 2, {"general": (0.5, 1)}, False),
    ("wipes across the screen, one each way a second", wipes, 2, {"general": (0.5, 1)}, False),
    ("a checkerboard of 64-pixel squares reversing at 5 Hz", in_box(*FIELD_BOX, checkerboard(64, 5)), 2,
     {"general": (4.5, 5.5)}, True),
    ("a checkerboard of 128-pixel squares reversing at 5 Hz", in_box(*FIELD_BOX, checkerboard(128, 5)), 2,
     {"general": (4.5, 5.5)}, True),
    ("a checkerboard of 3-pixel squares (under a tenth of a degree) reversing at 5 Hz",
     in_box(*FIELD_BOX, checkerboard(3, 5)), 2, {}, False),
    ("a checkerboard of 5-pixel squares reversing at 5 Hz", in_box(*FIELD_BOX, checkerboard(5, 5)), 2,
     {"general": (4.5, 5.5)}, True),
    ("a checkerboard of 8-pixel squares reversing at 5 Hz, its edges on the squares' middles",
     in_box(*FIELD_BOX, checkerboard(8, 5, shift_px=4)), 2, {"general": (4.5, 5.5)}, True),
    ("64-pixel stripes scrolling 16 pixels a tick: each spot flashes 3.8 times a second",
     in_box(*FIELD_BOX, stripes(64, 16)), 2, {"general": (3.5, 8)}, True),
    # Red against black: the luminance swings by 0.21 as well, so it is a general flash too.
    ("saturated red and black at 4 Hz", flicker(4, RED, BLACK), 2,
     {"general": (3.5, 4.5), "red": (3.5, 4.5), "red-uv": (3.5, 4.5)}, True),
    ("saturated red and a darker red at 4 Hz: red by the older measure", flicker(4, RED, DIM_RED), 2,
     {"red": (3.5, 4.5)}, True),
    ("a dark red and a dark grey at 4 Hz: red by u'v'", flicker(4, DARK_RED, DARK_GREY), 2,
     {"red-uv": (3.5, 4.5)}, True),
    ("a dark red and a purple at 4 Hz after black: red by u'v' only",
     after_black(0.3, flicker(4, BROWN_RED, PURPLE)), 2, {"red-uv": (3.5, 4.5)}, True),
    ("blue and an orange of the same light at 4 Hz: no saturated red", flicker(4, BLUE, ORANGE), 2, {}, False),
    ("a saturated red and an orange-red close by at 4 Hz", flicker(4, RED, ORANGE_RED), 2, {}, False),
    ("a 2.9 Hz flicker for 6.1 s: at the limit too long", flicker(2.9, until=6.1), 6.5, {"general": (2.5, 3)}, True),
    ("a 2.9 Hz flicker for 4 s", flicker(2.9, until=4), 6.5, {"general": (2.5, 3)}, False),
    ("stripes of 16 pixels over the whole screen", stripes(16), 1, {}, True),
    ("the same stripes for 0.3 s", stripes(16, until=0.3), 1, {"general": (0.5, 0.5)}, False),
    ("the same stripes over a fifth of the screen", in_box(312, 184, 400, 400, stripes(16)), 1, {}, False),
    ("five pairs of wide stripes across the whole width", wide_bands(), 1, {}, False),
    ("concentric rings 16 pixels wide", rings(16), 1, {}, True),
    ("72 spokes from the middle", spokes(72), 1, {}, True),
    ("faint stripes over half the screen beside a white half", beside_white(), 1, {}, True),
    ("stripes in a box of an eighth of the screen, and faint ones round it", two_patterns(), 1, {}, True),
    ("light stripes, all above 0.8", stripes(16, light=WHITE, dark=237), 1, {}, False),
    ("faint stripes", stripes(16, light=140, dark=128), 1, {}, False),
    ("a soft gradient", gradient, 1, {}, False),
    ("random black and white dots of 6 pixels", dots(6), 1, {}, False),
    ("a faint dither in a sky with a few shapes", dithered_sky, 1, {}, False),
]


def play(frames, length):
    """The check's ShowFlashes after `length` seconds of the frames, from the first."""
    show = flashcheck.ShowFlashes(start=frames(0))
    for tick in range(1, round(length * 1000 / flashes.TICK_MS) + 1):
        show.take(CELL, ["case"], tick, 0, frames(tick))
    return show


class SyntheticSequences(unittest.TestCase):
    def test_cases(self):
        for name, frames, length, expected, fails in CASES:
            with self.subTest(name):
                show = play(frames, length)
                for kind in flashes.FlashCounter.KINDS:
                    least, most = expected.get(kind, (0, 0))
                    got = show.scene_worst[(0, kind)][0]
                    self.assertTrue(least <= got <= most, "%s %.1f" % (kind, got))
                self.assertEqual(show.over() is not None, fails, show.over())

    def test_luminance_follows_the_guidelines(self):
        y = flashes.luminance(flashes.linear([[0, 0, 0], [255, 255, 255], [255, 0, 0], [10, 10, 10]]))
        np.testing.assert_allclose(y, [0, 1, 0.2126, 10 / 255 / 12.92], rtol=1e-5)

    def test_chromaticity_of_the_primaries_and_white(self):
        uv = flashes.chromaticity([[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 1, 1], [0, 0, 0]])
        np.testing.assert_allclose(uv, [[0.4507, 0.5229], [0.1250, 0.5625], [0.1754, 0.1579], [0.1978, 0.4683],
                                        [0.1978, 0.4683]], atol=2e-4)

    def test_field_names(self):
        for box, name in [((683, 0, 340, 256), "top right"), ((0, 0, 1024, 768), "the whole frame"),
                          ((340, 256, 340, 256), "centre"), ((0, 512, 340, 256), "bottom left")]:
            self.assertEqual(flashes.field_name(box), name)


def light_stream(frames, ticks, cell=8):
    """A light stream as the renderer writes it, of these frames (made on CELL-pixel cells) on `cell` ones."""
    header = "%s %d %d %d case\n" % (flashcheck.HEADER, CELLS_W * CELL // cell, CELLS_H * CELL // cell, cell)
    body = b"".join(np.array([tick, 0], np.int32).tobytes() + flashes.pooled(frames(tick), cell // CELL).tobytes()
                    for tick in range(1, ticks + 1))
    return header.encode() + body


class LightFiles(unittest.TestCase):
    """flashcheck.py --light: 0 when the stream passes, 1 when it fails, 2 when it cannot be read."""

    def test_exit_statuses(self):
        flickering = light_stream(flicker(5), 40)
        for name, data, status in [("steady", light_stream(flicker(0), 40), 0), ("flickering", flickering, 1),
                                   ("cut inside a frame", flickering[:-100], 2), ("not light", b"P6 1 1\n", 2),
                                   ("not the whole frame", flickering.replace(b" 128 96 ", b" 64 96 ", 1), 2),
                                   ("a scene not named", flickering.replace(b" case\n", b"\n", 1), 2),
                                   ("light not a number", flickering[:-4] + np.float32(np.nan).tobytes(), 2),
                                   ("light past white", flickering[:-4] + np.float32(900).tobytes(), 2)]:
            with self.subTest(name), tempfile.NamedTemporaryFile() as file:
                file.write(data)
                file.flush()
                run = subprocess.run([sys.executable, os.path.join(HERE, "flashcheck.py"), "--light", file.name],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)


class PreviewMarks(unittest.TestCase):
    """--marks: every picture checked with the CRC-32 of its bytes, then the runs of ticks over and near the
    limit, each within one scene."""

    def test_runs_and_pictures(self):
        self.assertEqual(marks.runs([1, 2, 3, 4, 5, 6], [0, 0, 0, 1, 1, 1], [2.6, 3.5, 3.5, 2.5, 1, 2.5]),
                         [("near", 1, 1, 0), ("over", 2, 3, 0), ("near", 4, 4, 1), ("near", 6, 6, 1)])
        with tempfile.TemporaryDirectory() as scratch:
            picture = os.path.join(scratch, "data", "scene", "a.png")
            os.makedirs(os.path.dirname(picture))
            with open(picture, "wb") as out:
                out.write(b"not really a picture")
            light, written = os.path.join(scratch, "light"), os.path.join(scratch, "marks")
            with open(light, "wb") as out:
                out.write(light_stream(flicker(5), 40))
            subprocess.run([sys.executable, os.path.join(HERE, "flashcheck.py"), "--light", light, "--marks",
                            written, "--data", os.path.join(scratch, "data")], capture_output=True)
            with open(written) as lines:
                read = lines.read().splitlines()
        self.assertEqual(read[0], "picture %08x %s" % (zlib.crc32(b"not really a picture"), picture))
        self.assertIn("over", [line.split()[0] for line in read[1:]])


if __name__ == "__main__":
    unittest.main()
