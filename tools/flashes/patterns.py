"""Finds regular patterns (stripes, grids, rings, spokes, rows of dots) that the broadcast guidance counts as
harmful.

The frame's measured luminance is looked at block by block, each block through the spatial spectrum of a
tile around it: a regular pattern is a peak there, which gives its period and the direction across its
stripes locally, so rings and spokes are seen as well as straight stripes, a pattern beside a bright area
as well as one alone, and every pattern of the frame, not its strongest alone. A block shows a pattern when
the peak holds a good part of the tile's swing and the tile's light and dark parts (its brightest and
darkest tenth) differ clearly. Its light-dark pairs are counted along the line across its stripes through the blocks that show a
pattern next to it, each adding its own pairs across that line. Blocks of more than five pairs, their dark
parts darker than a flash's darker state, make a harmful pattern when they cover more than a quarter of the
screen; it fails when that holds for a set time.
"""

import numpy as np

import flashes

PAIRS_LIMIT = 5  # light-dark pairs across the pattern
AREA_SHARE = 0.25  # of the screen
PATTERN_STEP = 0.1  # relative luminance between the light and the dark parts: stripes clearly seen
DARK_BELOW = flashes.GENERAL_DARK_BELOW  # the dark parts darker than a flash's darker state
HOLD_MS = 500  # held this long, a harmful pattern fails
EVERY_TICKS = 4  # a pattern is looked for every this many ticks (132 ms): one held that long is seen
BLOCK = 16  # measuring squares on a side of a block (64 pixels on the show's squares)
TILE = 32  # the tile around a block whose spectrum is looked at: periods from 2 squares to half a tile
LONGEST = 2  # cycles over a tile at least: periods of 64 pixels at most on the show's squares
BAND = 1.5  # the peak's band: frequency bins this near it, and near its mirror
# A peak that holds less of its tile's swing than this is a picture's texture or edges, not a regular pattern.
PEAK_SHARE = 0.3
PARTS = 10  # the light and dark parts: a tile's brightest and darkest tenth, in percent
SHOWN = 0.5  # a block's squares are in its pattern where it shows at least this part of its strongest


class Pattern:
    """What a frame's patterns measure: the screen's share of blocks of many pairs, their most pairs, the
    light of their light and dark parts and their period (medians over those blocks)."""

    def __init__(self, area=0.0, pairs=0.0, light=0.0, dark=0.0, period_px=0.0):
        self.area, self.pairs, self.light, self.dark, self.period_px = area, pairs, light, dark, period_px

    def harmful(self):
        return self.pairs > PAIRS_LIMIT and self.area > AREA_SHARE


class PatternFinder:
    """Measures the regular patterns of frames of h x w measuring squares `pitch` pixels apart."""

    def __init__(self, h, w, pitch):
        self.pitch = pitch
        rows, columns = -(-h // BLOCK), -(-w // BLOCK)
        # Each block's tile: centred on it, moved inside the frame at its sides.
        first_y = np.clip(np.arange(rows) * BLOCK + (BLOCK - TILE) // 2, 0, h - TILE)
        first_x = np.clip(np.arange(columns) * BLOCK + (BLOCK - TILE) // 2, 0, w - TILE)
        self.tile_y = (first_y[:, None] + np.arange(TILE))[:, None, :, None]
        self.tile_x = (first_x[:, None] + np.arange(TILE))[None, :, None, :]
        # Each block's own squares within its tile (those past the frame's far sides taken as its last).
        self.own_y = np.minimum(np.arange(rows)[:, None] * BLOCK + np.arange(BLOCK), h - 1) - first_y[:, None]
        self.own_x = np.minimum(np.arange(columns)[:, None] * BLOCK + np.arange(BLOCK), w - 1) - first_x[:, None]
        self.block_area = np.outer(np.minimum(BLOCK, h - np.arange(rows) * BLOCK),
                                   np.minimum(BLOCK, w - np.arange(columns) * BLOCK)) / (h * w)
        self.window = np.outer(np.hanning(TILE), np.hanning(TILE))
        k = np.fft.fftfreq(TILE) * TILE
        self.ky, self.kx = np.meshgrid(k, k, indexing="ij")
        radius = np.hypot(self.ky, self.kx)
        # One of each mirrored pair of bins, at LONGEST cycles over the tile or more.
        self.peaks = (radius >= LONGEST) & ((self.kx > 0) | ((self.kx == 0) & (self.ky > 0)))

    def blocks(self, light):
        """Per block: the share of its squares in a pattern (0 where it shows none), the frequency across its
        stripes (cycles per pixel, down and across), and the light of its light and dark parts."""
        tiles = light[self.tile_y, self.tile_x]
        swing = tiles - tiles.mean(axis=(2, 3), keepdims=True)
        power = np.abs(np.fft.fft2(swing * self.window)) ** 2
        flat = power.reshape(power.shape[:2] + (-1,))
        peak = np.argmax(np.where(self.peaks.ravel(), flat, -1), axis=2)
        ky, kx = self.ky.ravel()[peak], self.kx.ravel()[peak]
        near = lambda y, x: (self.ky - y[..., None, None]) ** 2 + (self.kx - x[..., None, None]) ** 2 <= BAND**2
        one_side = near(ky, kx)
        band = (power * (one_side | near(-ky, -kx))).sum(axis=(2, 3))
        peaked = band >= PEAK_SHARE * flat.sum(axis=2)
        light_parts, dark_parts = np.zeros((2,) + peak.shape, light.dtype)
        light_parts[peaked], dark_parts[peaked] = np.percentile(
            tiles[peaked].reshape(-1, TILE * TILE), [100 - PARTS, PARTS], axis=1)
        shows = peaked & (light_parts - dark_parts >= PATTERN_STEP)
        # Where in the block the pattern shows: the tile filtered to one side of the peak's band (unwindowed), its
        # magnitude the pattern's local amplitude.
        strength = np.abs(np.fft.ifft2(np.fft.fft2(swing[shows]) * one_side[shows]))
        row, column = np.nonzero(shows)
        own = strength[np.arange(len(row))[:, None, None], self.own_y[row][:, :, None],
                       self.own_x[column][:, None, :]]
        share = np.zeros(peak.shape)
        share[shows] = (own >= SHOWN * strength.max(axis=(1, 2))[:, None, None]).mean(axis=(1, 2))
        frequency = np.stack([ky, kx], axis=-1) / (TILE * self.pitch)
        return share, frequency, light_parts, dark_parts

    def pairs(self, share, frequency):
        """Per block, the light-dark pairs along the line across its stripes through its middle, over the run
        of blocks showing a pattern that holds it, each adding its pairs across the line (for the share of it
        in the pattern)."""
        shows = share > 0
        rows, columns = shows.shape
        side = BLOCK * self.pitch
        step = side / 2
        reach = np.arange(1, 2 * (rows + columns) + 1) * step
        middle = (np.indices(shows.shape).transpose(1, 2, 0) + 0.5) * side
        speed = np.linalg.norm(frequency, axis=-1)
        across = frequency / np.maximum(speed, 1e-12)[..., None]
        pairs = speed * share * step
        for sign in (1, -1):
            where = middle[..., None, :] + sign * reach[:, None] * across[..., None, :]
            y, x = np.floor(where[..., 0] / side).astype(int), np.floor(where[..., 1] / side).astype(int)
            inside = (y >= 0) & (y < rows) & (x >= 0) & (x < columns)
            y, x = np.clip(y, 0, rows - 1), np.clip(x, 0, columns - 1)
            run = np.cumprod(inside & shows[y, x], axis=-1).astype(bool)
            along = np.abs((frequency[y, x] * across[..., None, :]).sum(axis=-1)) * share[y, x]
            pairs = pairs + (run * along).sum(axis=-1) * step
        return np.where(shows, pairs, 0)

    def measure(self, light):
        """light: the relative luminance of every measuring square; returns the frame's Pattern."""
        share, frequency, light_parts, dark_parts = self.blocks(light)
        pairs = self.pairs(share, frequency)
        many = (pairs > PAIRS_LIMIT) & (dark_parts < DARK_BELOW)
        if not many.any():
            return Pattern(pairs=pairs.max())
        period = 1 / np.linalg.norm(frequency[many], axis=-1)
        return Pattern(area=(self.block_area * share)[many].sum(), pairs=pairs.max(),
                       light=np.median(light_parts[many]), dark=np.median(dark_parts[many]),
                       period_px=np.median(period))


class PatternWatch:
    """A frame's patterns every few ticks, and how long a harmful one has been held."""

    def __init__(self):
        self.finder = None
        self.tick = 0
        self.pattern = Pattern()
        self.held_ms = 0  # a harmful pattern, without a break, up to now

    def update(self, squares, pitch):
        """Takes one frame's measuring squares; returns the last pattern seen and how long it has been
        harmful."""
        if self.tick % EVERY_TICKS == 0:
            light = flashes.luminance(squares)
            if self.finder is None:
                self.finder = PatternFinder(*light.shape, pitch)
            self.pattern = self.finder.measure(light)
            self.held_ms = self.held_ms + EVERY_TICKS * flashes.TICK_MS if self.pattern.harmful() else 0
        self.tick += 1
        return self.pattern, self.held_ms
