"""The metaballs scene's pictures: data/metavrolp/bg.png, metaball.png, door_left.png, door_right.png.

- The background is stretched over a fixed 3 x 2.2 rectangle 2.5 units in front of the eye, of which
  the screen shows the middle 2.76 x 2.07. It is mipmapped, so it is square (1024 x 1024) and painted
  in the rectangle's own units: circles are round on the screen, not in the file.
- The metaball texture is a sphere environment map, read through the surface normals in eye space:
  the middle of the disc faces the viewer and its rim lies behind the blob. The surface's normals
  point inward along the line of sight (they are differences of the field taken with z falling), so
  the map is read turned half a turn: what the viewer sees at the blob's upper left comes from the
  disc's upper right in the file.
- The doors hang 1.65 in front of the eye, both centred on the screen when closed; each loads to a
  2 x 1.5 quad from its 1024 x 768 picture, of which the screen shows the middle 1.82 x 1.37. Each is
  opaque on its own half only, and the left one reaches a few pixels past the middle under the right
  one (drawn after it), so no crack shows while they are closed.
"""

import math
import os

import numpy as np

from assets import palette
from assets.textures.draw import Canvas, circle, ellipse, mix, periodic_noise, polyline, segment, smoothstep

SEED = 4200
BG_SIZE = 1024
BG_HALF_W, BG_HALF_H = 1.5, 1.1  # the rectangle the scene stretches the background over
MAP_SIZE = 256
DOOR_W, DOOR_H = palette.SCREEN_W, palette.SCREEN_H
DOOR_OVERLAP = 4  # pixels the left door reaches past the middle, under the right one


def rectangle_canvas(size, half_w, half_h, background):
    """A square picture whose pixel grid is in the units of the rectangle it will be stretched over."""
    cv = Canvas(size, size, background)
    xs = ((np.arange(size) + 0.5) / size * 2 - 1) * half_w
    ys = ((np.arange(size) + 0.5) / size * 2 - 1) * half_h
    cv.x, cv.y = np.meshgrid(xs, ys)
    cv.step_x, cv.step_y = 2 * half_w / size, 2 * half_h / size
    cv.px = max(cv.step_x, cv.step_y)  # the coarser of the two, for edge smoothing
    return cv


def background():
    """The vrolp's den: a glowing round niche in a dusky wall, vines at the corners, fireflies."""
    cv = rectangle_canvas(BG_SIZE, BG_HALF_W, BG_HALF_H, "dusk")
    rr = np.hypot(cv.x, cv.y)
    stone = periodic_noise(BG_SIZE, BG_SIZE, 8, 8, SEED, octaves=3)
    cv.paint("plum", smoothstep(0.3, 0.8, stone) * 0.5)
    cv.paint("ink", smoothstep(0.9, 1.9, rr) * 0.6)
    for k, r in enumerate((1.05, 0.92, 0.8)):
        cv.fill(np.abs(rr - r) - 0.012, ["vrolp", "sky", "vrolp"][k], 0.35 + 0.15 * k, soft=0.02)
    niche = rr - 0.72
    cv.glow(niche, "vrolp", 0.2, 0.4)
    cv.fill(niche, palette.ramp(["berry", "plum", "dusk"], smoothstep(0.0, 0.72, rr)))
    cv.paint("apricot", cv.coverage(niche) * smoothstep(0.7, 0.0, rr) * 0.35)
    rng = np.random.default_rng(SEED + 1)
    for cx, cy in ((-1.5, -1.1), (1.5, -1.1), (-1.5, 1.1), (1.5, 1.1)):  # vines creeping in from corners
        for _ in range(5):
            ang = math.atan2(-cy, -cx) + rng.uniform(-0.5, 0.5)
            length = rng.uniform(0.4, 0.8)
            pts = [(cx + math.cos(ang) * length * t + 0.06 * math.sin(t * 9), cy + math.sin(ang) * length * t)
                   for t in np.linspace(0, 1, 12)]
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                a = cv.window((ax + bx) / 2, (ay + by) / 2, 0.1)
                a.fill(segment(a, ax, ay, bx, by, 0.025), "moss")
            for t in range(2, 12, 2):
                lx, ly = pts[t]
                a = cv.window(lx, ly, 0.08)
                a.fill(ellipse(a, lx, ly, 0.06, 0.03, ang + (1 if t % 4 else -1)), mix("moss", "leaf", 0.6))
    for _ in range(40):  # fireflies
        fx, fy = rng.uniform(-1.4, 1.4), rng.uniform(-1.0, 1.0)
        if math.hypot(fx, fy) < 0.8:
            continue
        a = cv.window(fx, fy, 0.06)
        a.glow(circle(a, fx, fy, 0.006), "apricot", 0.04, 0.6)
        a.fill(circle(a, fx, fy, 0.006), "cream")
    return cv


def metaball_map():
    """The sphere map that makes the blob a glossy violet jelly, lit from the upper left."""
    cv = Canvas(MAP_SIZE, MAP_SIZE, "plum")
    # Disc coordinates as the viewer reads them: (0, 0) faces the eye, radius 1 is the silhouette,
    # y up. The file holds the disc turned half a turn (see the module's notes).
    dx, dy = -cv.x, -cv.y
    r = np.hypot(dx, dy)
    # Shaded as a ball lit from the upper left and in front, so the blob has volume.
    nz = np.sqrt(np.clip(1 - r * r, 0, 1))
    lit = np.clip((-0.5 * dx + 0.5 * dy + 0.7 * nz) / math.sqrt(0.99), 0, 1)
    cv.paint(palette.ramp(["plum", "vrolp"], 0.15 + lit * 1.3), 1.0)
    cv.paint("ice", smoothstep(0.75, 1.0, lit) * 0.3)
    cv.paint("berry", smoothstep(0.6, 0.95, r) * 0.35)
    cv.paint("sky", smoothstep(0.86, 0.99, r) * 0.55)  # light wrapping round the rim
    key = np.hypot(dx + 0.45, dy - 0.45)
    cv.paint("ice", (1 - smoothstep(0.0, 0.28, key)) * 0.85)
    cv.paint("cream", (1 - smoothstep(0.0, 0.09, np.hypot(dx + 0.38, dy - 0.52))) * 0.9)
    fill = np.hypot(dx - 0.5, dy + 0.5)  # a softer second light from the lower right
    cv.paint("sky", (1 - smoothstep(0.0, 0.3, fill)) * 0.35)
    return cv


def door(right):
    """One sliding door: wooden boards, bands and studs, with its half of the vrolp emblem."""
    cv = Canvas(DOOR_W, DOOR_H, "plum", transparent=True)
    unit = cv.px
    seam_x = DOOR_OVERLAP * unit * (-1 if right else 1)
    inside = (cv.x > seam_x) if right else (cv.x < seam_x)
    board = np.floor((cv.x + 2) / 0.22)
    grain = periodic_noise(DOOR_W, DOOR_H, 64, 4, SEED + (7 if right else 3), octaves=2)
    wood = palette.ramp(["plum", "berry", "coral"], np.clip(0.3 + grain * 0.5 + (board % 3) * 0.06, 0, 1))
    edge = np.abs(((cv.x + 2) / 0.22) % 1 - 0.5) * 0.22  # distance to the nearest board's middle
    wood = wood * (1 - smoothstep(0.09, 0.11, edge)[..., None] * 0.45)
    panel = np.ones(cv.x.shape)
    cv.paint(wood, panel * inside)
    for by in (-0.7, 0.7):  # iron bands with studs
        band = np.abs(cv.y - by) - 0.05
        cv.paint(mix("slate", "stone", 0.3), cv.coverage(band) * inside)
        for k in range(12):
            sx = (0.1 + k * 0.12) * (1 if right else -1)
            a = cv.window(sx, by, 0.03)
            a.fill(circle(a, sx, by, 0.018), "stone")
            a.fill(circle(a, sx - 0.005, by - 0.005, 0.008), "ice", 0.8)
    # The vrolp emblem, split down the seam: a violet blob with one eye, its halves on the two doors.
    emblem = ellipse(cv, 0, 0.02, 0.42, 0.36)
    cv.paint("cream", cv.coverage(emblem - 0.03) * inside)
    cv.paint("vrolp", cv.coverage(emblem) * inside)
    cv.paint("ice", cv.coverage(circle(cv, 0, -0.05, 0.11)) * inside)
    cv.paint("ink", cv.coverage(circle(cv, 0, -0.05, 0.05)) * inside)
    smile = [(0.2 * math.cos(a), 0.02 + 0.2 * math.sin(a)) for a in np.linspace(0.5, math.pi - 0.5, 16)]
    cv.paint("plum", cv.coverage(polyline(cv, smile, 0.03)) * inside)
    pull_x = 0.7 if right else -0.7  # a round pull set into each door
    cv.paint("apricot", cv.coverage(circle(cv, pull_x, 0, 0.07)) * inside)
    cv.paint(mix("plum", "ink", 0.5), cv.coverage(circle(cv, pull_x, 0, 0.045)) * inside)
    # Darken the door towards its meeting edge, where the boards lie in the other's shadow.
    shade = smoothstep(0.03, 0.0, np.abs(cv.x - seam_x))
    cv.paint("ink", shade * 0.5 * inside)
    return cv


def build(out_dir):
    d = os.path.join(out_dir, "metavrolp")
    palette.save_png(palette.to_image(background().to_rgb8()), os.path.join(d, "bg.png"))
    palette.save_png(palette.to_image(metaball_map().to_rgb8()), os.path.join(d, "metaball.png"))
    palette.save_png(palette.to_image(door(False).to_rgba8()), os.path.join(d, "door_left.png"))
    palette.save_png(palette.to_image(door(True).to_rgba8()), os.path.join(d, "door_right.png"))
