"""The show's house style: one palette, one art-pixel size, and deterministic PNG writing.

Every generator module draws with these colours. Sprite scenes draw on a grid of art pixels that are
ART_PIXEL screen pixels square; the 3D textures blend smoothly between the same colours.
"""

import os

import numpy as np
from PIL import Image

# Screen pixels per art pixel in every pixel-art picture.
ART_PIXEL = 4

# Screen size of the show's design space; backgrounds are this size.
SCREEN_W = 1024
SCREEN_H = 768

HOUSE = {
    "ink": "#1b1a2e",
    "dusk": "#2c3556",
    "slate": "#545a78",
    "stone": "#8a8fa8",
    "ice": "#d2f1f4",
    "cream": "#fbeec1",
    "apricot": "#f5b971",
    "coral": "#e26d5c",
    "berry": "#9c3d5a",
    "plum": "#4a2c4f",
    "pine": "#1f5a4c",
    "moss": "#3f8f4a",
    "leaf": "#8fcf5f",
    "sea": "#2f7f9a",
    "sky": "#6cc3e0",
    "vrolp": "#a98bf0",
    "iris": "#6d55b8",
}


def rgb(name):
    """The (r, g, b) bytes of a house colour."""
    h = HOUSE[name].lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def rgba(name, alpha=255):
    return rgb(name) + (alpha,)


def as_array(name):
    """A house colour as a float array, for smooth blends."""
    return np.array(rgb(name), dtype=np.float64)


def ramp(names, t):
    """Blends smoothly along the listed house colours; t in [0, 1] (scalar or array) picks the spot.

    Returns float RGB of shape t.shape + (3,). The 3D textures use this for their gradients.
    """
    stops = np.array([rgb(n) for n in names], dtype=np.float64)
    t = np.clip(np.asarray(t, dtype=np.float64), 0.0, 1.0) * (len(stops) - 1)
    i = np.minimum(np.floor(t).astype(int), len(stops) - 2)
    f = (t - i)[..., None]
    return stops[i] * (1.0 - f) + stops[i + 1] * f


def to_image(pixels, mode=None):
    """Rounds a float or integer array of shape (h, w, 3|4) to an 8-bit RGB or RGBA image."""
    arr = np.clip(np.rint(np.asarray(pixels, dtype=np.float64)), 0, 255).astype(np.uint8)
    return Image.fromarray(arr, mode or ("RGBA" if arr.shape[2] == 4 else "RGB"))


def upscale(img, factor=ART_PIXEL):
    """Blows art pixels up to screen pixels with hard edges."""
    return img.resize((img.width * factor, img.height * factor), Image.NEAREST)


def save_png(img, path):
    """Writes an 8-bit RGB or RGBA PNG with the same bytes on every run (no time or text chunks)."""
    if img.mode not in ("RGB", "RGBA"):
        raise ValueError(f"{path}: pictures are RGB or RGBA, not {img.mode}")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    img.save(path, format="PNG", optimize=True)
