"""The desktop icon: the vrolp from the show's own art on a round night-sky badge, in the sizes that the
release packages install (tools/release/icons/SIZExSIZE.png) and in those that browsers ask an installable
page for (src/driver/web/icons/SIZExSIZE.png).
"""

import os

from . import characters
from .palette import save_png
from .pixelart import Canvas

ICON_ART = 32  # art pixels a side; each size below is a whole multiple, so the art pixels stay square
SIZES = (64, 256)
PAGE_SIZES = (192, 512)


def badge():
    """The vrolp standing on grass inside a round of night sky with a dark rim."""
    cv = Canvas(ICON_ART, ICON_ART)
    last = ICON_ART - 1
    cv.ellipse(0, 0, last, last, "ink")
    cv.ellipse(1, 1, last - 1, last - 1, "dusk")
    sky = cv.ellipse_mask(2, 2, last - 2, last - 2)
    cv.paint(sky, "plum")
    cv.paint(sky & cv.rect_mask(0, 24, last, 27), "moss")
    cv.blit(characters.vrolp(), 5, 8)
    return cv


def build(out_dir, sizes=SIZES):
    """Writes each of the sizes of the icon under out_dir."""
    art = badge()
    for size in sizes:
        save_png(art.image(factor=size // ICON_ART), os.path.join(out_dir, f"{size}x{size}.png"))
