"""The score's accents against the show's timeline, on where the score puts its sounds (none is rendered):
every hand-over lands on a crash and every visible event that cuts.py measures on a drum hit, within one tick,
and every stop of the band ends on one of those hits.

Usage: test_score_accents.py
"""

import os
import sys
import unittest
from unittest import mock

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "music"))
import cuts  # noqa: E402
import score  # noqa: E402
import synth  # noqa: E402

# The instruments that the score plays; here each sounds a few samples of silence.
INSTRUMENTS = ("bass", "bell", "boing", "boom", "glide", "lead", "pad_voice", "pluck", "riser", "soft_lead",
               "whoosh")
LONGEST_STOP_SECONDS = 0.3  # an eighth at the slowest tempo


class Placements:
    """Stands in for the mixing desk: keeps where the drums and the stops go."""

    def __init__(self):
        self.rng = np.random.default_rng(0)
        self.drums = []  # (seconds, drum)
        self.stops = []

    def add(self, *unused, **unused_by_name):
        pass

    def drum(self, name, at, *unused, **unused_by_name):
        self.drums.append((at, name))

    def stop(self, start, end):
        self.stops.append((start, end))


def silence(*unused, **unused_by_name):
    return np.zeros(16)


class ScoreAccents(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mix = Placements()
        with mock.patch.multiple(synth, **{name: silence for name in INSTRUMENTS}):
            score.Score(cls.mix).compose()

    def drums_near(self, at):
        return {name for t, name in self.mix.drums if abs(t - at) <= cuts.TICK_SECONDS + 1e-9}

    def test_every_hand_over_lands_on_a_crash_and_every_visible_event_on_a_hit(self):
        for at, kind, what in cuts.events():
            with self.subTest(what=what, at=at):
                near = self.drums_near(at)
                if kind == "cut":
                    self.assertIn("crash", near)
                else:
                    self.assertTrue(near, "no drum within a tick")

    def test_every_stop_is_short_and_ends_on_a_hand_over_or_a_visible_event(self):
        accents = [at for at, _, _ in cuts.events()]
        self.assertTrue(self.mix.stops)
        for start, end in self.mix.stops:
            with self.subTest(end=end):
                self.assertLess(end - start, LONGEST_STOP_SECONDS)
                self.assertLess(min(abs(np.array(accents) - end)), 1e-9)


if __name__ == "__main__":
    unittest.main()
