"""Our own round, chunky lowercase letters, drawn as thick strokes on the art-pixel grid.

A glyph is a list of strokes in units where the x-height is 1: y runs down from the baseline (the x-height
line is y = -1, ascenders reach -1.6, descenders 0.55). Strokes are segments ("s", x0, y0, x1, y1) and arcs
("a", cx, cy, r, start, end) with angles in degrees counter-clockwise from the right, as on paper.
"""

import math

import numpy as np

from .pixelart import Canvas, grow

ASC, DESC = -1.6, 0.55

GLYPHS = {
    "o": (1.0, [("a", 0.5, -0.5, 0.5, 0, 360)]),
    "n": (1.0, [("s", 0, -1, 0, 0), ("a", 0.5, -0.5, 0.5, 0, 180), ("s", 1, -0.5, 1, 0)]),
    "h": (1.0, [("s", 0, ASC, 0, 0), ("a", 0.5, -0.5, 0.5, 0, 180), ("s", 1, -0.5, 1, 0)]),
    "d": (1.0, [("a", 0.5, -0.5, 0.5, 0, 360), ("s", 1, ASC, 1, 0)]),
    "p": (1.0, [("a", 0.5, -0.5, 0.5, 0, 360), ("s", 0, -1, 0, DESC)]),
    "e": (1.0, [("a", 0.5, -0.5, 0.5, 0, 320), ("s", 0, -0.5, 1, -0.5)]),
    "v": (1.0, [("s", 0, -1, 0.5, 0), ("s", 0.5, 0, 1, -1)]),
    "r": (0.8, [("s", 0, -1, 0, 0), ("a", 0.55, -0.45, 0.55, 80, 180)]),
    "f": (0.75, [("s", 0.15, 0, 0.15, -1.2), ("a", 0.55, -1.2, 0.4, 30, 180), ("s", -0.15, -1, 0.6, -1)]),
    "i": (0.0, [("s", 0, -1, 0, 0), ("s", 0, -1.45, 0, -1.45)]),
    "l": (0.35, [("s", 0, ASC, 0, -0.35), ("a", 0.35, -0.35, 0.35, 180, 300)]),
    "t": (0.6, [("s", 0.1, -1.4, 0.1, -0.35), ("a", 0.45, -0.35, 0.35, 180, 300), ("s", -0.2, -1, 0.6, -1)]),
}

STROKE = 0.3  # stroke width in x-heights
GAP = 0.35  # space between letters, besides the strokes


def _segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    t = np.zeros_like(px) if ll == 0 else np.clip(((px - x0) * dx + (py - y0) * dy) / ll, 0, 1)
    return np.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def _arc_distance(px, py, cx, cy, r, a0, a1):
    ang = np.degrees(np.arctan2(-(py - cy), px - cx)) % 360
    inside = ((ang - a0) % 360) <= (a1 - a0)
    ring = np.abs(np.hypot(px - cx, py - cy) - r)
    ends = []
    for a in (a0, a1):
        ex, ey = cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))
        ends.append(np.hypot(px - ex, py - ey))
    return np.where(inside, ring, np.minimum(*ends))


def word_width(text):
    return sum(GLYPHS[ch][0] for ch in text) + GAP * (len(text) - 1) + STROKE * len(text)


def word_mask(text, xheight, w, h, x0, baseline):
    """Mask (h x w art pixels) of the word with its left edge at x0 and its baseline at row `baseline`."""
    ys, xs = np.mgrid[0:h, 0:w]
    px = (xs + 0.5 - x0) / xheight
    py = (ys + 0.5 - baseline) / xheight
    dist = np.full((h, w), np.inf)
    pen = STROKE / 2
    for ch in text:
        adv, strokes = GLYPHS[ch]
        for st in strokes:
            if st[0] == "s":
                d = _segment_distance(px - pen, py, *st[1:])
            else:
                d = _arc_distance(px - pen, py, *st[1:])
            dist = np.minimum(dist, d)
        pen += adv + STROKE + GAP
    return dist <= STROKE / 2


def paint_word(cv, mask, face, light, shade, shadow="plum", shadow_off=2):
    """Paints a word mask as lettering: a drop shadow, an ink rim, a lit top and a shaded bottom."""
    rim = grow(mask, diagonal=True)
    drop = np.zeros_like(rim)
    drop[shadow_off:, shadow_off:] = rim[:-shadow_off, :-shadow_off]
    cv.paint(drop & ~rim, shadow)
    cv.paint(rim & ~mask, "ink")
    cv.paint(mask, face)
    cv.shade_edges(mask, top_c=light, bottom_c=shade, depth=1)


def word(text, xheight, w, h, x0, baseline, colours):
    """A transparent canvas w x h art pixels with the word painted in the given colours."""
    cv = Canvas(w, h)
    mask = word_mask(text, xheight, w, h, x0, baseline)
    # The rim and the drop shadow need room on every side; a letter touching the edge would be cut off.
    margin = 3
    if mask[:margin].any() or mask[-margin:].any() or mask[:, :margin].any() or mask[:, -margin:].any():
        raise ValueError(f'"{text}" does not fit in {w} x {h} art pixels at ({x0}, {baseline})')
    paint_word(cv, mask, *colours)
    return cv
