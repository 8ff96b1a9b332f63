"""The tunnel wall: data/tunnel.png.

The tube wraps the picture's width once around itself and runs its height along the walls, scrolling
it towards the viewer, with the picture repeating in both directions; so the picture tiles seamlessly
both ways. It is mipmapped, so its sides are powers of two. The wall is a skin of soft scales with
glowing seams, crossed by two bright rings that stream past as the tube scrolls.
"""

import os

import numpy as np

from assets import palette
from assets.textures.draw import colour, even_light, mix, periodic_noise, smoothstep

SIZE = 512
SEED = 4300
SCALES = 72
# Along the tube the picture's height is stretched over a longer stretch of wall than its width goes
# round it, so the scales are laid out flatter in the picture to look rounder on the wall.
STRETCH = 1.6
# Near the mouth the wall streams past the corners of the screen faster than a tick, so they show a new
# stretch of it in every frame: its darkest and lightest parts stay within this much relative luminance
# of each other, under the step that a viewer sees as a flash, and the scales and rings stand apart by
# colour.
WALL_LIGHT = (0.13, 0.22)
WALL_SATURATION = 1.8  # the colours made richer, as they are no longer told apart by light


def toroidal_cells(size, count, seed):
    """Distances to the nearest and second-nearest of count seeded points, wrapping at every edge."""
    rng = np.random.default_rng(seed)
    pts = rng.random((count, 2)) * size
    ys, xs = np.mgrid[0:size, 0:size] + 0.5
    best = np.full((size, size), np.inf)
    second = np.full((size, size), np.inf)
    owner = np.zeros((size, size), dtype=int)
    for i, (px, py) in enumerate(pts):
        dx = np.abs(xs - px)
        dy = np.abs(ys - py)
        d = np.hypot(np.minimum(dx, size - dx), np.minimum(dy, size - dy) * STRETCH)
        closer = d < best
        second = np.where(closer, best, np.minimum(second, d))
        owner = np.where(closer, i, owner)
        best = np.where(closer, d, best)
    return best, second, owner, rng.random(count)


def wall():
    best, second, owner, tint = toroidal_cells(SIZE, SCALES, SEED)
    seam = second - best  # zero on the border between two scales
    depth = smoothstep(0.0, 40.0, seam)  # each scale bulges away from its seams
    hue = tint[owner]
    cloud = periodic_noise(SIZE, SIZE, 4, 4, SEED + 1, octaves=3)
    base = palette.ramp(["plum", "dusk", "sea", "sky"], np.clip(0.15 + hue * 0.5 + cloud * 0.3, 0, 1))
    rgb = base * (0.45 + 0.55 * depth[..., None])
    rgb += colour("ice") * (smoothstep(0.55, 1.0, depth) * 0.18)[..., None]
    glow = np.exp(-seam / 3.5)
    rgb = rgb * (1 - glow[..., None]) + colour("vrolp") * glow[..., None]
    v = (np.arange(SIZE) + 0.5) / SIZE
    # Two rings round the tube, the pale one warmed towards apricot, as a pale colour at the wall's light
    # would be grey.
    for centre, col in ((0.25, "apricot"), (0.75, mix("cream", "apricot", 0.5))):
        d = np.abs(((v - centre + 0.5) % 1.0) - 0.5) * SIZE
        band = (np.exp(-((d / 6.0) ** 2)) + 0.35 * np.exp(-((d / 22.0) ** 2)))[:, None, None]
        rgb = rgb * (1 - np.clip(band, 0, 1)) + colour(col) * np.clip(band, 0, 1)
    return even_light(rgb, *WALL_LIGHT, saturation=WALL_SATURATION)


def build(out_dir):
    palette.save_png(palette.to_image(wall()), os.path.join(out_dir, "tunnel.png"))
