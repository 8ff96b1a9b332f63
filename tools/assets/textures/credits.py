"""The credits scene's pictures: data/credits/bg.png, cat.png, ship.png and 01.png to 12.png.

The scene draws them 1:1 (one picture pixel to one screen pixel). The background scrolls sideways and
wraps, so it repeats seamlessly from its right edge to its left; the credit images are added onto the
picture weighted by their alpha, so they glow; the cat and the ship are laid over it with alpha.
"""

import math
import os

import numpy as np

from assets import palette
from assets.textures import credits_layout, font
from assets.textures.draw import Canvas, circle, ellipse, mix, polygon, polyline, segment, smoothstep

SEED = 3300
BG_W, BG_H = palette.SCREEN_W, palette.SCREEN_H
GREET_W, GREET_H = 512, 128
# A credit's words, in pixels: a small label over a large name, one compact block, so that the scene's
# credits can fly past each other with their words apart (credits_layout.py places each block).
LABEL_CAP, NAME_CAP = 12, 24
LINE_GAP = 7  # from the label's baseline to the name's cap line
BLOCK_H = LABEL_CAP + LINE_GAP + NAME_CAP  # from the label's cap line to the name's baseline
GLOW_REACH = 0.45  # how far a line's glow reaches, as a share of its cap height
GREET_ROOM = GREET_W - 40  # a line's width at most, so the glow is never cut at the sides
# Rows between the blocks of two credits that meet on the screen: the strokes' round ends, a comma's tail
# and the name's glow, so no glow lies on the other's letters.
BLOCK_GAP = 18
# Rows a block keeps from its picture's top (the label's glow) and bottom (a comma's tail and the name's
# glow), so no glow is cut.
ROOM_ABOVE, ROOM_BELOW = 7, 16
CAT_SIZE = 128
SHIP_W, SHIP_H = 128, 64

# (small line above, large line): the team's roles, then greetings to groups of friends we made up.
CREDITS = [
    ("a little show in ten scenes", "find the vrolp"),
    ("code", "engine and effects"),
    ("graphics", "pixels and textures"),
    ("music", "one tune, many bleeps"),
    ("story", "a hero and a blob"),
    ("greetings", "to all our friends"),
    ("greetings to", "the pebble knitters"),
    ("greetings to", "sleepy comet club"),
    ("greetings to", "lantern snails"),
    ("greetings to", "moss orchestra"),
    ("greetings to", "teapot astronauts"),
    ("greetings to", "cloud shepherds"),
]
# The letters are added onto the night, so what they add is all the light they change where they pass: a
# credit flying by must not flash. Each is a neon tube in a blue-violet hue, its own sRGB levels beside the
# name (glow, tube): blue weighs least in luminance, so the letters stand out by their vivid colour while
# adding under 0.1 in relative luminance to the sky's squares of 8x8 pixels; the strokes are thin, for the
# same reason.
GREET_NEON = [
    ((14, 2, 85), (75, 25, 200)),  # violet
    ((4, 6, 90), (45, 35, 215)),  # blue
    ((24, 0, 75), (95, 20, 180)),  # orchid
    ((0, 12, 90), (25, 55, 210)),  # azure
]
GLOW_ALPHA = 0.4
STROKE_WEIGHT = 0.1  # font.text_distance's stroke weight, a share of the cap height


def fitted_cap(text, cap):
    """The cap height, in pixels, at which a line fits between the sides' margins (no larger than cap)."""
    return min(cap, cap * GREET_ROOM / max(font.text_width(text, cap), 1e-9))


def words_width(small, large):
    """How wide a credit's words and their glow are, in pixels."""
    return min(GREET_W, max(font.text_width(small, fitted_cap(small, LABEL_CAP)),
                            font.text_width(large, fitted_cap(large, NAME_CAP))) + 2 * GLOW_REACH * NAME_CAP)


def greet(small, large, top, glow, core):
    """One credit image: a small label over a large name, both centred, their block's top at row top."""
    cv = Canvas(GREET_W, GREET_H, glow, transparent=True)
    px = cv.px
    lines = [(text, fitted_cap(text, cap) * px, -1 + row * px)
             for text, cap, row in ((small, LABEL_CAP, top), (large, NAME_CAP, top + LABEL_CAP + LINE_GAP))]
    shapes = [font.text_distance(cv, text, -font.text_width(text, cap) / 2, row, cap, STROKE_WEIGHT)
              for text, cap, row in lines]
    for d, (_, cap, _) in zip(shapes, lines):
        cv.glow(d, glow, cap * GLOW_REACH, GLOW_ALPHA)
    for d in shapes:
        cv.fill(d, core)
    return cv


def wrapped_positions(x, period):
    """A shape near an edge of a repeating picture is drawn again one period over on the other side."""
    return [x - period, x, x + period]


def background():
    """Night over the vrolp's hills: it repeats left to right, since the scene scrolls it round."""
    cv = Canvas(BG_W, BG_H, "ink")
    period = BG_W * cv.px
    turn = (cv.x + period / 2) / period * 2 * math.pi  # one full turn across the picture's width
    cv.paint(palette.ramp(["ink", "dusk", "plum", "berry"], smoothstep(-1.0, 0.75, cv.y)), 1.0)
    rng = np.random.default_rng(SEED)
    for _ in range(220):
        sx, sy, r = rng.uniform(-period / 2, period / 2), rng.uniform(-1, 0.45), rng.uniform(0.002, 0.006)
        col = ["ice", "cream", "vrolp"][rng.integers(3)]
        for x in wrapped_positions(sx, period):
            a = cv.window(x, sy, r * 4)
            a.glow(circle(a, x, sy, r), col, r * 3, 0.8 * smoothstep(0.5, -0.2, sy))
    for x in wrapped_positions(-0.7, period):  # a soft moon
        a = cv.window(x, -0.55, 0.4)
        a.glow(circle(a, x, -0.55, 0.12), "cream", 0.25, 0.25)
        a.fill(circle(a, x, -0.55, 0.12), "cream")
        a.fill(circle(a, x + 0.05, -0.58, 0.11), mix("cream", "apricot", 0.35), 0.5, soft=0.05)
    for k, (base, col, amp, waves) in enumerate(
        (
            (0.35, mix("slate", "plum", 0.4), 0.12, [(2, 0.3), (5, 1.1), (9, 2.0)]),
            (0.5, "plum", 0.1, [(3, 2.2), (7, 0.4), (11, 1.3)]),
            (0.68, "ink", 0.08, [(4, 0.9), (6, 2.7), (13, 0.2)]),
        )
    ):
        ridge = base + amp * sum(math.pow(0.6, i) * np.sin(f * turn + ph) for i, (f, ph) in enumerate(waves))
        cv.paint("apricot", smoothstep(0.08, 0.0, np.abs(cv.y - ridge + 0.02)) * 0.12 * (k == 0))
        cv.fill(ridge - cv.y, col)
        if k == 2:
            homes(cv, rng, period, ridge)
    return cv


def homes(cv, rng, period, ridge):
    """Small round houses with lit windows along the nearest ridge."""
    column = cv.x[0]
    for _ in range(7):
        hx = rng.uniform(-period / 2, period / 2)
        hy = float(np.interp(hx, column, ridge[0])) + 0.02
        for x in wrapped_positions(hx, period):
            a = cv.window(x, hy - 0.05, 0.1)
            a.fill(ellipse(a, x, hy - 0.03, 0.06, 0.05), "ink")
            a.glow(circle(a, x, hy - 0.035, 0.012), "apricot", 0.03, 0.5)
            a.fill(circle(a, x, hy - 0.035, 0.012), "apricot")


def cat():
    """A round cat drifting along under a balloon, eyes shut and content."""
    cv = Canvas(CAT_SIZE, CAT_SIZE, "plum", transparent=True)
    line = 0.035
    # Balloon and string.
    cv.fill(segment(cv, 0.42, -0.3, 0.18, 0.2, 0.02), "stone")
    balloon = ellipse(cv, 0.45, -0.6, 0.26, 0.3)
    cv.fill(balloon - line, "plum")
    cv.fill(balloon, "coral")
    cv.fill(ellipse(cv, 0.37, -0.7, 0.07, 0.1, 0.5), "cream", 0.7, soft=0.05)
    # Tail, body, head, ears.
    tail = polyline(cv, [(-0.45, 0.55), (-0.75, 0.45), (-0.82, 0.2), (-0.7, 0.05)], 0.12)
    cv.fill(tail - line, "plum")
    cv.fill(tail, "apricot")
    body = ellipse(cv, -0.15, 0.5, 0.45, 0.33)
    cv.fill(body - line, "plum")
    cv.fill(body, "apricot")
    cv.fill(ellipse(cv, -0.1, 0.6, 0.27, 0.18), "cream")
    ears = [[(-0.55, -0.05), (-0.5, -0.5), (-0.25, -0.2)], [(0.05, -0.2), (0.25, -0.5), (0.3, -0.05)]]
    for ear in ears:
        cv.fill(polygon(cv, ear) - line, "plum")
        cv.fill(polygon(cv, ear), "apricot")
    head = ellipse(cv, -0.12, 0.0, 0.42, 0.34)
    cv.fill(head - line, "plum")
    cv.fill(head, "apricot")
    for sx in (-0.42, 0.12):  # stripes on the brow
        cv.fill(segment(cv, sx * 0.3 - 0.1, -0.32, sx * 0.3 - 0.1, -0.22, 0.03), "coral")
    for ex in (-0.3, 0.06):  # closed, smiling eyes
        cv.fill(polyline(cv, [(ex - 0.07, 0.0), (ex, -0.05), (ex + 0.07, 0.0)], 0.035), "plum")
    cv.fill(ellipse(cv, -0.12, 0.08, 0.035, 0.025), "berry")
    for sy in (0.1, 0.16):  # whiskers
        cv.fill(segment(cv, -0.45, sy, -0.7, sy + 0.03, 0.015), "plum", 0.8)
        cv.fill(segment(cv, 0.21, sy, 0.46, sy + 0.03, 0.015), "plum", 0.8)
    cv.fill(ellipse(cv, -0.42, 0.08, 0.06, 0.04), "coral", 0.5, soft=0.04)
    cv.fill(ellipse(cv, 0.18, 0.08, 0.06, 0.04), "coral", 0.5, soft=0.04)
    cv.fill(ellipse(cv, 0.18, 0.25, 0.07, 0.09) - line, "plum")  # the paw holding the string
    cv.fill(ellipse(cv, 0.18, 0.25, 0.07, 0.09), "cream")
    return cv


def ship():
    """A little saucer with the vrolp at the controls under a glass dome."""
    cv = Canvas(SHIP_W, SHIP_H, "dusk", transparent=True)
    line = 0.05
    dome = ellipse(cv, 0, -0.15, 0.62, 0.6)
    dome = np.maximum(dome, cv.y - 0.05)
    cv.fill(dome - line, "dusk")
    cv.fill(dome, mix("sky", "ice", 0.3))
    cv.fill(ellipse(cv, 0, 0.05, 0.4, 0.38), "vrolp")  # the vrolp in its seat
    cv.fill(circle(cv, 0.05, -0.1, 0.12), "ice")
    cv.fill(circle(cv, 0.08, -0.1, 0.06), "ink")
    cv.fill(ellipse(cv, -0.3, -0.45, 0.12, 0.06, -0.6), "ice", 0.8, soft=0.05)
    hull = ellipse(cv, 0, 0.3, 1.85, 0.36)
    cv.fill(hull - line, "dusk")
    shade = smoothstep(0.0, 0.6, cv.y)[..., None]
    cv.fill(hull, mix("stone", "ice", 0.35)[None, None, :] * (1 - shade) + mix("slate", "dusk", 0.3) * shade)
    for k in range(-3, 4):
        lx = k * 0.45
        cv.glow(circle(cv, lx, 0.42, 0.06), "apricot", 0.08, 0.6)
        cv.fill(circle(cv, lx, 0.42, 0.06), "cream")
    return cv


def save_rgba(cv, path):
    palette.save_png(palette.to_image(cv.to_rgba8()), path)


def build(out_dir):
    d = os.path.join(out_dir, "credits")
    palette.save_png(palette.to_image(background().to_rgb8()), os.path.join(d, "bg.png"))
    save_rgba(cat(), os.path.join(d, "cat.png"))
    save_rgba(ship(), os.path.join(d, "ship.png"))
    widths = [words_width(small, large) for small, large in CREDITS]
    free_tops = range(ROOM_ABOVE, GREET_H - BLOCK_H - ROOM_BELOW + 1)
    tops = credits_layout.word_tops(widths, GREET_H, BLOCK_H, BLOCK_GAP, free_tops)
    for i, ((small, large), top) in enumerate(zip(CREDITS, tops), start=1):
        glow, core = GREET_NEON[(i - 1) % len(GREET_NEON)]
        save_rgba(greet(small, large, top, glow, core), os.path.join(d, f"{i:02d}.png"))
