"""Counts general and red flashes in a stream of frames, by the published thresholds for flashing content.

Frames come as cells of linear light: each cell is the mean linear red, green and blue of a square of
design pixels (the offline renderer's `light` stream, or `cells_from_srgb` on a picture). Every cell
follows its own light through a detector with hysteresis: the light's farthest point since the last
transition is kept, and a transition is counted when the light has come back from it by the threshold,
so changes in one direction add up however slowly they come (a slow fade is one transition) and a
jitter on the way does not break them. Transitions alternate up and down: two make a flash.

A field (a 10-degree field of view, or the whole frame) makes a transition when a quarter of its area
has turned one way: the cells whose last transition was up, less those whose last was down, have grown
(or shrunk) by a quarter of the field since its own last transition, counted the same way. Light that
moves about inside a field without its mean swinging (a pattern scrolling by) turns as much of it one way
as the other, and adds up to nothing. Flashes are counted in every sliding second for every field.
"""

import numpy as np

DESIGN_W, DESIGN_H = 1024, 768
# A 10-degree field of view on the 1024x768 frame at a normal viewing distance.
FIELD_W, FIELD_H = 341, 256
AREA_SHARE = 0.25  # the part of a field that must flash together
GENERAL_STEP = 0.1  # relative luminance
GENERAL_DARK_BELOW = 0.8  # the darker state of a general flash is darker than this
RED_SATURATED = 0.8  # R / (R + G + B) of a saturated red
RED_SCALE = 320  # (R - G - B) x 320: the red measure
RED_STEP = 20  # the red measure changes by more than this
TICK_MS = 33
SECOND_TICKS = 1000 // TICK_MS + 1  # the ticks that fit in one second: 31 (990 ms apart)
LIMIT = 3  # flashes in any one second


def linear(srgb_bytes):
    """sRGB bytes to linear light, as relative luminance decodes them (the guidelines' 0.03928 knee)."""
    s = np.asarray(srgb_bytes, dtype=np.float64) / 255.0
    return np.where(s <= 0.03928, s / 12.92, ((s + 0.055) / 1.055) ** 2.4).astype(np.float32)


def cells_from_srgb(frame, cell):
    """An H x W x 3 sRGB byte frame as cells of cell x cell pixels in mean linear light."""
    lin = linear(frame)
    h, w = lin.shape[0] // cell, lin.shape[1] // cell
    blocks = lin[: h * cell, : w * cell].reshape(h, cell, w, cell, 3)
    return blocks.mean(axis=(1, 3), dtype=np.float64).astype(np.float32)


def luminance(cells):
    return cells[..., 0] * 0.2126 + cells[..., 1] * 0.7152 + cells[..., 2] * 0.0722


def red_measure(cells):
    """The red measure (R - G - B) x 320, at least 0, and whether the light is a saturated red."""
    r, g, b = cells[..., 0], cells[..., 1], cells[..., 2]
    total = r + g + b
    return np.maximum(0, (r - g - b) * RED_SCALE), (total > 0) & (r >= RED_SATURATED * total)


class Detector:
    """Transitions of one measure in every cell, from a first state."""

    def __init__(self, value, flag, counts):
        # counts(from, from_flag, to, to_flag, change) -> whether such a change is a transition at all
        self.counts = counts
        self.direction = np.zeros(value.shape, np.int8)  # of the last transition: +1 up, -1 down, 0 none yet
        self.high = value.copy()  # farthest light up and down since then
        self.low = value.copy()
        self.high_flag = flag.copy()  # the flag of the state at those points
        self.low_flag = flag.copy()

    def update(self, value, flag):
        """Takes one frame; returns the cells' transitions, +1 up, -1 down, 0 none."""
        higher = value > self.high
        self.high = np.where(higher, value, self.high)
        self.high_flag = np.where(higher, flag, self.high_flag)
        lower = value < self.low
        self.low = np.where(lower, value, self.low)
        self.low_flag = np.where(lower, flag, self.low_flag)
        up = (self.direction != 1) & self.counts(self.low, self.low_flag, value, flag, value - self.low)
        down = self.counts(self.high, self.high_flag, value, flag, self.high - value)
        down &= (self.direction != -1) & ~up
        moved = up | down
        self.direction = np.where(up, 1, np.where(down, -1, self.direction)).astype(np.int8)
        for extreme, extreme_flag in ((self.high, self.high_flag), (self.low, self.low_flag)):
            extreme[moved] = value[moved]
            extreme_flag[moved] = flag[moved]
        return up.astype(np.int8) - down.astype(np.int8)


def general_counts(before, _before_flag, after, _after_flag, change):
    return (change >= GENERAL_STEP) & (np.minimum(before, after) < GENERAL_DARK_BELOW)


def field_counts(_before, _before_flag, _after, _after_flag, change):
    return change >= AREA_SHARE


def red_counts(_before, before_saturated, _after, after_saturated, change):
    return (change > RED_STEP) & (before_saturated | after_saturated)


class FieldCounter:
    """Transitions and flashes per second of every field of one kind of flash.

    Fields are every field_h x field_w window of cells at every cell's offset, and the whole frame last.
    A field's measure is the share of its area whose cells stand after an up transition, less the share
    after a down one, halved: it moves by a quarter when a quarter of the field flips from one side to the
    other, however the flips spread over the field and over the ticks.
    """

    def __init__(self, cells_h, cells_w, field_h, field_w):
        self.field_h, self.field_w = field_h, field_w
        ys, xs = np.mgrid[0 : cells_h - field_h + 1, 0 : cells_w - field_w + 1]
        self.origins = np.stack([ys.ravel(), xs.ravel()], axis=1)
        count = len(self.origins) + 1
        self.area = np.full(count, field_h * field_w, np.float32)
        self.area[-1] = cells_h * cells_w
        self.phase = np.zeros((cells_h, cells_w), np.int8)  # each cell's last transition, 0 before any
        no_flag = np.zeros(count, bool)
        self.detector = Detector(np.zeros(count, np.float32), no_flag, field_counts)
        self.no_flag = no_flag
        self.last_second = np.zeros((SECOND_TICKS, count), np.int8)  # field transitions, last ticks
        self.in_second = np.zeros(count, np.int32)
        self.tick = 0

    def update(self, cell_transitions):
        """Takes one frame's cell transitions; returns each field's transitions in the second up to now."""
        self.phase = np.where(cell_transitions != 0, cell_transitions, self.phase)
        summed = np.zeros((self.phase.shape[0] + 1, self.phase.shape[1] + 1), np.float32)
        summed[1:, 1:] = self.phase.astype(np.float32).cumsum(0).cumsum(1)
        y, x = self.origins[:, 0], self.origins[:, 1]
        fh, fw = self.field_h, self.field_w
        share = np.empty(len(self.area), np.float32)
        share[:-1] = summed[y + fh, x + fw] - summed[y, x + fw] - summed[y + fh, x] + summed[y, x]
        share[-1] = summed[-1, -1]
        moved = self.detector.update(share / self.area / 2, self.no_flag) != 0
        second_slot = self.tick % SECOND_TICKS
        self.in_second -= self.last_second[second_slot]
        self.last_second[second_slot] = moved
        self.in_second += moved
        self.tick += 1
        return self.in_second

    def field_box(self, index, cell):
        """Design-pixel box (x, y, w, h) of field `index`; the whole frame for the last one."""
        if index == len(self.origins):
            return 0, 0, DESIGN_W, DESIGN_H
        y, x = self.origins[index]
        return int(x) * cell, int(y) * cell, self.field_w * cell, self.field_h * cell


class FlashCounter:
    """General and red flashes of a frame sequence, frame by frame."""

    KINDS = ("general", "red")

    def __init__(self, first, cell):
        """first: the cells of the frame before the first counted one (the show starts on black)."""
        self.cell = cell
        cells_h, cells_w = first.shape[:2]
        field_h, field_w = FIELD_H // cell, FIELD_W // cell
        counts = {"general": general_counts, "red": red_counts}
        self.detectors = {kind: Detector(*self.measures(first)[kind], counts[kind]) for kind in self.KINDS}
        self.fields = {kind: FieldCounter(cells_h, cells_w, field_h, field_w) for kind in self.KINDS}

    @staticmethod
    def measures(cells):
        """Per kind, the measure of every cell and its flag."""
        y = luminance(cells)
        return {"general": (y, np.zeros(y.shape, bool)), "red": red_measure(cells)}

    def update(self, cells):
        """Takes one frame of cells; returns, per kind, (worst flashes in the second up to now, its field)."""
        measures = self.measures(cells)
        worst = {}
        for kind in self.KINDS:
            in_second = self.fields[kind].update(self.detectors[kind].update(*measures[kind]))
            index = int(np.argmax(in_second))
            worst[kind] = (in_second[index] / 2, index)
        return worst

    def field_box(self, kind, index):
        return self.fields[kind].field_box(index, self.cell)


def field_name(box):
    """Where a field lies, in words: "top right", "centre", "the whole frame"."""
    x, y, w, h = box
    if (w, h) == (DESIGN_W, DESIGN_H):
        return "the whole frame"
    cx, cy = x + w / 2, y + h / 2
    across = "left" if cx < DESIGN_W / 3 else "right" if cx > 2 * DESIGN_W / 3 else ""
    down = "top" if cy < DESIGN_H / 3 else "bottom" if cy > 2 * DESIGN_H / 3 else ""
    return " ".join(p for p in (down, across) if p) or "centre"
