"""The show's score composed with no sound rendered: each instrument sounds a few samples of silence, and a
stand-in for the mixing desk keeps where the drums and the stops go."""

import os
import sys
from unittest import mock

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "music"))
import score  # noqa: E402
import synth  # noqa: E402

INSTRUMENTS = ("bass", "bell", "boing", "boom", "glide", "lead", "pad_voice", "pluck", "riser", "soft_lead",
               "whoosh")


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


def compose():
    """The composed Score and its Placements."""
    placements = Placements()
    with mock.patch.multiple(synth, **{name: silence for name in INSTRUMENTS}):
        composed = score.Score(placements)
        composed.compose()
    return composed, placements
