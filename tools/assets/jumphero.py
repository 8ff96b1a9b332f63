"""The jump-hero scene: a rear sky layer, a front layer of ground and floating islands, the hero, the spawn
light and the two ships.

The front layer is transparent where the sky shows, so the first ship, drawn between the layers, passes
behind the tree crown and the flag. The islands lie under every landing of the hero's climb (see layout).
"""

import os

from . import characters, hero, layout, scenery
from .palette import SCREEN_H, SCREEN_W, save_png
from .pixelart import Canvas

A = layout.A
GROUND = layout.GROUND_Y // A
W, H = SCREEN_W // A, SCREEN_H // A


def back1():
    """The rear layer: morning sky, sun, far mountains and a line of distant hills."""
    cv = Canvas(W, H)
    scenery.backdrop(
        cv,
        ["sea", "sky", "sky", "ice"],
        150,
        (150, 52, 11, "cream", "ice"),
        [
            (122, [(14, 120), (5, 43)], "stone", "ice", 2),
            (134, [(8, 88), (3, 31)], "slate", "stone", 4),
            (141, [(4, 53), (2, 19)], "sea", "sky", 6),
        ],
        clouds=((30, 40), (96, 24), (210, 70)),
    )
    # Anything below the front layer's ground is never seen; fill it plainly.
    cv.rect(0, GROUND, W - 1, H - 1, "pine")
    return cv


def back2():
    """The front layer: the ground, the six islands of the climb, a tree crown and a flag on the perch."""
    cv = Canvas(W, H)
    # A tall tree at the right edge: its crown fills the top right corner, where the first ship enters.
    cv.rect(246, 20, 251, GROUND - 1, "plum")
    cv.rect(246, 20, 246, GROUND - 1, "berry")
    cv.outline("ink")
    crown = Canvas(W, H)
    for x0, y0, x1, y1 in ((226, -10, 262, 22), (214, 4, 244, 30), (238, 14, 262, 40)):
        crown.ellipse(x0, y0, x1, y1, "moss")
    mask = crown.alpha_mask()
    ys = crown.rect_mask(0, 24, W - 1, H - 1)
    crown.paint(mask & ys, "pine")
    for x, y in ((230, 6), (222, 16), (244, 10), (252, 26)):
        crown.rect(x, y, x + 2, y, "leaf")
    crown.outline("ink", diagonal=True)
    cv.blit(crown, 0, 0)
    scenery.ground(cv, GROUND, grass="leaf", turf="moss", soil="pine", strata="moss", seed=31)
    for i, (name, top, x0, x1) in enumerate(layout.PLATFORMS):
        depth = 9 + (x1 - x0) // 12
        scenery.island(cv, x0 // A, (x1 - 1) // A, top // A, depth, seed=40 + i)
    # The perch's flag, beside where the hero stands (hero at x 718..766).
    _, f_top, f_x0, f_x1 = layout.PLATFORMS[-1]
    px, top = (f_x1 // A) - 4, f_top // A
    cv.rect(px, top - 22, px, top - 1, "stone")
    cv.polygon([(px + 1, top - 22), (px + 9, top - 19), (px + 1, top - 16)], "coral")
    cv.dot(px, top - 23, "cream")
    for x in (10, 60, 120, 200):
        scenery.flower(cv, x, GROUND, petal="apricot" if x % 20 else "coral")
    return cv


def build(out_dir):
    d = os.path.join(out_dir, "jumphero")
    save_png(back1().image("RGB"), os.path.join(d, "back1.png"))
    save_png(back2().image(), os.path.join(d, "back2.png"))
    save_png(characters.ship1().image(), os.path.join(d, "ship1.png"))
    save_png(characters.ship2().image(), os.path.join(d, "ship2.png"))
    for n in (1, 2, 3):
        for facing in ("left", "right"):
            save_png(hero.frame(n, facing).image(), os.path.join(d, f"hero_{facing}{n}.png"))
    for n in (1, 2, 3, 4):
        save_png(characters.spawn_frame(n).image(), os.path.join(d, f"spawn{n}.png"))
