"""Counts general and red flashes in a stream of frames, by the published thresholds for flashing content.

Frames come as cells of linear light: each cell is the mean linear red, green and blue of a square of
design pixels (the offline renderer's `light` stream, or `cells_from_srgb` on a picture). The light is
measured on squares of 8x8 pixels, 4 pixels apart, weighted 1, 1, 3, 3, 3, 3, 1, 1 across and down: a
checkerboard of 3-pixel squares or finer is seen as its mean light wherever it lies (the guidelines exempt
fine balanced patterns under a tenth of a degree, 3.4 pixels), one of 5 pixels or coarser flashes a quarter
of the squares or more.

Every square follows its own light through a detector with hysteresis: the light's farthest point since
the last transition is kept, and a transition is counted when the light has come back from it by the
threshold, so changes in one direction add up however slowly they come (a slow fade is one transition)
and a jitter on the way does not break them. Transitions alternate up and down: two make a flash. Red by
the current definition is followed on each square's chromaticity (ChromaDetector).

Every square counts its own transitions in every sliding second, and a field (a 10-degree field of view,
or the whole frame) has made as many as a quarter of its area has made each: light and dark parts swapping
places (a checkerboard reversing, stripes scrolling by) flash the field as a flash of the same parts in
step would, and a region's first transition counts as any other.
"""

import ctypes
import ctypes.util

import numpy as np

DESIGN_W, DESIGN_H = 1024, 768
# A 10-degree field of view on the 1024x768 frame at a normal viewing distance.
FIELD_W, FIELD_H = 341, 256
# The weights across (and down) a measuring square of 8 pixels: a checkerboard of 3-pixel squares (under a
# tenth of a degree) or finer leaves it under 0.02 of swing however it lies, one of 5 pixels 0.39.
SQUARE_WEIGHTS = (1, 1, 3, 3, 3, 3, 1, 1)
# The squares lie this far apart: any flashing region's area is seen to within it, and 8-pixel squares
# reversing are seen in a quarter of them at least (at 8 pixels apart, at worst in none).
STEP_PX = 4
STREAM_CELL = 2  # the renderer's cells: fine enough to weigh a square's pixels in pairs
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

# The C library's memory: every frame makes and frees arrays of megabytes, which it would otherwise map
# afresh from the system each time, page by page, at ten times the cost of the counting itself. Kept in
# the heap up to this size instead (its largest setting), and not handed back.
HEAP_KEEPS_BYTES = 32 << 20
M_TRIM_THRESHOLD, M_MMAP_THRESHOLD = -1, -3  # mallopt's parameters
C_LIBRARY = ctypes.CDLL(ctypes.util.find_library("c"))
C_LIBRARY.mallopt(M_MMAP_THRESHOLD, HEAP_KEEPS_BYTES)
C_LIBRARY.mallopt(M_TRIM_THRESHOLD, 2 * HEAP_KEEPS_BYTES)

# Linear sRGB to CIE XYZ (D65).
XYZ_OF_RGB = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])


def chromaticity(rgb):
    """u'v' of linear RGB (..., 3); black has the white point's."""
    rgb = np.asarray(rgb, np.float32)
    x, y, z = (sum(weight * rgb[..., c] for c, weight in enumerate(row)) for row in XYZ_OF_RGB)
    d = x + 15 * y + 3 * z
    black = d <= 1e-9
    d[black] = 1
    u, v = 4 * x / d, 9 * y / d
    u[black], v[black] = 0.1978, 0.4683
    return np.stack([u, v], axis=-1)


def linear(srgb_bytes):
    """sRGB bytes to linear light, as relative luminance decodes them (the guidelines' 0.03928 knee)."""
    s = np.asarray(srgb_bytes, dtype=np.float64) / 255.0
    return np.where(s <= 0.03928, s / 12.92, ((s + 0.055) / 1.055) ** 2.4).astype(np.float32)


def measured(cells, cell):
    """The light of every measuring square, from cells of `cell` pixels, and the squares' spacing in pixels.

    The squares' weights are summed per cell: cells of 2 pixels or less weigh them exactly, coarser ones as
    well as they resolve them (cells of 4 pixels make 8-pixel squares of even weight, a stream of coarser
    cells is measured on its cells)."""
    weights = np.asarray(SQUARE_WEIGHTS, np.float32)
    weights = weights.reshape(-1, cell).sum(1) if cell <= len(weights) else np.ones(1, np.float32)
    weights /= weights.sum()
    step = max(1, STEP_PX // cell)
    h, w = ((n - len(weights)) // step + 1 for n in cells.shape[:2])
    # Colour planes first, so that every sum runs along whole rows.
    planes = np.ascontiguousarray(np.moveaxis(cells, -1, 0))
    rows = sum(weight * planes[:, i : i + step * (h - 1) + 1 : step] for i, weight in enumerate(weights))
    squares = sum(weight * rows[..., i : i + step * (w - 1) + 1 : step] for i, weight in enumerate(weights))
    return np.ascontiguousarray(np.moveaxis(squares, 0, -1)), step * cell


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
    """The light's chromaticity u'v', and whether it is a saturated red."""
    return chromaticity(cells).astype(np.float32), saturated_red(cells)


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


class ChromaDetector:
    """Red transitions by the current definition in every cell: the cell keeps a chromaticity, and a change to
    one more than 0.2 away in u'v', either of the two a saturated red, is a transition.

    After a transition the kept point follows the light while it moves on away from where the transition
    started, so the next is measured from the end of the excursion, as the luminance detector measures from
    its farthest point. The saturated reds lie within 0.15 of each other in u'v', so of two states 0.2 apart
    just one is a saturated red: transitions go into and out of red by turns, each pair a flash."""

    def __init__(self, uv, saturated):
        self.start = uv.copy()  # where the last transition started; the first state before any
        self.kept = uv.copy()
        self.kept_saturated = saturated.copy()

    def update(self, uv, saturated):
        """Takes one frame's chromaticities; returns the cells' transitions, 1 or 0."""
        moved = (squared_distance(uv, self.kept) > CHROMA_STEP**2) & (saturated | self.kept_saturated)
        onward = moved | (squared_distance(uv, self.start) > squared_distance(self.kept, self.start))
        self.start = np.where(moved[..., None], self.kept, self.start)
        self.kept = np.where(onward[..., None], uv, self.kept)
        self.kept_saturated = np.where(onward, saturated, self.kept_saturated)
        return moved.astype(np.int8)


def squared_distance(a, b):
    du, dv = np.moveaxis(a - b, -1, 0)
    return du * du + dv * dv


def general_counts(before, _before_flag, after, _after_flag, change):
    return (change >= GENERAL_STEP) & (np.minimum(before, after) < GENERAL_DARK_BELOW)


def red_counts(_before, before_saturated, _after, after_saturated, change):
    return (change > RED_STEP) & (before_saturated | after_saturated)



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

    Fields are every field_h x field_w window of measuring squares at every square's offset, and the whole
    frame last. Each square counts its own transitions, up and down alike, in the second up to now; a field
    has made n transitions in that second when a quarter of its squares have made n or more each.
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
        fh, fw = self.field_h, self.field_w
        inside = np.empty(len(self.area), np.int32)
        # The fields' origins run row by row over every offset, as the corners' slices do.
        inside[:-1] = (summed[fh:, fw:] - summed[:-fh, fw:] - summed[fh:, :-fw] + summed[:-fh, :-fw]).ravel()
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

    def field_box(self, index, pitch):
        """Design-pixel box (x, y, w, h) of field `index`; the whole frame for the last one."""
        if index == len(self.origins):
            return 0, 0, DESIGN_W, DESIGN_H
        y, x = self.origins[index]
        return int(x) * pitch, int(y) * pitch, self.field_w * pitch, self.field_h * pitch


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
    MEASURES = {"general": lambda squares: (luminance(squares), np.zeros(squares.shape[:2], bool)),
                "red": red_measure, "red-uv": red_chroma_measure}
    DETECTORS = {"general": lambda value, flag: Detector(value, flag, general_counts),
                 "red": lambda value, flag: Detector(value, flag, red_counts), "red-uv": ChromaDetector}

    def __init__(self, first, pitch):
        """first: the measuring squares (measured) of the frame before the first counted one (the show starts
        on black); pitch: their spacing in pixels."""
        self.pitch = pitch
        squares_h, squares_w = first.shape[:2]
        field_h, field_w = FIELD_H // pitch, FIELD_W // pitch
        self.detectors = {kind: self.DETECTORS[kind](*self.MEASURES[kind](first)) for kind in self.KINDS}
        self.fields = {kind: FieldCounter(squares_h, squares_w, field_h, field_w) for kind in self.KINDS}

    def update(self, squares):
        """Takes one frame's measuring squares; returns per kind its Worst in the second up to now."""
        worst = {}
        for kind in self.KINDS:
            transitions = self.detectors[kind].update(*self.MEASURES[kind](squares))
            in_second, extended = self.fields[kind].update(transitions)
            index, extended_index = int(np.argmax(in_second)), int(np.argmax(extended))
            worst[kind] = Worst(in_second[index] / 2, index, int(extended[extended_index]) * TICK_MS, extended_index)
        return worst

    def field_box(self, kind, index):
        return self.fields[kind].field_box(index, self.pitch)


def field_name(box):
    """Where a field lies, in words: "top right", "centre", "the whole frame"."""
    x, y, w, h = box
    if (w, h) == (DESIGN_W, DESIGN_H):
        return "the whole frame"
    cx, cy = x + w / 2, y + h / 2
    across = "left" if cx < DESIGN_W / 3 else "right" if cx > 2 * DESIGN_W / 3 else ""
    down = "top" if cy < DESIGN_H / 3 else "bottom" if cy > 2 * DESIGN_H / 3 else ""
    return " ".join(p for p in (down, across) if p) or "centre"
