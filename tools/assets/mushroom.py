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


# The meadow's two times of day: backdrop, ground colours and tree colours (leaf, dark, light).
DAY = dict(
    backdrop=(
        ["sky", "sky", "ice"],
        GROUND - 20,
        (40, 34, 9, "cream", "ice"),
        [
            (110, [(9, 150), (4, 61)], "stone", "ice", 3),
            (124, [(7, 97), (3, 41)], "sea", "sky", 5),
            (136, [(5, 71), (2, 23)], "moss", "leaf", 8),
        ],
    ),
    stars=None,
    ground=dict(grass="leaf", turf="moss", soil="pine", strata="moss"),
    trees=("moss", "pine", "leaf"),
)
DUSK = dict(
    backdrop=(
        ["dusk", "plum", "berry", "coral", "apricot"],
        GROUND - 24,
        (70, 118, 14, "cream", "apricot"),
        [
            (112, [(9, 150), (4, 61)], "berry", "coral", 3),
            (126, [(7, 97), (3, 41)], "plum", "berry", 5),
            (137, [(5, 71), (2, 23)], "dusk", "slate", 8),
        ],
    ),
    stars=(60, 50, 11),
    ground=dict(grass="moss", turf="pine", soil="dusk", strata="ink"),
    trees=("pine", "dusk", "moss"),
)


def meadow(day):
    """The meadow at day or at dusk, 256 x 192 art pixels."""
    cv = Canvas(SCREEN_W // A, SCREEN_H // A)
    theme = DAY if day else DUSK
    scenery.backdrop(cv, *theme["backdrop"], night_stars=theme["stars"])
    trees = theme["trees"]
    palette_ground = theme["ground"]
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
