"""Finds regular patterns (stripes, grids, rows of dots) that the broadcast guidance counts as harmful.

A frame's luminance is looked at in its spatial spectrum: a regular pattern is a peak there. The peak's
frequency gives the pattern's period and the direction across its stripes; the frame filtered to a band
around the peak gives, cell by cell, how strongly the pattern shows, and where it shows at least half as
strongly as at its strongest is its region. Across the region, its light and dark parts are its brightest
and darkest tenth. A pattern is harmful when its region covers more than a quarter of the screen with more
than five light-dark pairs across it, its light and dark parts differ clearly and its dark parts are
darker than the flash rule's darker state; it fails when that holds for a set time.
"""

import numpy as np

import flashes

PAIRS_LIMIT = 5  # light-dark pairs across the region
AREA_SHARE = 0.25  # of the screen
PATTERN_STEP = 0.1  # relative luminance between the light and the dark parts: stripes clearly seen
DARK_BELOW = flashes.GENERAL_DARK_BELOW  # the dark parts darker than a flash's darker state
HOLD_MS = 500  # held this long, a harmful pattern fails
EVERY_TICKS = 4  # a pattern is looked for every this many ticks (132 ms): one held that long is seen
BAND_BINS = 4.0  # the width of the band around the peak, in frequency bins (a Gaussian's sigma)
# A peak that holds less of the swing than this is a picture's texture or edges, not a regular pattern.
PEAK_SHARE = 0.15
SHOWN = 0.5  # a cell is in the region where the pattern shows at least this part of its strongest
PARTS = 10  # the light and dark parts: the region's brightest and darkest tenth, in percent


class Pattern:
    """What a frame's strongest regular pattern measures."""

    def __init__(self, area=0.0, pairs=0.0, light=0.0, dark=0.0, period_px=0.0):
        self.area, self.pairs, self.light, self.dark, self.period_px = area, pairs, light, dark, period_px

    def harmful(self):
        return (self.pairs > PAIRS_LIMIT and self.area > AREA_SHARE and self.dark < DARK_BELOW
                and self.light - self.dark >= PATTERN_STEP)


class PatternFinder:
    """Measures the strongest regular pattern of frames of h x w cells of `cell` pixels."""

    def __init__(self, h, w, cell):
        self.cell = cell
        self.window = np.outer(np.hanning(h), np.hanning(w))
        self.ky = np.fft.fftfreq(h) * h  # cycles over the frame, down and across
        self.kx = np.fft.fftfreq(w) * w
        # More than five cycles across the whole frame, or no region of it can hold more than five pairs.
        self.wide_enough = (np.abs(self.ky)[:, None] + np.abs(self.kx)[None, :]) > PAIRS_LIMIT
        self.ys, self.xs = np.mgrid[0:h, 0:w]

    def measure(self, light):
        """light: the relative luminance of every cell; returns the strongest pattern's Pattern."""
        swing = light - light.mean()
        power = np.abs(np.fft.fft2(swing * self.window)) ** 2
        peak = np.unravel_index(np.argmax(np.where(self.wide_enough, power, 0)), power.shape)
        ky, kx = self.ky[peak[0]], self.kx[peak[1]]
        distance = (self.ky[:, None] - ky) ** 2 + (self.kx[None, :] - kx) ** 2
        band = np.exp(-distance / (2 * BAND_BINS**2)) * self.wide_enough
        # The band on one side, and its mirror on the other, against the whole swing.
        if 2 * (power * band).sum() <= PEAK_SHARE * power.sum():  # a still frame has none at all
            return Pattern()
        # One side of the peak alone: the filtered frame's magnitude is the pattern's local amplitude.
        strength = 2 * np.abs(np.fft.ifft2(np.fft.fft2(swing) * band))
        region = strength >= SHOWN * strength.max()
        inside = light[region]
        h, w = light.shape
        # The direction of the frequency, across the stripes, in cycles per pixel. The region's length
        # along the stripes is measured, and its width across them is its area over that: the filtered
        # frame wraps round at the frame's sides, which a width measured across would take in.
        across = np.array([ky / (h * self.cell), kx / (w * self.cell)])
        frequency = np.hypot(*across)
        along = (self.xs[region] * across[0] - self.ys[region] * across[1]) * self.cell / frequency
        length = max(np.percentile(along, 98) - np.percentile(along, 2), self.cell)
        width = region.sum() * self.cell**2 / length
        return Pattern(area=region.mean(), pairs=width * frequency, light=np.percentile(inside, 100 - PARTS),
                       dark=np.percentile(inside, PARTS), period_px=1 / frequency)


class PatternWatch:
    """A frame's strongest pattern every few ticks, and how long harmful ones have been held."""

    def __init__(self):
        self.finder = None
        self.tick = 0
        self.pattern = Pattern()
        self.held_ms = 0  # a harmful pattern, without a break, up to now

    def update(self, cells, cell):
        """Takes one frame of cells; returns the last pattern seen and how long it has been harmful."""
        if self.tick % EVERY_TICKS == 0:
            light = flashes.luminance(cells)
            if self.finder is None:
                self.finder = PatternFinder(*light.shape, cell)
            self.pattern = self.finder.measure(light)
            self.held_ms = self.held_ms + EVERY_TICKS * flashes.TICK_MS if self.pattern.harmful() else 0
        self.tick += 1
        return self.pattern, self.held_ms
