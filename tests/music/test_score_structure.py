"""The score's structure beside the track (data/muzon_dlya_tarvik.bars, written by `make music`): its bars
are the score's, a few checked against starts worked out by hand from the show's timeline, and the whole
file's sections, bars and accents are what the score now composes, so a score changed without the file
written again is caught.

Usage: test_score_structure.py
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import silent_score  # noqa: E402
import structure  # noqa: E402  (on the path that silent_score puts tools/music on)

EXPORTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "muzon_dlya_tarvik.bars")

# (section, bar, seconds): a section's bars split its span evenly, four beats each. The opening: 20 beats over
# the first scene's 319 ticks; the zoom's build: 32 beats from tick 319 over 489; the main groove: 48 beats
# from tick 1122 over 682; the drop: 36 beats from tick 2981 (the doors open) to tick 3478.
KNOWN_BARS = [
    ("opening", 0, 0.0),
    ("opening", 1, 10.527 / 5),
    ("zoom build", 0, 10.527),
    ("zoom build", 4, 10.527 + 16.137 / 2),
    ("main groove", 11, 37.026 + 22.506 * 44 / 48),
    ("drop", 8, 98.373 + 16.401 * 32 / 36),
]


def bars_by_section(lines):
    bars, section = {}, None
    for line in lines:
        word, rest = line.split(" ", 1)
        if word == "section":
            section = rest.split(" ", 2)[2]
            bars[section] = []
        elif word == "bar":
            bars[section].append(float(rest))
    return bars


class ScoreStructure(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.score, _ = silent_score.compose()
        with open(EXPORTED) as exported:
            cls.exported = [line.rstrip("\n") for line in exported]

    def test_known_bars_in_the_file_and_the_score(self):
        for lines in (self.exported, list(structure.score_lines(self.score))):
            bars = bars_by_section(lines)
            for section, bar, seconds in KNOWN_BARS:
                with self.subTest(section=section, bar=bar):
                    self.assertAlmostEqual(bars[section][bar], seconds, places=3)

    def test_the_file_is_the_scores_own_with_a_level_for_every_tick(self):
        self.assertEqual([line for line in self.exported if not line.startswith("loudness ")],
                         list(structure.score_lines(self.score)))
        levels = [float(db) for line in self.exported if line.startswith("loudness ")
                  for db in line.split()[1:]]
        self.assertEqual(len(levels), 5053)  # the show's ticks: it ends at 166.749 s
        self.assertTrue(all(structure.FLOOR_DB <= db <= 0 for db in levels))


if __name__ == "__main__":
    unittest.main()
