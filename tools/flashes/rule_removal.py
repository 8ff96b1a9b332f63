#!/usr/bin/python3
"""Takes each rule of the flash guard out in turn and plays the table of cases (test_flashes.py) without it:
every rule must be caught by a case that then comes out wrong. Prints, per rule, the cases that caught it;
exits with 1 when a rule is caught by none.

    rule_removal.py [RULE ...]   (all rules when none is named)
"""

import contextlib
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flashes  # noqa: E402
import patterns  # noqa: E402
import test_flashes  # noqa: E402


def patched(owner, name, value):
    """A context in which owner.name is value."""

    @contextlib.contextmanager
    def context():
        kept = getattr(owner, name)
        setattr(owner, name, value)
        try:
            yield
        finally:
            setattr(owner, name, kept)

    return context


def counted_as(kind, counts):
    """A context in which a kind's changes are counted by `counts`."""
    detector = lambda value, flag: flashes.Detector(value, flag, counts)
    return patched(flashes.FlashCounter, "DETECTORS", dict(flashes.FlashCounter.DETECTORS, **{kind: detector}))


def without_kind_flag(kind, counts):
    """A kind's counting with its saturation flag taken as always met."""
    return counted_as(kind, lambda before, _bf, after, _af, change: counts(before, True, after, True, change))


CHROMA_UPDATE = flashes.ChromaDetector.update


def chroma_without_flag(self, uv, _saturated):
    """The u'v' red with every state taken as a saturated red."""
    return CHROMA_UPDATE(self, uv, np.ones(uv.shape[:-1], bool))


def chroma_kept_at_transitions(self, uv, saturated):
    """The u'v' red with the kept point moved at transitions alone, not along the excursion after one."""
    kept, kept_saturated = self.kept.copy(), self.kept_saturated.copy()
    moved = CHROMA_UPDATE(self, uv, saturated) != 0
    self.kept = np.where(moved[..., None], self.kept, kept)
    self.kept_saturated = np.where(moved, self.kept_saturated, kept_saturated)
    return moved.astype(np.int8)


def net_field_update(self, cell_transitions):
    """The former count: a field turns when its cells' net phase (last up, less last down, 0 before any)
    moves by a quarter of it, so opposite phases cancel and a first flip moves it half as far."""
    count = len(self.area)
    if not hasattr(self, "phase"):
        self.phase = np.zeros(cell_transitions.shape, np.int8)
        self.net = flashes.Detector(np.zeros(count, np.float32), np.zeros(count, bool),
                                    lambda _b, _bf, _a, _af, change: change >= flashes.AREA_SHARE)
        self.net_second = flashes.Ring(flashes.SECOND_TICKS, (count,))
    self.phase = np.where(cell_transitions != 0, cell_transitions, self.phase)
    moved = self.net.update(self.cells_per_field(self.phase) / self.area / 2, np.zeros(count, bool)) != 0
    in_second = self.net_second.add(moved)
    return in_second, self.extended.add(in_second > flashes.EXTENDED_TRANSITIONS)


DETECTOR_UPDATE = flashes.Detector.update


def from_last_frame(self, value, flag):
    """Transitions by the change from the last frame alone, not from the farthest point since the last."""
    if hasattr(self, "previous"):
        self.high, self.low = self.previous.copy(), self.previous.copy()
        self.high_flag, self.low_flag = self.previous_flag.copy(), self.previous_flag.copy()
    self.previous, self.previous_flag = value.copy(), flag.copy()
    return DETECTOR_UPDATE(self, value, flag)


def first_not_counted(self, value, flag):
    """A square's first transition left out."""
    fresh = self.direction == 0
    return np.where(fresh, 0, DETECTOR_UPDATE(self, value, flag)).astype(np.int8)


def own_block_pairs(self, share, frequency):
    """A pattern's pairs counted over its own block alone."""
    return np.linalg.norm(frequency, axis=-1) * share * patterns.BLOCK * self.pitch


def either_way(self, value, flag):
    """Transitions that need not alternate."""
    self.direction[:] = 0
    return DETECTOR_UPDATE(self, value, flag)


RULES = {
    "the darker state of a general flash below 0.8": counted_as(
        "general", lambda _b, _bf, _a, _af, change: change >= flashes.GENERAL_STEP),
    "the general step of 0.1": patched(flashes, "GENERAL_STEP", 0.0),
    "the older red measure's saturated red": without_kind_flag("red", flashes.red_counts),
    "the older red measure's step of 20": patched(flashes, "RED_STEP", 0.0),
    "the u'v' red's saturated red": patched(flashes.ChromaDetector, "update", chroma_without_flag),
    "the u'v' red's kept point following the excursion": patched(flashes.ChromaDetector, "update",
                                                                  chroma_kept_at_transitions),
    "the u'v' red's step of 0.2": patched(flashes, "CHROMA_STEP", 0.0),
    "the farthest point since the last transition": patched(flashes.Detector, "update", from_last_frame),
    "transitions alternating up and down": patched(flashes.Detector, "update", either_way),
    "a square's first transition": patched(flashes.Detector, "update", first_not_counted),
    "a quarter of the field": patched(flashes, "AREA_SHARE", 1e-9),
    "each square's own transitions (not the field's net)": patched(flashes.FieldCounter, "update", net_field_update),
    "the second of 31 ticks": patched(flashes, "SECOND_TICKS", flashes.SECOND_TICKS + 1),
    "the limit of 3": patched(flashes, "LIMIT", flashes.LIMIT + 1),
    "light measured on tapered 8-pixel squares": patched(flashes, "SQUARE_WEIGHTS", (1, 1)),
    "measuring squares 4 pixels apart": patched(flashes, "STEP_PX", 8),
    "flashing at the limit for over 4 s of 5": patched(flashes, "EXTENDED_LIMIT_MS", 10**9),
    "a pattern's more than five pairs": patched(patterns, "PAIRS_LIMIT", 0),
    "a pattern's quarter of the screen": patched(patterns, "AREA_SHARE", 0.0),
    "a pattern's dark parts below 0.8": patched(patterns, "DARK_BELOW", 2.0),
    "a pattern's step of 0.1": patched(patterns, "PATTERN_STEP", 0.0),
    "a pattern held for 0.5 s": patched(patterns, "HOLD_MS", 1),
    "a pattern's peak share": patched(patterns, "PEAK_SHARE", 0.0),
    "a pattern's pairs along the run of blocks": patched(patterns.PatternFinder, "pairs", own_block_pairs),
    "a block's share in its pattern": patched(patterns, "SHOWN", 0.0),
}


def failing_cases():
    """The names of the table's cases that come out other than expected."""
    failing = []
    for name, frames, length, expected, fails in test_flashes.CASES:
        show = test_flashes.play(frames, length)
        figures_right = all(least <= show.scene_worst[(0, kind)][0] <= most for kind, (least, most) in (
            (kind, expected.get(kind, (0, 0))) for kind in flashes.FlashCounter.KINDS))
        if not figures_right or (show.over() is not None) != fails:
            failing.append(name)
    return failing


def main():
    if failing_cases():
        print("rule_removal: the table fails with every rule in place")
        return 1
    uncaught = 0
    for rule, context in RULES.items():
        if sys.argv[1:] and rule not in sys.argv[1:]:
            continue
        with context():
            caught = failing_cases()
        uncaught += not caught
        print("%s: %s" % (rule, "; ".join(caught) if caught else "NOT CAUGHT"), flush=True)
    return 1 if uncaught else 0


if __name__ == "__main__":
    sys.exit(main())
