"""The score's accents against the show's timeline, on where the score puts its sounds (none is rendered):
every hand-over lands on a crash and every visible event that cuts.py measures on a drum hit, within one tick,
and every stop of the band ends on one of those hits.

Usage: test_score_accents.py
"""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import silent_score  # noqa: E402
import cuts  # noqa: E402  (on the path that silent_score puts tools/music on)

LONGEST_STOP_SECONDS = 0.3  # an eighth at the slowest tempo


class ScoreAccents(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, cls.mix = silent_score.compose()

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
