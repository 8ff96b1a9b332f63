"""The two mushroom scenes' backgrounds and clouds: a meadow by day (bg1) and the same meadow at dusk (bg2).

The hero walks on the ground line and, in the first scene, jumps onto the big mushroom's cap.
"""

import os

from . import characters, layout, scenery
from .palette import SCREEN_H, SCREEN_W, save_png
from .pixelart import Canvas

A = layout.A
GROUND = layout.GROUND_Y // A
CAP_TOP = layout.MUSHROOM_CAP_TOP // A
CAP_X0, CAP_X1 = (x // A for x in layout.MUSHROOM_CAP_X)
CAP_CX = (CAP_X0 + CAP_X1) // 2
CAP_HALF = (CAP_X1 - CAP_X0) // 2
CAP_H = 13


def meadow(day):
    """The meadow at day or at dusk, 256 x 192 art pixels."""
    cv = Canvas(SCREEN_W // A, SCREEN_H // A)
    if day:
        scenery.sky(cv, ["sky", "sky", "ice"], y1=GROUND - 20)
        scenery.disc(cv, 40, 34, 9, "cream", light="ice")
        scenery.hills(cv, 110, [(9, 150), (4, 61)], "stone", rim="ice", seed=3)
        scenery.hills(cv, 124, [(7, 97), (3, 41)], "sea", rim="sky", seed=5)
        scenery.hills(cv, 136, [(5, 71), (2, 23)], "moss", rim="leaf", seed=8)
        palette_ground = dict(grass="leaf", turf="moss", soil="pine", strata="moss")
        trees = ("moss", "pine", "leaf")
    else:
        scenery.sky(cv, ["dusk", "plum", "berry", "coral", "apricot"], y1=GROUND - 24)
        scenery.stars(cv, 60, 50, seed=11)
        scenery.disc(cv, 70, 118, 14, "cream", light="apricot")
        scenery.hills(cv, 112, [(9, 150), (4, 61)], "berry", rim="coral", seed=3)
        scenery.hills(cv, 126, [(7, 97), (3, 41)], "plum", rim="berry", seed=5)
        scenery.hills(cv, 137, [(5, 71), (2, 23)], "dusk", rim="slate", seed=8)
        palette_ground = dict(grass="moss", turf="pine", soil="dusk", strata="ink")
        trees = ("pine", "dusk", "moss")
    for x, h, r, seed in ((22, 16, 7, 1), (60, 11, 5, 2), (150, 14, 6, 3), (186, 10, 5, 4)):
        scenery.tree(cv, x, GROUND - 2, h, r, seed, leaf=trees[0], dark=trees[1], light=trees[2])
    scenery.ground(cv, GROUND, seed=21, **palette_ground)
    for x in (12, 47, 98, 131, 171, 199, 250):
        scenery.flower(cv, x, GROUND, petal="coral" if x % 2 else "apricot")
    if not day:
        # The vrolp waits in the mushroom's shade.
        cv.blit(characters.vrolp(), CAP_X1 - 12, GROUND - 18)
    scenery.mushroom(cv, CAP_CX, CAP_TOP, CAP_HALF, CAP_H, 12, GROUND)
    return cv


def build(out_dir):
    d = os.path.join(out_dir, "mushroom")
    save_png(meadow(day=True).image("RGB"), os.path.join(d, "bg1.png"))
    save_png(meadow(day=False).image("RGB"), os.path.join(d, "bg2.png"))
    save_png(characters.cloud1().image(), os.path.join(d, "cloud1.png"))
    save_png(characters.cloud2().image(), os.path.join(d, "cloud2.png"))
