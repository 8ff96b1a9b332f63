"""The title and end scenes: a night sky over the hills, the words "find", "the", "vrolp" and "end", and the
vrolp's two round eyes ("00") rising from the bottom of the screen at the end.

Every word image is 1024 pixels wide and drawn at x 0 once it has slid in, on its row (y 36, 256 or 356).
"end" lies on the same line as "the" (its image starts on the top row), so the close reads "the end".
"""

import os

import numpy as np

from . import hero, layout, lettering, scenery
from .palette import SCREEN_H, SCREEN_W, save_png
from .pixelart import Canvas, grow

A = layout.A
W = SCREEN_W // A
ROW = {k: v // A for k, v in layout.WORD_ROWS.items()}

# (text, x-height, image rows, left edge, baseline row, colours: face, light, shade)
FIND = ("find", 24, 52, 22, 45, ("cream", "ice", "apricot"))
THE = ("the", 12, 29, 70, 24, ("apricot", "cream", "coral"))
VROLP = ("vrolp", 26, 71, 66, 49, ("vrolp", "ice", "iris"))
# "end" shares the baseline of "the": its image starts on the top row, 55 art rows higher.
END_BASELINE = ROW["middle"] - ROW["top"] + THE[4]
END_X = THE[3] + int(lettering.word_width("the") * THE[1]) + THE[1]  # one x-height of space after "the"
END = ("end", 12, END_BASELINE + 5, END_X, END_BASELINE, ("apricot", "cream", "coral"))


def word_image(spec):
    text, xh, rows, x0, baseline, colours = spec
    return lettering.word(text, xh, W, rows, x0, baseline, colours)


def background():
    """Night over the hills: stars, a moon, and the hero on a hilltop looking up."""
    cv = Canvas(W, SCREEN_H // A)
    scenery.sky(cv, ["ink", "dusk", "dusk", "plum", "berry"], y1=170)
    scenery.stars(cv, 140, 150, seed=5)
    craters = ((4, -3, 2, "apricot"), (-5, 4, 1, "apricot"))
    scenery.disc(cv, 212, 34, 13, "cream", light="ice", craters=craters)
    scenery.hills(cv, 164, [(6, 140), (3, 47)], "plum", rim="berry", seed=9)
    hill = scenery.hills(cv, 176, [(7, 210), (2, 31)], "dusk", rim="slate", seed=12)
    # The hero on the front hill, small against the sky.
    x = 30
    top = int(np.argmax(hill[:, x : x + 12].any(axis=1)))
    cv.blit(hero.frame(1, "right"), x, top - 16 + 1)
    return cv


def vrolp_rising():
    """The end's last word: the vrolp's head rising from the bottom edge, its two eyes the "00"."""
    h = (SCREEN_H - layout.WORD_ROWS["bottom"]) // A
    cv = Canvas(W, h)
    cx = W // 2
    body = cv.ellipse_mask(cx - 92, 22, cx + 91, 22 + 190)
    cv.paint(body, "vrolp")
    ys, xs = np.mgrid[0 : cv.h, 0 : cv.w]
    rim = body & ~(np.roll(body, 5, axis=1) & np.roll(body, -5, axis=1))
    cv.paint(rim, "iris")
    cv.paint(cv.ellipse_mask(cx - 66, 32, cx - 42, 44) & body, "ice")
    # The curl on top.
    cv.rect(cx - 1, 10, cx + 1, 22, "iris")
    cv.rect(cx + 2, 8, cx + 9, 10, "iris")
    cv.rect(cx + 8, 11, cx + 10, 13, "iris")
    cv.paint(grow(cv.alpha_mask(), diagonal=True) & ~cv.alpha_mask(), "ink")
    for ex in (cx - 38, cx + 38):
        r, ey = 24, 62
        cv.ellipse(ex - r, ey - r, ex + r - 1, ey + r - 1, "ink")
        cv.ellipse(ex - r + 3, ey - r + 3, ex + r - 4, ey + r - 4, "cream")
        cv.paint(cv.ellipse_mask(ex - r + 3, ey - r + 3, ex + r - 4, ey + r - 4) & (ys > ey + 12), "ice")
        # Pupils looking up and to the left, towards the words.
        cv.ellipse(ex - 13, ey - 13, ex + 1, ey + 1, "ink")
        cv.rect(ex - 9, ey - 10, ex - 6, ey - 7, "cream")
    smile = cv.ellipse_mask(cx - 14, 80, cx + 13, 98) & ~cv.ellipse_mask(cx - 14, 77, cx + 13, 94) & (ys > 88)
    cv.paint(smile, "ink")
    return cv


def build(out_dir):
    d = os.path.join(out_dir, "title_end")
    save_png(background().image("RGB"), os.path.join(d, "bg.png"))
    for name, spec in (("find", FIND), ("the", THE), ("vrolp", VROLP), ("end", END)):
        save_png(word_image(spec).image(), os.path.join(d, f"{name}.png"))
    save_png(vrolp_rising().image(), os.path.join(d, "00.png"))

