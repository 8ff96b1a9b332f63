#!/usr/bin/python3
"""The page's picture in the system's media controls (src/driver/web/artwork/SIZExSIZE.png): one frame of the
show from the offline renderer, the hero walking up to the vrolp, cut square around them and scaled to the
sizes that the platforms' controls ask for. Committed: the browser build needs no renderer and no display.

Usage: artwork.py SHOW_RENDER [OUT_DIR]   (on a display; `make web-artwork`)
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.dirname(HERE))
from assets.palette import save_png  # noqa: E402

OUT_DIR = os.path.join(ROOT, "src", "driver", "web", "artwork")
MOMENT = 119.0     # show seconds: the hero before the vrolp on its wall
SQUARE_LEFT = 256  # design pixels: the square's left edge, the whole height of the screen wide
SIZES = (96, 192, 256, 512)


def frame(show_render):
    """The show's frame at MOMENT, reached by a seek, as the offline renderer draws it from data/."""
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([os.path.abspath(show_render), "frames", "--seek", "--at", str(MOMENT), "--out", out],
                       cwd=ROOT, check=True, capture_output=True)
        (name,) = os.listdir(out)
        return Image.open(os.path.join(out, name)).convert("RGB")


def pictures(show_render):
    """{size: picture} for every size."""
    shot = frame(show_render)
    square = shot.crop((SQUARE_LEFT, 0, SQUARE_LEFT + shot.height, shot.height))
    return {size: square.resize((size, size), Image.LANCZOS) for size in SIZES}


def main():
    out_dir = sys.argv[2] if len(sys.argv) > 2 else OUT_DIR
    for size, picture in pictures(sys.argv[1]).items():
        save_png(picture, os.path.join(out_dir, "%dx%d.png" % (size, size)))


if __name__ == "__main__":
    main()
