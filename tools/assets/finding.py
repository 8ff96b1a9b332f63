"""The finding scene: a golden valley, the running hero strip, the vrolp on its ledge and their meeting.

The strips are screen quads drawn 0.25 (hero) and 0.125 (spawn) units wide at 2.5 units from the eye: with
frames 96 and 48 pixels wide their pixels come out square, at 0.966 of a screen pixel, so the hero keeps its
4-pixel art pixels. The vrolp (OO.png) is drawn at 0.724 of its size, so it uses 6-pixel art pixels.
"""

import os

import numpy as np

from . import characters, hero, layout, scenery
from .palette import SCREEN_H, SCREEN_W, save_png
from .pixelart import Canvas, bleed_edges, grow

A = layout.A
GROUND = layout.FIND_GROUND_Y // A
LEDGE_X, LEDGE_TOP = (v // A for v in layout.FIND_LEDGE)


def background():
    cv = Canvas(SCREEN_W // A, SCREEN_H // A)
    scenery.backdrop(
        cv,
        ["sky", "ice", "cream", "apricot"],
        140,
        (60, 40, 10, "cream", "ice"),
        [(118, [(12, 130), (4, 37)], "stone", "ice", 7), (134, [(6, 83), (3, 29)], "sea", "sky", 13)],
        clouds=((90, 30), (150, 52), (20, 70)),
        cloud_light="cream",
    )
    for x, h, r, seed in ((40, 15, 7, 5), (96, 11, 5, 6), (150, 13, 6, 7)):
        scenery.tree(cv, x, GROUND - 1, h, r, seed)
    scenery.ground(cv, GROUND, grass="leaf", turf="moss", soil="pine", strata="moss", seed=17)
    # The vrolp's ledge: a grassy rock shelf on the right whose lip the hero's leap reaches.
    ys, xs = np.mgrid[0 : cv.h, 0 : cv.w]
    rock = cv.rect_mask(LEDGE_X, LEDGE_TOP, cv.w - 1, GROUND + 6)
    cv.paint(rock, "stone")
    cv.paint(rock & ((ys - LEDGE_TOP) % 6 == 5), "slate")
    cv.paint(rock & ((xs - LEDGE_X + (ys - LEDGE_TOP) // 6 * 5) % 13 == 0), "slate")
    cv.paint(rock & (xs < LEDGE_X + 2) & (ys > LEDGE_TOP + 2), "slate")
    cv.paint(rock & (ys <= LEDGE_TOP + 2), "moss")
    cv.paint(rock & (ys == LEDGE_TOP), "leaf")
    cv.paint(grow(rock) & ~rock & (xs < LEDGE_X) & (ys > LEDGE_TOP), "ink")
    cv.dot(LEDGE_X - 1, LEDGE_TOP, "leaf")
    for x in (LEDGE_X + 30, LEDGE_X + 52, LEDGE_X + 61):
        scenery.flower(cv, x, LEDGE_TOP, petal="coral")
    for x in (12, 70, 124, 170):
        scenery.flower(cv, x, GROUND, petal="apricot")
    return cv


def hero_strip():
    """Four run frames (stand, stride, stand, airborne step), each the hero centred in a 96 x 64 frame."""
    fw, fh = (v // A for v in layout.FIND_HERO_FRAME)
    cv = Canvas(fw * 4, fh)
    for i, n in enumerate((1, 2, 1, 3)):
        x = i * fw + (fw - 12) // 2
        if i == 3:  # a puff of dust behind the airborne step (frame 1 is held through the leap)
            cv.ellipse(x - 5, fh - 4, x - 1, fh - 1, "ice")
            cv.dot(x - 7, fh - 2, "ice")
        cv.blit(hero.frame(n), x, fh - 16)
    return cv


def heart(cv, cx, top, big):
    """A coral heart with an ink rim, 7 or 9 art pixels wide, centred on column cx."""
    r = 2 if big else 1
    shape = cv.ellipse_mask(cx - 2 * r - 1, top, cx - 1, top + 2 * r + 1)
    shape |= cv.ellipse_mask(cx, top, cx + 2 * r, top + 2 * r + 1)
    tip = [(cx - 2 * r - 1, top + r + 1), (cx + 2 * r, top + r + 1), (cx, top + 4 * r + 2)]
    shape |= cv.polygon_mask(tip)
    cv.paint(grow(shape, diagonal=True) & ~shape, "ink")
    cv.paint(shape, "coral")
    cv.dot(cx - r - 1, top + 1, "cream")


# Frames with the heart: its top row and whether it is the big one. It swells, rises and shrinks away.
HEART_FRAMES = {2: (7, False), 3: (5, True), 4: (5, True), 5: (3, True), 6: (2, False)}


def spawn_strip():
    """Eight frames of the meeting: a flash, a burst, a heart that swells, rises and goes, fading sparkles."""
    fw, fh = (v // A for v in layout.FIND_SPAWN_FRAME)
    cv = Canvas(fw * 8, fh)
    rng = np.random.default_rng(8)
    for i in range(8):
        f = Canvas(fw, fh)
        cx, cy = fw // 2, fh - 9
        if i <= 1:
            r = 2 + 3 * i
            for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
                f.line(cx, cy, cx + dx * r, cy + dy * r, "coral")
            f.rect(cx - 1, cy - 1, cx, cy, "cream")
            for d in range(1, r // 2 + 1):
                for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
                    f.dot(cx + sx * d, cy + sy * d, "vrolp")
        elif i in HEART_FRAMES:
            top, big = HEART_FRAMES[i]
            heart(f, cx, top, big)
        count = (0, 3, 5, 6, 7, 6, 4, 2)[i]
        for x, y in zip(rng.integers(1, fw - 1, count), rng.integers(2, fh - 3, count)):
            f.dot(int(x), int(y), "cream")
            f.dot(int(x) + 1, int(y), "ice")
            f.dot(int(x), int(y) + 1, "vrolp")
        cv.blit(f, i * fw, 0)
    return cv


def build(out_dir):
    d = os.path.join(out_dir, "finding")
    save_png(background().image("RGB"), os.path.join(d, "bg.png"))
    # These three are textures, filtered linearly: their transparent pixels carry the edge colours.
    save_png(bleed_edges(hero_strip().image()), os.path.join(d, "hero_right_1.png"))
    save_png(bleed_edges(spawn_strip().image()), os.path.join(d, "spawn.png"))
    save_png(bleed_edges(characters.vrolp().image(factor=layout.FIND_TARGET_ART)), os.path.join(d, "OO.png"))
