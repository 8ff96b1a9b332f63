"""Counts general and red flashes in a stream of frames, by the published thresholds for flashing content.

Frames come as cells of linear light: each cell is the mean linear red, green and blue of a square of
design pixels (the offline renderer's `light` stream, or `cells_from_srgb` on a picture). The light is
measured on squares of 8x8 pixels: each holds a whole period of a checkerboard of 4-pixel squares or of any
finer one, so a fine balanced pattern is seen as its mean light, which the guidelines exempt.

Every square follows its own light through a detector with hysteresis: the light's farthest point since
the last transition is kept, and a transition is counted when the light has come back from it by the
threshold, so changes in one direction add up however slowly they come (a slow fade is one transition)
and a jitter on the way does not break them. Transitions alternate up and down: two make a flash.

Every square counts its own transitions in every sliding second, and a field (a 10-degree field of view,
or the whole frame) has made as many as a quarter of its area has made each: light and dark parts swapping
places (a checkerboard reversing, stripes scrolling by) flash the field as a flash of the same parts in
step would, and a region's first transition counts as any other.
"""

import numpy as np

DESIGN_W, DESIGN_H = 1024, 768
# A 10-degree field of view on the 1024x768 frame at a normal viewing distance.
FIELD_W, FIELD_H = 341, 256
# The side of the squares the light is measured on: a whole period of 4-pixel squares (0.12 degrees).
MEASURE_PX = 8
AREA_SHARE = 0.25  # the part of a field that must flash together
GENERAL_STEP = 0.1  # relative luminance
GENERAL_DARK_BELOW = 0.8  # the darker state of a general flash is darker than this
RED_SATURATED = 0.8  # R / (R + G + B) of a saturated red
RED_SCALE = 320  # the older red measure, (R - G - B) x 320
RED_STEP = 20  # ... changes by more than this
CHROMA_STEP = 0.2  # the current red definition: the states lie more than this apart in u'v'
TICK_MS = 33
SECOND_TICKS = 1000 // TICK_MS + 1  # the ticks that fit in one second: 31 (990 ms apart)
LIMIT = 3  # flashes in any one second
# Flashing at the limit for long: more than four transitions a second through more than 4 s of any 5 s.
EXTENDED_TRANSITIONS = 4
EXTENDED_WINDOW_TICKS = 5000 // TICK_MS + 1  # 152 ticks, 4983 ms apart
EXTENDED_LIMIT_MS = 4000

# Linear sRGB to CIE XYZ (D65), and the chromaticities u'v' of the red primary and of the white point.
XYZ_OF_RGB = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])


def chromaticity(rgb):
    """u'v' of linear RGB (..., 3); black has the white point's."""
    x, y, z = np.moveaxis(np.asarray(rgb, np.float64) @ XYZ_OF_RGB.T, -1, 0)
    d = x + 15 * y + 3 * z
    safe = np.where(d > 1e-9, d, 1)
    u, v = np.where(d > 1e-9, 4 * x / safe, 0.1978), np.where(d > 1e-9, 9 * y / safe, 0.4683)
    return np.stack([u, v], axis=-1)


RED_PRIMARY_UV = chromaticity([1.0, 0.0, 0.0])


def linear(srgb_bytes):
    """sRGB bytes to linear light, as relative luminance decodes them (the guidelines' 0.03928 knee)."""
    s = np.asarray(srgb_bytes, dtype=np.float64) / 255.0
    return np.where(s <= 0.03928, s / 12.92, ((s + 0.055) / 1.055) ** 2.4).astype(np.float32)


def pooled(cells, side):
    """Cells of side x side cells averaged into one, as much of the frame as they cover."""
    h, w = cells.shape[0] // side, cells.shape[1] // side
    total = np.zeros((h, w) + cells.shape[2:], np.float64)
    for dy in range(side):
        for dx in range(side):
            total += cells[dy : h * side : side, dx : w * side : side]
    return (total / (side * side)).astype(np.float32)


def cells_from_srgb(frame, cell):
    """An H x W x 3 sRGB byte frame as cells of cell x cell pixels in mean linear light."""
    return pooled(linear(frame), cell)


def luminance(cells):
    return cells[..., 0] * 0.2126 + cells[..., 1] * 0.7152 + cells[..., 2] * 0.0722


def saturated_red(cells):
    r = cells[..., 0]
    total = r + cells[..., 1] + cells[..., 2]
    return (total > 0) & (r >= RED_SATURATED * total)


def red_measure(cells):
    """The older red measure (R - G - B) x 320, at least 0, and whether the light is a saturated red."""
    r, g, b = cells[..., 0], cells[..., 1], cells[..., 2]
    return np.maximum(0, (r - g - b) * RED_SCALE), saturated_red(cells)


def red_chroma_measure(cells):
    """How far the light's chromaticity lies from the red primary's in u'v', and whether it is a saturated red.

    Two states' distances from one point differ by no more than the states lie apart, so a change counted on
    this measure is one by the definition; a change around the red primary at an even distance is not seen.
    """
    away = np.linalg.norm(chromaticity(cells) - RED_PRIMARY_UV, axis=-1).astype(np.float32)
    return away, saturated_red(cells)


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


def red_counts(_before, before_saturated, _after, after_saturated, change):
    return (change > RED_STEP) & (before_saturated | after_saturated)


def red_chroma_counts(_before, before_saturated, _after, after_saturated, change):
    return (change > CHROMA_STEP) & (before_saturated | after_saturated)


class Ring:
    """The sum over the last `length` ticks of a value of a given shape."""

    def __init__(self, length, shape):
        self.slots = np.zeros((length,) + tuple(shape), np.int8)
        self.total = np.zeros(shape, np.int32)
        self.tick = 0

    def add(self, value):
        slot = self.tick % len(self.slots)
        self.total -= self.slots[slot]
        self.slots[slot] = value
        self.total += self.slots[slot]
        self.tick += 1
        return self.total


class FieldCounter:
    """Transitions per second of every field of one kind of flash.

    Fields are every field_h x field_w window of cells at every cell's offset, and the whole frame last.
    Each cell counts its own transitions, up and down alike, in the second up to now; a field has made n
    transitions in that second when a quarter of its area has made n or more each.
    """

    def __init__(self, cells_h, cells_w, field_h, field_w):
        self.field_h, self.field_w = field_h, field_w
        ys, xs = np.mgrid[0 : cells_h - field_h + 1, 0 : cells_w - field_w + 1]
        self.origins = np.stack([ys.ravel(), xs.ravel()], axis=1)
        count = len(self.origins) + 1
        self.area = np.full(count, field_h * field_w, np.int32)
        self.area[-1] = cells_h * cells_w
        self.cells = Ring(SECOND_TICKS, (cells_h, cells_w))  # each cell's transitions
        self.extended = Ring(EXTENDED_WINDOW_TICKS, (count,))  # ticks over four transitions in the second

    def cells_per_field(self, mask):
        summed = np.zeros((mask.shape[0] + 1, mask.shape[1] + 1), np.int32)
        summed[1:, 1:] = mask.cumsum(0, dtype=np.int32).cumsum(1)
        y, x = self.origins[:, 0], self.origins[:, 1]
        fh, fw = self.field_h, self.field_w
        inside = np.empty(len(self.area), np.int32)
        inside[:-1] = summed[y + fh, x + fw] - summed[y, x + fw] - summed[y + fh, x] + summed[y, x]
        inside[-1] = summed[-1, -1]
        return inside

    def update(self, cell_transitions):
        """Takes one frame's cell transitions; returns each field's transitions in the second up to now, and
        its ticks in the last five seconds with more than four transitions in the second up to them."""
        in_cells = self.cells.add(cell_transitions != 0)
        in_second = np.zeros(len(self.area), np.int32)
        for n in range(1, int(in_cells.max()) + 1):
            reached = self.cells_per_field(in_cells >= n) >= AREA_SHARE * self.area
            if not reached.any():
                break
            in_second[reached] = n
        return in_second, self.extended.add(in_second > EXTENDED_TRANSITIONS)

    def field_box(self, index, cell):
        """Design-pixel box (x, y, w, h) of field `index`; the whole frame for the last one."""
        if index == len(self.origins):
            return 0, 0, DESIGN_W, DESIGN_H
        y, x = self.origins[index]
        return int(x) * cell, int(y) * cell, self.field_w * cell, self.field_h * cell


class Worst:
    """One kind's worst in the second up to a tick: flashes and their field, and the time spent flashing
    at more than four transitions a second in the five seconds up to it, and that field."""

    def __init__(self, flashes, field, extended_ms, extended_field):
        self.flashes, self.field = flashes, field
        self.extended_ms, self.extended_field = extended_ms, extended_field


class FlashCounter:
    """General and red flashes of a frame sequence, frame by frame: red by the older measure and by the
    current definition, each counted on its own."""

    KINDS = ("general", "red", "red-uv")
    MEASURES = {"general": lambda cells: (luminance(cells), np.zeros(cells.shape[:2], bool)),
                "red": red_measure, "red-uv": red_chroma_measure}
    COUNTS = {"general": general_counts, "red": red_counts, "red-uv": red_chroma_counts}

    def __init__(self, first, cell):
        """first: the cells of the frame before the first counted one (the show starts on black)."""
        self.pool = max(1, MEASURE_PX // cell)
        self.cell = cell * self.pool
        first = pooled(first, self.pool)
        cells_h, cells_w = first.shape[:2]
        field_h, field_w = FIELD_H // self.cell, FIELD_W // self.cell
        self.detectors = {kind: Detector(*self.MEASURES[kind](first), self.COUNTS[kind]) for kind in self.KINDS}
        self.fields = {kind: FieldCounter(cells_h, cells_w, field_h, field_w) for kind in self.KINDS}

    def update(self, cells):
        """Takes one frame of cells; returns per kind its Worst in the second up to now."""
        cells = pooled(cells, self.pool)
        worst = {}
        for kind in self.KINDS:
            in_second, extended = self.fields[kind].update(self.detectors[kind].update(*self.MEASURES[kind](cells)))
            index, extended_index = int(np.argmax(in_second)), int(np.argmax(extended))
            worst[kind] = Worst(in_second[index] / 2, index, int(extended[extended_index]) * TICK_MS, extended_index)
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
