"""Landscape pieces shared by the backgrounds: skies, hills, ground, mushrooms, floating islands, stars."""

import math

import numpy as np

from .pixelart import grow


def sky(cv, bands, y1=None):
    """A dithered sky from the top row down to y1 through the listed colours; the last one fills below."""
    y1 = cv.h - 1 if y1 is None else y1
    cv.vertical_bands(0, y1, bands)
    cv.rect(0, y1 + 1, cv.w - 1, cv.h - 1, bands[-1])


def backdrop(cv, bands, sky_end, sun, ranges, clouds=(), cloud_light="ice", night_stars=None):
    """The far part of a landscape: sky, stars, sun or moon, flat painted clouds and ranges of hills.

    sun is (x, y, radius, body, light); each range is (base row, waves, body, rim, seed), far to near.
    """
    sky(cv, bands, sky_end)
    if night_stars is not None:
        stars(cv, *night_stars)
    x, y, r, body, light = sun
    disc(cv, x, y, r, body, light=light)
    for x, y in clouds:
        cv.ellipse(x, y, x + 22, y + 5, "ice")
        cv.ellipse(x + 5, y - 3, x + 15, y + 3, cloud_light)
    for base, waves, body, rim, seed in ranges:
        hills(cv, base, waves, body, rim=rim, seed=seed)


def ridge(w, base, waves, phase_seed=0):
    """Height row per column: base minus a sum of sines (amplitude, period) with fixed phases."""
    xs = np.arange(w, dtype=np.float64)
    rows = np.full(w, float(base))
    for i, (amp, period) in enumerate(waves):
        phase = (phase_seed * 1.7 + i * 2.3) % (2 * math.pi)
        rows -= amp * np.sin(xs * 2 * math.pi / period + phase)
    return np.rint(rows).astype(int)


def hills(cv, base, waves, body, rim=None, seed=0):
    """Fills everything below a rolling ridge with body colour; rim lights the ridge's top row."""
    top = ridge(cv.w, base, waves, seed)
    ys = np.arange(cv.h)[:, None]
    mask = ys >= top[None, :]
    cv.paint(mask, body)
    if rim is not None:
        cv.paint(mask & (ys == top[None, :]), rim)
    return mask


def ground(cv, top, grass="leaf", turf="moss", soil="plum", strata="berry", seed=1):
    """Flat ground with its surface on row `top`: a grass line, turf with a ragged edge, and layered soil."""
    rng = np.random.default_rng(seed)
    ys = np.arange(cv.h)[:, None] * np.ones((1, cv.w), dtype=int)
    cv.paint(ys >= top, soil)
    turf_depth = 3 + (rng.integers(0, 3, cv.w))
    cv.paint((ys >= top) & (ys < top + turf_depth[None, :]), turf)
    cv.paint(ys == top, grass)
    # Small tufts on the surface, one art pixel high.
    for x in rng.choice(cv.w, cv.w // 9, replace=False):
        cv.dot(int(x), top - 1, grass)
    # Soil strata and pebbles.
    for k, row in enumerate(range(top + 9, cv.h, 7)):
        wave = np.rint(1.2 * np.sin(np.arange(cv.w) / (9 + k) + k)).astype(int)
        cv.paint(ys == (row + wave)[None, :], strata)
    for x, y in zip(rng.integers(0, cv.w, cv.w // 6), rng.integers(top + 6, cv.h, cv.w // 6)):
        cv.rect(int(x), int(y), int(x) + 1, int(y), strata)
    # Little v-shaped tufts across the field, in the turf colour.
    for x, y in zip(rng.integers(1, cv.w - 1, cv.w // 4), rng.integers(top + 8, cv.h, cv.w // 4)):
        x, y = int(x), int(y)
        cv.dot(x - 1, y - 1, turf)
        cv.dot(x + 1, y - 1, turf)
        cv.dot(x, y, turf)


def mushroom(cv, cx, cap_top, half_w, cap_h, stem_w, ground_row, cap="coral", shade="berry", spots="cream"):
    """A big mushroom: a flat-topped cap centred on column cx with its top on row cap_top, on a stem."""
    ys, xs = np.mgrid[0 : cv.h, 0 : cv.w]
    u = np.abs(xs - cx + 0.5) / half_w
    v = (cap_top + cap_h - ys) / cap_h
    dome = (u**3 + v**3 <= 1.0) & (ys >= cap_top) & (ys <= cap_top + cap_h)
    stem_x0 = cx - stem_w // 2
    stem = cv.rect_mask(stem_x0, cap_top + cap_h, stem_x0 + stem_w - 1, ground_row - 1)
    # Stem: cream, shaded on its right side, with a skirt of gills just under the cap.
    cv.paint(stem, "cream")
    cv.paint(stem & (xs >= stem_x0 + stem_w - 3), "stone")
    cv.paint(stem & (xs == stem_x0 + 1), "ice")
    cv.rect(stem_x0 - 2, cap_top + cap_h + 1, stem_x0 + stem_w + 1, cap_top + cap_h + 1, "apricot")
    # Cap with spots, a lit crown and a shaded rim.
    cv.paint(dome, cap)
    cv.paint(dome & (ys >= cap_top + cap_h - 2), shade)
    for sx, sy, r in ((-0.55, 0.45, 3), (0.05, 0.25, 4), (0.6, 0.5, 3), (-0.2, 0.75, 2), (0.35, 0.2, 2)):
        x, y = int(cx + sx * half_w), int(cap_top + sy * cap_h)
        cv.paint(cv.ellipse_mask(x - r, y - r + 1, x + r, y + r - 1) & dome, spots)
    cv.paint(dome & (ys == cap_top), "apricot")
    gills = cv.rect_mask(cx - half_w + 2, cap_top + cap_h, cx + half_w - 3, cap_top + cap_h)
    cv.paint(gills, "apricot")
    rim = grow(dome | stem | gills, diagonal=True) & ~(dome | stem | gills) & (ys < ground_row)
    cv.paint(rim, "ink")


def island(cv, x0, x1, top, depth, seed, grass="leaf", turf="moss", rock="slate", dark="dusk", roots="pine"):
    """A floating island with its grass on row top over columns x0..x1; its underside tapers to a point."""
    rng = np.random.default_rng(seed)
    mid = (x0 + x1) / 2 + rng.integers(-3, 4)
    pts = [(x0, top), (x1, top), (x1, top + 2)]
    steps = 5
    for i in range(1, steps):
        f = i / steps
        pts.append((x1 - f * (x1 - mid) * 0.9 + rng.integers(-1, 2), top + 2 + f * (depth - 2)))
    pts.append((mid, top + depth))
    for i in range(steps - 1, 0, -1):
        f = i / steps
        pts.append((x0 + f * (mid - x0) * 0.9 + rng.integers(-1, 2), top + 2 + f * (depth - 2)))
    pts.append((x0, top + 2))
    body = cv.polygon_mask(pts)
    ys, xs = np.mgrid[0 : cv.h, 0 : cv.w]
    cv.paint(body, rock)
    cv.paint(body & (xs > mid + 2) & (ys > top + 3), dark)
    for x, y in zip(rng.integers(x0 + 2, x1 - 2, 5), rng.integers(top + 4, top + depth // 2 + 2, 5)):
        cv.paint(cv.rect_mask(int(x), int(y), int(x) + 1, int(y)) & body, "stone")
    cv.paint(body & (ys >= top) & (ys <= top + 2), turf)
    cv.paint(body & (ys == top), grass)
    # Roots hanging from the underside.
    for x in rng.integers(x0 + 4, x1 - 4, 3):
        col = body[:, int(x)]
        bottom = int(np.nonzero(col)[0].max()) if col.any() else top
        cv.rect(int(x), bottom + 1, int(x), bottom + 2 + int(rng.integers(1, 4)), roots)
    outline = grow(body, diagonal=True) & ~body
    outline &= ~((ys == top - 1) & (xs >= x0) & (xs <= x1))  # keep the grass line clean where feet land
    cv.paint(outline, "ink")
    return body


def stars(cv, count, y1, seed, colours=("ice", "cream", "stone")):
    """Scattered stars above row y1; every fifth one is a small cross."""
    rng = np.random.default_rng(seed)
    for i, (x, y) in enumerate(zip(rng.integers(0, cv.w, count), rng.integers(0, y1, count))):
        c = colours[i % len(colours)]
        cv.dot(int(x), int(y), c)
        if i % 5 == 0:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                cv.dot(int(x) + dx, int(y) + dy, colours[-1])


def disc(cv, cx, cy, r, body, light=None, craters=()):
    """A sun or moon: a round disc with an optional lit crescent and craters."""
    cv.ellipse(cx - r, cy - r, cx + r, cy + r, body)
    if light is not None:
        lit = cv.ellipse_mask(cx - r, cy - r, cx + r, cy + r)
        m = lit & ~cv.ellipse_mask(cx - r + 2, cy - r + 2, cx + r, cy + r)
        cv.paint(m, light)
    for x, y, cr, c in craters:
        cv.ellipse(cx + x - cr, cy + y - cr, cx + x + cr, cy + y + cr, c)


def tree(cv, x, base, height, crown_r, seed, leaf="moss", dark="pine", light="leaf", trunk="plum"):
    """A round-crowned tree standing on row base."""
    rng = np.random.default_rng(seed)
    cv.rect(x - 1, base - height, x + 1, base - 1, trunk)
    cy = base - height
    crown = np.zeros((cv.h, cv.w), dtype=bool)
    for dx, dy, r in ((0, 0, crown_r), (-crown_r // 2, 2, crown_r - 2), (crown_r // 2, 2, crown_r - 2)):
        crown |= cv.ellipse_mask(x + dx - r, cy + dy - r, x + dx + r, cy + dy + r)
    cv.paint(crown, leaf)
    ys = np.arange(cv.h)[:, None]
    cv.paint(crown & (ys > cy + crown_r // 2), dark)
    spots = zip(rng.integers(x - crown_r + 2, x + crown_r - 2, 4), rng.integers(cy - crown_r + 2, cy, 4))
    for px, py in spots:
        cv.paint(cv.rect_mask(int(px), int(py), int(px) + 1, int(py)) & crown, light)
    cv.paint(grow(crown, diagonal=True) & ~crown, "ink")


def flower(cv, x, y, petal="coral", centre="cream"):
    """A three-pixel-high flower with its stem's foot on row y."""
    cv.rect(x, y - 2, x, y - 1, "moss")
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        cv.dot(x + dx, y - 3 + dy, petal)
    cv.dot(x, y - 3, centre)

