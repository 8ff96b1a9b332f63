"""The show's cast besides the hero: the vrolp, the spawn light, the two ships and the clouds."""

import numpy as np

from . import hero, layout
from .pixelart import Canvas, grow

A = layout.A


def vrolp(w=22, h=18, eyes_only=False):
    """The vrolp: a friendly violet blob with two big round O eyes and a curl on top.

    With eyes_only, just the two eyes (the end scene's "00").
    """
    cv = Canvas(w, h)
    body = cv.ellipse_mask(0, 3, w - 1, h + 4) & cv.rect_mask(0, 0, w - 1, h - 2)
    feet = cv.ellipse_mask(3, h - 4, 8, h - 1) | cv.ellipse_mask(w - 9, h - 4, w - 4, h - 1)
    if not eyes_only:
        cv.paint(feet, "iris")
        cv.paint(body, "vrolp")
        # Shade the lower part, light the crown.
        below = np.zeros_like(body)
        below[:-2] = ~body[2:]
        below[-2:] = True
        cv.paint(body & below, "iris")
        cv.paint(cv.ellipse_mask(3, 5, 7, 7) & body, "ice")
        # The curl on top.
        cx = w // 2
        cv.rect(cx, 1, cx, 3, "iris")
        cv.rect(cx + 1, 0, cx + 2, 0, "iris")
        cv.dot(cx + 3, 1, "iris")
    ex = [w // 2 - 6, w // 2 + 1]
    ey = 6
    for x in ex:
        cv.ellipse(x, ey, x + 5, ey + 5, "ink")
        cv.ellipse(x + 1, ey + 1, x + 4, ey + 4, "cream")
        cv.rect(x + 2, ey + 2, x + 3, ey + 3, "ink")
        cv.dot(x + 2, ey + 2, "ice")
    if not eyes_only:
        # A small smile under the eyes.
        cy = ey + 8
        cv.rect(w // 2 - 2, cy, w // 2 + 1, cy, "ink")
        cv.dot(w // 2 - 3, cy - 1, "ink")
        cv.dot(w // 2 + 2, cy - 1, "ink")
        cv.outline("ink")
    return cv


def spawn_frame(n):
    """Spawn frame n (1 to 4): a column of light that grows and gathers into the hero's figure."""
    cv = Canvas(layout.SPAWN_W // A, layout.SPAWN_H // A)
    rng = np.random.default_rng(70 + n)
    cx = cv.w // 2
    # The beam: violet rim, ice, and a cream core, taller and wider frame by frame.
    half = [1, 2, 3, 3][n - 1]
    top = [9, 3, 0, 0][n - 1]
    for k, c in ((half, "vrolp"), (half - 1, "ice"), (half - 2, "cream")):
        if k > 0:
            cv.rect(cx - k, top + (half - k), cx + k - 1, cv.h - 1, c)
    if n >= 3:
        body = hero.frame(1).alpha_mask()
        sil = np.zeros((cv.h, cv.w), dtype=bool)
        hx = layout.SPAWN_HERO_X // A
        sil[:, hx : hx + body.shape[1]] = body
        cv.paint(grow(sil) & ~sil, "vrolp")
        cv.paint(sil, "ice" if n == 3 else "cream")
        if n == 4:
            cv.paint(sil & ~grow(~sil), "ice")
    # Sparkles drawing in towards the middle: a bright centre with a cross of ice.
    spread = [8, 7, 6, 8][n - 1]
    for x, y in zip(rng.integers(cx - spread, cx + spread, 6), rng.integers(1, cv.h - 3, 6)):
        x, y = int(x), int(y)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.dot(x + dx, y + dy, "ice")
        cv.dot(x, y, "cream")
    # A glowing spot on the ground.
    cv.rect(cx - half - 2, cv.h - 1, cx + half + 1, cv.h - 1, "vrolp")
    return cv


def cloud(w, h, lumps):
    """A soft cloud: overlapping round lumps on a flat base, lit from above, no ink line."""
    cv = Canvas(w, h)
    mask = np.zeros((h, w), dtype=bool)
    for x0, y0, x1, y1 in lumps:
        mask |= cv.ellipse_mask(x0, y0, x1, y1)
    mask &= cv.rect_mask(0, 0, w - 1, h - 2)
    cv.paint(mask, "ice")
    cv.shade_edges(mask, top_c="cream", bottom_c="stone", depth=1)
    lower = mask & cv.rect_mask(0, h - 4, w - 1, h)
    cv.dither(lower & ~cv.rect_mask(0, h - 2, w - 1, h), "ice", "stone", 0.35)
    return cv


def cloud1():
    return cloud(32, 14, [(0, 6, 12, 16), (6, 2, 18, 14), (14, 0, 26, 14), (20, 5, 31, 16)])


def cloud2():
    return cloud(24, 11, [(0, 4, 10, 13), (5, 0, 16, 12), (12, 3, 23, 13)])


def ship1():
    """The first ship: a small striped airship heading left, nose on the left."""
    w, h = layout.SHIP1_W // A, layout.SHIP1_H // A
    cv = Canvas(w, h)
    env = cv.ellipse_mask(2, 0, w - 8, 11)
    cv.paint(env, "apricot")
    xs = np.arange(w)[None, :] * np.ones((h, 1))
    cv.paint(env & (((xs - 2) // 5) % 2 == 1), "coral")
    cv.shade_edges(env, top_c="cream", bottom_c="berry")
    # Tail fins at the back (right).
    cv.polygon([(w - 10, 2), (w - 2, 0), (w - 2, 4), (w - 8, 5)], "coral")
    cv.polygon([(w - 10, 9), (w - 2, 11), (w - 2, 7), (w - 8, 6)], "coral")
    # Gondola with windows, hung under the middle.
    gx0, gx1 = w // 2 - 8, w // 2 + 5
    cv.rect(gx0 + 3, 11, gx0 + 3, 12, "slate")
    cv.rect(gx1 - 3, 11, gx1 - 3, 12, "slate")
    cv.rect(gx0, 13, gx1, 15, "plum")
    cv.rect(gx0 + 1, 13, gx1 - 1, 13, "berry")
    for x in range(gx0 + 2, gx1 - 1, 3):
        cv.dot(x, 14, "ice")
    # Propeller behind the gondola.
    cv.rect(gx1 + 1, 13, gx1 + 1, 16, "stone")
    cv.outline("ink")
    return cv


def ship2():
    """The second ship: a wooden sky-ship with sails, heading right; its hull is wide and solid."""
    w, h = layout.SHIP2_W // A, layout.SHIP2_H // A
    cv = Canvas(w, h)
    # Hull: a long boat shape from row 15 down to row 38, bow on the right.
    hull = cv.polygon_mask([(1, 15), (w - 2, 13), (w - 6, 30), (w - 16, 38), (12, 38), (4, 30)])
    cv.paint(hull, "berry")
    rows = np.arange(h)[:, None] * np.ones((1, w))
    cv.paint(hull & (rows % 5 == 0), "plum")  # planks
    cv.paint(hull & (rows >= 15) & (rows <= 17), "apricot")  # rail
    cv.paint(hull & (rows >= 33), "plum")
    for x in range(14, w - 14, 9):  # portholes
        cv.ellipse(x, 21, x + 3, 24, "ink")
        cv.rect(x + 1, 22, x + 2, 23, "apricot")
    # Masts and sails above the hull.
    for mx, top, sw in ((28, 1, 14), (52, 4, 11)):
        cv.rect(mx, top, mx, 15, "plum")
        sail = cv.polygon_mask([(mx + 1, top + 1), (mx + sw, top + 4), (mx + sw - 1, 13), (mx + 1, 13)])
        cv.paint(sail, "cream")
        cv.paint(sail & (rows >= 10), "ice")
        cv.paint(sail & (rows == top + 5), "coral")
    cv.polygon([(28, 1), (22, 2), (28, 3)], "coral")  # pennant
    # A round propeller at the stern and a lamp at the bow.
    cv.ellipse(0, 20, 3, 31, "stone")
    cv.rect(1, 25, 2, 26, "slate")
    cv.rect(w - 7, 14, w - 6, 16, "cream")
    # Keel fin under the hull.
    cv.polygon([(30, 38), (50, 38), (42, 42)], "plum")
    cv.outline("ink")
    return cv
