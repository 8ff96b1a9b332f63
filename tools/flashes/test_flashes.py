#!/usr/bin/python3
"""The flash counter on synthetic frame sequences whose answers are known: a table of cases."""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flashes  # noqa: E402

CELL = 4
CELLS_H, CELLS_W = flashes.DESIGN_H // CELL, flashes.DESIGN_W // CELL
GREY, WHITE, BLACK = (128, 128, 128), (255, 255, 255), (0, 0, 0)
RED, DIM_RED = (255, 0, 0), (200, 0, 0)


def seconds(tick):
    return tick * flashes.TICK_MS / 1000


def lit(tick, hertz):
    """Whether a flicker of `hertz` is in its lit half at this tick."""
    return int(seconds(tick) * hertz * 2) % 2 == 0


def cells_of(colour):
    return np.broadcast_to(flashes.linear(colour), (CELLS_H, CELLS_W, 3)).copy()


def flicker(hertz, on=WHITE, off=BLACK):
    return lambda tick: cells_of(on if lit(tick, hertz) else off)


def box_flicker(hertz, x, y, w, h):
    """A black and white flicker in a box of design pixels (on cell edges) over grey."""

    def frame(tick):
        cells = cells_of(GREY)
        cells[y // CELL : (y + h) // CELL, x // CELL : (x + w) // CELL] = flashes.linear(
            WHITE if lit(tick, hertz) else BLACK
        )
        return cells

    return frame


def fade(tick):
    """Black to white and back over 2 s: one flash, slowly."""
    level = 1 - abs(seconds(tick) - 1)
    return cells_of((round(255 * level),) * 3)


def scrolling_stripes(tick):
    """Black and white stripes two pixels wide, inverted by a two-pixel scroll every tick."""
    x = np.arange(flashes.DESIGN_W)
    row = np.where(((x + 2 * tick) // 2) % 2 == 0, 255, 0).astype(np.uint8)
    frame = np.broadcast_to(row[None, :, None], (flashes.DESIGN_H, flashes.DESIGN_W, 3))
    return flashes.cells_from_srgb(frame, CELL)


# name, frames, seconds played, (general, red) flashes in the worst second: at least and at most
CASES = [
    ("full-frame flicker at 5 Hz", flicker(5), 2, (4.5, 5.5), (0, 0)),
    ("full-frame flicker at 2 Hz", flicker(2), 2, (1.5, 2.5), (0, 0)),
    ("5 Hz flicker in a 400x300 box", box_flicker(5, 312, 232, 400, 300), 2, (4.5, 5.5), (0, 0)),
    ("5 Hz flicker in a 200x152 box off the fields' grid", box_flicker(5, 516, 300, 200, 152), 2, (4.5, 5.5),
     (0, 0)),
    ("5 Hz flicker in a 100x100 box", box_flicker(5, 460, 332, 100, 100), 2, (0, 0), (0, 0)),
    # Red against black: the luminance swings by 0.21 as well, so it is a general flash too.
    ("saturated red and black at 4 Hz", flicker(4, RED, BLACK), 2, (3.5, 4.5), (3.5, 4.5)),
    # Two saturated reds 0.09 apart in luminance: red flashes only.
    ("saturated red and a darker red at 4 Hz", flicker(4, RED, DIM_RED), 2, (0, 0), (3.5, 4.5)),
    ("a slow fade up and down", fade, 2, (0.5, 1), (0, 0)),
    ("fine stripes scrolling fast", scrolling_stripes, 1, (0, 0), (0, 0)),
]


def worst_seconds(frames, length):
    counter = flashes.FlashCounter(frames(0), CELL)
    worst = {kind: 0.0 for kind in counter.KINDS}
    for tick in range(1, round(length * 1000 / flashes.TICK_MS) + 1):
        for kind, (count, _field) in counter.update(frames(tick)).items():
            worst[kind] = max(worst[kind], count)
    return worst["general"], worst["red"]


class SyntheticSequences(unittest.TestCase):
    def test_cases(self):
        for name, frames, length, general, red in CASES:
            with self.subTest(name):
                got = worst_seconds(frames, length)
                for kind, value, (least, most) in zip(("general", "red"), got, (general, red)):
                    self.assertTrue(least <= value <= most, "%s %.1f" % (kind, value))
                over = max(got) > flashes.LIMIT
                self.assertEqual(over, max(general[1], red[1]) > flashes.LIMIT, name)

    def test_luminance_follows_the_guidelines(self):
        y = flashes.luminance(flashes.linear([[0, 0, 0], [255, 255, 255], [255, 0, 0], [10, 10, 10]]))
        np.testing.assert_allclose(y, [0, 1, 0.2126, 10 / 255 / 12.92], rtol=1e-5)

    def test_field_names(self):
        for box, name in [((683, 0, 340, 256), "top right"), ((0, 0, 1024, 768), "the whole frame"),
                          ((340, 256, 340, 256), "centre"), ((0, 512, 340, 256), "bottom left")]:
            self.assertEqual(flashes.field_name(box), name)


if __name__ == "__main__":
    unittest.main()
