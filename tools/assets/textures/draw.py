"""A small anti-aliased painter for the smooth pictures: signed distances, soft fills, seeded noise.

Coordinates are isotropic picture units: the origin at the picture's centre, x to the right, y down, and
one unit is half the picture's height (so y runs from -1 to 1 and x from -w/h to w/h).
"""

import numpy as np

from assets import palette


def colour(c):
    """A house colour name or an (r, g, b) triple as a float array."""
    return palette.as_array(c) if isinstance(c, str) else np.asarray(c, dtype=np.float64)


def mix(a, b, t):
    return colour(a) * (1.0 - t) + colour(b) * t


def relative_luminance(rgb):
    """Relative luminance (0 black to 1 white) of float sRGB levels 0..255, with the linear channels."""
    s = np.asarray(rgb, dtype=np.float64) / 255.0
    linear = np.where(s <= 0.03928, s / 12.92, ((s + 0.055) / 1.055) ** 2.4)
    return linear @ np.array([0.2126, 0.7152, 0.0722]), linear


def even_light(rgb, low, high, saturation=1.0, source=None):
    """The picture's relative luminance squeezed into low..high, in the same order, every colour keeping
    its hue and its saturation times `saturation`: light and dark parts told apart by colour more than
    by light. source: the luminance range that maps onto low..high (default the picture's own), so that
    pictures squeezed alike keep matching colours where they meet."""
    y, linear = relative_luminance(rgb)
    y_min, y_max = source or (y.min(), y.max())
    target = low + (high - low) * (y - y_min) / (y_max - y_min)
    linear = linear * (target / np.maximum(y, 1e-6))[..., None]
    # Away from its grey by the same factor in every channel, which leaves the luminance where it is.
    linear = np.clip(target[..., None] + (linear - target[..., None]) * saturation, 0.0, 1.0)
    s = np.where(linear <= 0.03928 / 12.92, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)
    return s * 255.0


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


class Area:
    """A region of a picture: its pixels' coordinates in picture units and their colours (a live view).

    Colours are kept premultiplied by the coverage in alpha; alpha is None on an opaque picture.
    """

    def __init__(self, x, y, rgb, px, alpha=None):
        self.x, self.y, self.rgb, self.px, self.alpha = x, y, rgb, px, alpha

    def coverage(self, d, soft=0.0):
        """Pixel coverage of the inside (d < 0) of a signed distance, with an optional soft edge width."""
        width = max(self.px, soft)
        return np.clip(0.5 - d / width, 0.0, 1.0)

    def paint(self, col, amount):
        """Lays a colour (name, triple or per-pixel array) over the region by amount in [0, 1]."""
        a = np.asarray(amount, dtype=np.float64)[..., None]
        c = col if isinstance(col, np.ndarray) and col.ndim == 3 else colour(col)
        self.rgb[...] = self.rgb * (1.0 - a) + c * a
        if self.alpha is not None:
            self.alpha[...] = self.alpha * (1.0 - a[..., 0]) + a[..., 0]

    def fill(self, d, col, alpha=1.0, soft=0.0):
        self.paint(col, self.coverage(d, soft) * alpha)

    def glow(self, d, col, width, alpha=1.0):
        """A soft halo that fades out over width outside the shape of distance d."""
        self.paint(col, (1.0 - smoothstep(0.0, width, np.maximum(d, 0.0))) * alpha)

    def local(self, cx, cy, angle=0.0):
        """Coordinates relative to (cx, cy), turned by -angle (radians), so shapes can be turned."""
        dx, dy = self.x - cx, self.y - cy
        c, s = np.cos(angle), np.sin(angle)
        return c * dx + s * dy, -s * dx + c * dy


class Canvas(Area):
    """A float RGB picture with its pixel grid in picture units: opaque and filled with background, or,
    when transparent, clear with background as the colour its clear pixels keep (so that filtering at
    a sprite's edge blends towards that colour rather than black)."""

    def __init__(self, w, h, background="ink", transparent=False):
        self.w, self.h = w, h
        px = 2.0 / h  # one pixel in picture units
        xs = (np.arange(w) + 0.5 - w / 2) * px
        ys = (np.arange(h) + 0.5 - h / 2) * px
        x, y = np.meshgrid(xs, ys)
        self.background = colour(background)
        rgb = np.zeros((h, w, 3))
        alpha = np.zeros((h, w)) if transparent else None
        if not transparent:
            rgb[:] = self.background
        super().__init__(x, y, rgb, px, alpha)
        self.step_x = self.step_y = px  # picture units per pixel column and row

    def bounds(self, x0, y0, x1, y1):
        """The rows and columns of the pixels within the box from (x0, y0) to (x1, y1)."""
        c0 = max(int(x0 / self.step_x + self.w / 2) - 1, 0)
        c1 = min(int(x1 / self.step_x + self.w / 2) + 2, self.w)
        r0 = max(int(y0 / self.step_y + self.h / 2) - 1, 0)
        r1 = min(int(y1 / self.step_y + self.h / 2) + 2, self.h)
        return slice(r0, max(r0, r1)), slice(c0, max(c0, c1))

    def window(self, cx, cy, r):
        """The square region within r of (cx, cy), for drawing small shapes cheaply."""
        s = self.bounds(cx - r, cy - r, cx + r, cy + r)
        return Area(self.x[s], self.y[s], self.rgb[s], self.px, None if self.alpha is None else self.alpha[s])

    def to_rgb8(self):
        return np.clip(np.rint(self.rgb), 0, 255).astype(np.uint8)

    def to_rgba8(self):
        """Straight (not premultiplied) RGBA bytes; clear pixels take the background colour."""
        a = self.alpha[..., None]
        straight = np.where(a > 0, self.rgb / np.maximum(a, 1e-9), self.background)
        out = np.concatenate([straight, a * 255.0], axis=-1)
        return np.clip(np.rint(out), 0, 255).astype(np.uint8)


# Signed distances (negative inside), all in picture units.

FAR = 1e6  # the distance of pixels that a shape does not reach


def circle(cv, cx, cy, r):
    return np.hypot(cv.x - cx, cv.y - cy) - r


def ellipse(cv, cx, cy, rx, ry, angle=0.0):
    lx, ly = cv.local(cx, cy, angle)
    return (np.hypot(lx / rx, ly / ry) - 1.0) * min(rx, ry)


def box(cv, cx, cy, hw, hh, radius=0.0, angle=0.0):
    lx, ly = cv.local(cx, cy, angle)
    qx = np.abs(lx) - hw + radius
    qy = np.abs(ly) - hh + radius
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    return outside + np.minimum(np.maximum(qx, qy), 0) - radius


def segment(cv, ax, ay, bx, by, width):
    """A stroke of the given width from (ax, ay) to (bx, by) with round caps."""
    pax, pay = cv.x - ax, cv.y - ay
    bax, bay = bx - ax, by - ay
    h = np.clip((pax * bax + pay * bay) / max(bax * bax + bay * bay, 1e-12), 0.0, 1.0)
    return np.hypot(pax - bax * h, pay - bay * h) - width / 2


def polyline(cv, points, width, reach=0.3):
    """A stroke through the points. On a whole canvas only the pixels within reach of the stroke are
    measured; farther ones read as far away, which is exact for any glow or soft edge up to reach."""
    d = np.full(cv.x.shape, FAR)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    m = width / 2 + reach
    s = cv.bounds(min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m) if isinstance(cv, Canvas) else (slice(None), slice(None))
    near = Area(cv.x[s], cv.y[s], None, cv.px)
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        d[s] = np.minimum(d[s], segment(near, ax, ay, bx, by, width))
    return d


def ring(cv, cx, cy, r, width):
    return np.abs(np.hypot(cv.x - cx, cv.y - cy) - r) - width / 2


def union(*ds):
    return np.minimum.reduce(ds)


# Seeded noise that repeats with the picture, so tiling textures stay seamless.


def periodic_noise(w, h, cells_x, cells_y, seed, octaves=1, gain=0.5):
    """Smooth value noise on a w x h grid in [0, 1], periodic over the grid in both directions."""
    rng = np.random.default_rng(seed)
    total = np.zeros((h, w))
    norm = 0.0
    amp = 1.0
    for o in range(octaves):
        nx, ny = cells_x << o, cells_y << o
        grid = rng.random((ny, nx))
        fx = np.arange(w) * nx / w
        fy = np.arange(h) * ny / h
        ix, iy = fx.astype(int), fy.astype(int)
        tx, ty = fx - ix, fy - iy
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        x0, x1 = ix % nx, (ix + 1) % nx
        y0, y1 = iy % ny, (iy + 1) % ny
        top = grid[y0][:, x0] * (1 - tx) + grid[y0][:, x1] * tx
        bottom = grid[y1][:, x0] * (1 - tx) + grid[y1][:, x1] * tx
        total += amp * (top * (1 - ty[:, None]) + bottom * ty[:, None])
        norm += amp
        amp *= gain
    return total / norm


def polygon(cv, points):
    """Signed distance to a closed polygon given by its corners."""
    pts = np.asarray(points, dtype=np.float64)
    d = np.full(cv.x.shape, np.inf)
    sign = np.ones(cv.x.shape)
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[i - 1]
        ex, ey = bx - ax, by - ay
        wx, wy = cv.x - ax, cv.y - ay
        h = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0)
        d = np.minimum(d, np.hypot(wx - ex * h, wy - ey * h))
        # Crossing count for inside/outside (even-odd).
        c1 = cv.y >= ay
        c2 = cv.y < by
        c3 = ex * wy > ey * wx
        flip = (c1 & c2 & c3) | (~c1 & ~c2 & ~c3)
        sign = np.where(flip, -sign, sign)
    return sign * d
