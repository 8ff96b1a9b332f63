"""Drawing on a grid of art pixels: a small RGBA canvas with crisp (never anti-aliased) shapes.

Everything here works in art pixels; `Canvas.image` blows the result up by palette.ART_PIXEL at the end.
"""

import numpy as np
from PIL import Image, ImageDraw

from . import palette

# 4x4 ordered-dither thresholds in (0, 1), for hard-edged gradients between two house colours.
BAYER4 = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) + 0.5) / 16.0


def colour(c):
    """A house colour name, an (r, g, b) or an (r, g, b, a) as RGBA bytes."""
    if isinstance(c, str):
        return palette.rgba(c)
    return tuple(c) + ((255,) if len(c) == 3 else ())


class Canvas:
    """An RGBA picture of w x h art pixels, transparent until drawn on."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = np.zeros((h, w, 4), dtype=np.uint8)
        if fill is not None:
            self.px[:] = colour(fill)

    # --- masks -------------------------------------------------------------------------------------------
    def _mask(self, draw_fn):
        m = Image.new("1", (self.w, self.h), 0)
        draw_fn(ImageDraw.Draw(m))
        return np.array(m, dtype=bool)

    def ellipse_mask(self, x0, y0, x1, y1):
        return self._mask(lambda d: d.ellipse((x0, y0, x1, y1), fill=1))

    def polygon_mask(self, points):
        return self._mask(lambda d: d.polygon([tuple(p) for p in points], fill=1))

    def rect_mask(self, x0, y0, x1, y1):
        m = np.zeros((self.h, self.w), dtype=bool)
        m[max(y0, 0) : max(y1 + 1, 0), max(x0, 0) : max(x1 + 1, 0)] = True
        return m

    def alpha_mask(self):
        return self.px[..., 3] > 0

    # --- painting ----------------------------------------------------------------------------------------
    def paint(self, mask, c):
        self.px[mask] = colour(c)

    def rect(self, x0, y0, x1, y1, c):
        self.paint(self.rect_mask(x0, y0, x1, y1), c)

    def ellipse(self, x0, y0, x1, y1, c):
        self.paint(self.ellipse_mask(x0, y0, x1, y1), c)

    def polygon(self, points, c):
        self.paint(self.polygon_mask(points), c)

    def line(self, x0, y0, x1, y1, c, width=1):
        self.paint(self._mask(lambda d: d.line((x0, y0, x1, y1), fill=1, width=width)), c)

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y, x] = colour(c)

    def dither(self, mask, c0, c1, t):
        """Paints mask with c0 where t (per pixel, 0..1) is below the dither threshold and c1 elsewhere."""
        t = np.broadcast_to(np.asarray(t, dtype=np.float64), mask.shape)
        ys, xs = np.mgrid[0 : self.h, 0 : self.w]
        pick = t > BAYER4[ys % 4, xs % 4]
        self.paint(mask & ~pick, c0)
        self.paint(mask & pick, c1)

    def vertical_bands(self, y0, y1, names, mask=None):
        """Fills rows y0..y1 with a dithered gradient through the listed colours, top to bottom."""
        region = self.rect_mask(0, y0, self.w - 1, y1)
        if mask is not None:
            region &= mask
        ys = np.arange(self.h, dtype=np.float64)[:, None] * np.ones((1, self.w))
        pos = np.clip((ys - y0) / max(y1 - y0, 1), 0, 1) * (len(names) - 1)
        for i in range(len(names) - 1):
            part = region & (pos >= i) & (pos <= i + 1)
            self.dither(part, names[i], names[i + 1], pos - i)

    def blit(self, other, x, y, flip=False):
        """Draws another canvas (or RGBA array) with its top-left at (x, y), skipping transparent pixels."""
        src = other.px if isinstance(other, Canvas) else other
        if flip:
            src = src[:, ::-1]
        h, w = src.shape[:2]
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.w), min(y + h, self.h)
        if x0 >= x1 or y0 >= y1:
            return
        part = src[y0 - y : y1 - y, x0 - x : x1 - x]
        solid = part[..., 3] > 0
        self.px[y0:y1, x0:x1][solid] = part[solid]

    def outline(self, c, diagonal=False):
        """Rings everything drawn so far with one art pixel of colour c."""
        a = self.alpha_mask()
        grown = grow(a, diagonal)
        self.paint(grown & ~a, c)

    def shade_edges(self, mask, top_c=None, bottom_c=None, depth=1):
        """Lights the top rows and darkens the bottom rows of a shape, for a simple lit-from-above look."""
        above = np.zeros_like(mask)
        below = np.zeros_like(mask)
        for k in range(1, depth + 1):
            above[k:] |= ~mask[:-k]
            above[:k] = True
            below[:-k] |= ~mask[k:]
            below[-k:] = True
        if top_c is not None:
            self.paint(mask & above, top_c)
        if bottom_c is not None:
            self.paint(mask & below & ~above, bottom_c)

    # --- output ------------------------------------------------------------------------------------------
    def image(self, mode="RGBA", factor=palette.ART_PIXEL):
        img = Image.fromarray(self.px, "RGBA")
        if mode == "RGB":
            if (self.px[..., 3] < 255).any():
                raise ValueError("an opaque picture has undrawn pixels")
            img = img.convert("RGB")
        return palette.upscale(img, factor)


def grow(mask, diagonal=False):
    """The mask grown by one pixel in the four (or eight) directions."""
    g = mask.copy()
    g[1:] |= mask[:-1]
    g[:-1] |= mask[1:]
    g[:, 1:] |= mask[:, :-1]
    g[:, :-1] |= mask[:, 1:]
    if diagonal:
        g[1:, 1:] |= mask[:-1, :-1]
        g[1:, :-1] |= mask[:-1, 1:]
        g[:-1, 1:] |= mask[1:, :-1]
        g[:-1, :-1] |= mask[1:, 1:]
    return g


def bleed_edges(img, steps=2):
    """Gives fully transparent pixels the colour of their opaque neighbours, keeping them transparent.

    Textures drawn with linear filtering mix in the colour of the transparent pixels next to a sprite's edge;
    without this those are black and leave a dark fringe.
    """
    px = np.array(img)
    solid = px[..., 3] > 0
    for _ in range(steps):
        for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            src = np.roll(np.roll(px, dy, axis=0), dx, axis=1)
            src_solid = np.roll(np.roll(solid, dy, axis=0), dx, axis=1)
            take = ~solid & src_solid
            px[take, :3] = src[take, :3]
            solid = solid | take
    px[..., 3] = np.array(img)[..., 3]
    return Image.fromarray(px, "RGBA")


def from_rows(rows, key):
    """A canvas from rows of characters; key maps each character to a colour, '.' is transparent."""
    h, w = len(rows), max(len(r) for r in rows)
    cv = Canvas(w, h)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != "." and ch != " ":
                cv.px[y, x] = colour(key[ch])
    return cv

