"""A rounded single-stroke capital font of our own, for the credit images.

Each glyph is a list of strokes (polylines) on a grid six units tall, y down from the cap line to the
baseline; curves are written as elliptical arcs and turned into short straight pieces.
"""

import math

import numpy as np

from assets.textures.draw import FAR, polyline

CAP = 6.0
SPACING = 1.7  # between glyphs, on top of each glyph's own width
SPACE_WIDTH = 2.6


def arc(cx, cy, rx, ry, a0, a1, steps=18):
    """Points along an ellipse from angle a0 to a1 in degrees (0 is right, 90 is up)."""
    return [
        (cx + rx * math.cos(math.radians(a)), cy - ry * math.sin(math.radians(a)))
        for a in np.linspace(a0, a1, steps)
    ]


def dot(x, y):
    return [(x, y), (x, y)]


GLYPHS = {
    "A": (4.4, [[(0, 6), (2.2, 0), (4.4, 6)], [(0.8, 4), (3.6, 4)]]),
    "B": (4.2, [[(0, 0), (0, 6)], [(0, 0), (2.5, 0)] + arc(2.5, 1.5, 1.5, 1.5, 90, -90) + [(0, 3)],
                [(0, 3), (2.6, 3)] + arc(2.6, 4.5, 1.6, 1.5, 90, -90) + [(0, 6)]]),
    "C": (4.4, [arc(2.4, 3, 2.4, 3, 40, 320, 28)]),
    "D": (4.4, [[(0, 0), (0, 6)], [(0, 0), (1.6, 0)] + arc(1.6, 3, 2.8, 3, 90, -90, 24) + [(0, 6)]]),
    "E": (3.8, [[(3.8, 0), (0, 0), (0, 6), (3.8, 6)], [(0, 3), (3.0, 3)]]),
    "F": (3.8, [[(3.8, 0), (0, 0), (0, 6)], [(0, 3), (3.0, 3)]]),
    "G": (4.6, [arc(2.4, 3, 2.4, 3, 40, 360, 30) + [(2.7, 3)]]),
    "H": (4.2, [[(0, 0), (0, 6)], [(4.2, 0), (4.2, 6)], [(0, 3), (4.2, 3)]]),
    "I": (0.0, [[(0, 0), (0, 6)]]),
    "J": (3.2, [[(3.2, 0), (3.2, 4.4)] + arc(1.6, 4.4, 1.6, 1.6, 0, -180)]),
    "K": (4.0, [[(0, 0), (0, 6)], [(4.0, 0), (0, 3.8)], [(1.4, 2.7), (4.1, 6)]]),
    "L": (3.6, [[(0, 0), (0, 6), (3.6, 6)]]),
    "M": (5.2, [[(0, 6), (0, 0), (2.6, 4.2), (5.2, 0), (5.2, 6)]]),
    "N": (4.2, [[(0, 6), (0, 0), (4.2, 6), (4.2, 0)]]),
    "O": (4.8, [arc(2.4, 3, 2.4, 3, 0, 360, 36)]),
    "P": (4.0, [[(0, 6), (0, 0), (2.4, 0)] + arc(2.4, 1.65, 1.6, 1.65, 90, -90) + [(0, 3.3)]]),
    "Q": (4.8, [arc(2.4, 3, 2.4, 3, 0, 360, 36), [(3.0, 4.3), (4.9, 6.3)]]),
    "R": (4.1, [[(0, 6), (0, 0), (2.4, 0)] + arc(2.4, 1.65, 1.6, 1.65, 90, -90) + [(0, 3.3)],
                [(2.2, 3.3), (4.1, 6)]]),
    "S": (4.0, [arc(2.0, 1.5, 1.9, 1.5, 20, 270) + arc(2.0, 4.5, 2.0, 1.5, 90, -160)]),
    "T": (4.4, [[(0, 0), (4.4, 0)], [(2.2, 0), (2.2, 6)]]),
    "U": (4.2, [[(0, 0), (0, 4)] + arc(2.1, 4, 2.1, 2, 180, 360) + [(4.2, 0)]]),
    "V": (4.4, [[(0, 0), (2.2, 6), (4.4, 0)]]),
    "W": (5.8, [[(0, 0), (1.4, 6), (2.9, 1.6), (4.4, 6), (5.8, 0)]]),
    "X": (4.2, [[(0, 0), (4.2, 6)], [(4.2, 0), (0, 6)]]),
    "Y": (4.4, [[(0, 0), (2.2, 3.2), (4.4, 0)], [(2.2, 3.2), (2.2, 6)]]),
    "Z": (4.0, [[(0, 0), (4.0, 0), (0, 6), (4.0, 6)]]),
    "0": (4.0, [arc(2.0, 3, 2.0, 3, 0, 360, 36)]),
    "1": (1.8, [[(0, 1.2), (1.8, 0), (1.8, 6)]]),
    "2": (4.0, [arc(2.0, 2.0, 2.0, 2.0, 160, -30) + [(0, 6), (4.2, 6)]]),
    "-": (2.6, [[(0, 3.5), (2.6, 3.5)]]),
    ".": (0.0, [dot(0, 6)]),
    ",": (0.4, [[(0.4, 5.6), (0, 7)]]),
    ":": (0.0, [dot(0, 2.2), dot(0, 6)]),
    "!": (0.0, [[(0, 0), (0, 4.2)], dot(0, 6)]),
    "'": (0.0, [[(0, 0), (0, 1.6)]]),
}


def layout(text):
    """The strokes of a line of text in font units, starting at x = 0, and the line's width."""
    strokes, x = [], 0.0
    for ch in text.upper():
        if ch == " ":
            x += SPACE_WIDTH
            continue
        width, glyph = GLYPHS[ch]
        strokes += [[(x + px, py) for px, py in stroke] for stroke in glyph]
        x += width + SPACING
    return strokes, max(x - SPACING, 0.0)


def text_distance(area, text, left, top, cap, weight=0.16):
    """Signed distance to a line of text with its cap line at top and its first glyph at left, in the
    area's units; cap is the capital height and weight the stroke width as a share of it."""
    strokes, _ = layout(text)
    unit = cap / CAP
    d = np.full(area.x.shape, FAR)
    for stroke in strokes:
        pts = [(left + px * unit, top + py * unit) for px, py in stroke]
        d = np.minimum(d, polyline(area, pts, cap * weight, reach=cap))
    return d


def text_width(text, cap):
    return layout(text)[1] * cap / CAP
