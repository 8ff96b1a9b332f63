"""The ten pictures of the endless zoom: data/zoom/map0.png to map9.png.

The dive: an old map (0) marks an island (1); in the island's forest lies a clearing (2) with a pond (3);
on the pond floats a lily (4) holding a dew drop (5); in the drop sits the vrolp (6), whose eye (7)
holds the night sky (8) with a planet (9), and on the planet's sea lies the island again (1).
Each picture's centre keeps the colours that its successor has at its rim, and the successor itself is
painted there at the size at which the zoom shows it (zoom_layout), so the pictures run into each other.
"""

import math
import os

import numpy as np
from PIL import Image

from assets import palette
from assets.textures import zoom_layout
from assets.textures.draw import (
    Canvas,
    circle,
    colour,
    ellipse,
    even_light,
    mix,
    periodic_noise,
    polyline,
    ring,
    segment,
    smoothstep,
)

W, H = palette.SCREEN_W, palette.SCREEN_H
SEED = 7000
POND_WATER = tuple(mix("dusk", "sea", 0.45))
EYE_IRIS = 0.95  # the iris's radius in the eye picture
PLANET = 0.82  # the planet's radius in its picture
AIR, AIR_GLOW = 0.12, 0.7  # the width and strength of the planet's glowing air
SPACE = tuple(mix("ink", "plum", 0.25))  # the sky round the planet
VROLP_GLOW = tuple(mix("vrolp", "sky", 0.4))  # the light round the vrolp in the drop
# The zoom streams every picture's detail outward across the screen, faster than a tick at the edges, so
# each spot shows new detail in every frame: all ten pictures map relative luminance 0..1 alike into this
# narrow range, their parts told apart by richer colour more than by light, so that the stream does not
# flash; mapped alike, the colours still agree where one picture runs into the next.
PICTURE_LIGHT = (0.09, 0.33)
PICTURE_SATURATION = 1.3


def successor_size(i, extent):
    """How big a length of extent picture units in picture i's successor looks inside picture i."""
    return extent / zoom_layout.embed_factors()[i]


def angle_of(cv):
    return np.arctan2(cv.y, cv.x)


def wobbly_radius(theta, base, waves):
    """A radius that wanders with the angle: waves is a list of (amount, frequency, phase)."""
    r = np.ones_like(theta)
    for amount, freq, phase in waves:
        r = r + amount * np.sin(freq * theta + phase)
    return base * r


def tree(cv, cx, cy, r):
    """A round treetop seen from above, lit from the upper left."""
    a = cv.window(cx + r * 0.15, cy + r * 0.15, r * 1.4)
    a.glow(circle(a, cx + r * 0.18, cy + r * 0.22, r), "ink", r * 0.35, 0.35)
    body = circle(a, cx, cy, r)
    light = smoothstep(r * 1.2, 0.0, np.hypot(a.x - cx + r * 0.4, a.y - cy + r * 0.4))
    a.fill(body, mix("pine", "moss", 0.3)[None, None, :] * (1 - light[..., None]) + colour("leaf") * light[..., None])


def sparkle(cv, cx, cy, r, col="cream"):
    """A small four-pointed star with a soft glow."""
    a = cv.window(cx, cy, r * 2.5)
    d = np.hypot(a.x - cx, a.y - cy)
    a.glow(d - r * 0.15, col, r * 1.5, 0.35)
    arm = np.minimum(np.abs(a.x - cx) * 6 + np.abs(a.y - cy), np.abs(a.y - cy) * 6 + np.abs(a.x - cx))
    a.fill(arm - r, col)


# The pictures, each painted on an opaque canvas; the successor and the fading edge come later.


def paint_map():
    """0: a parchment map of islands, a dotted trail and a ring round the marked island."""
    cv = Canvas(W, H, "cream")
    stains = periodic_noise(W, H, 6, 5, SEED, octaves=3)
    cv.paint("apricot", smoothstep(0.45, 0.8, stains) * 0.45)
    rim = np.maximum(np.abs(cv.x) / 1.3333, np.abs(cv.y))
    cv.paint("apricot", smoothstep(0.7, 1.0, rim) * 0.6)
    coast = [
        (-0.95, -0.55, 0.42, [(0.12, 3, 0.4), (0.07, 7, 1.0)]),
        (0.85, 0.5, 0.5, [(0.1, 4, 2.0), (0.06, 9, 0.3)]),
        (0.75, -0.6, 0.25, [(0.15, 3, 1.1), (0.05, 8, 0.6)]),
        (-0.7, 0.6, 0.3, [(0.12, 5, 0.9)]),
    ]
    sea = np.hypot(cv.x, cv.y)  # the sea is washed in blue, darkest around the marked spot
    cv.paint("sky", 0.2 + 0.25 * smoothstep(0.5, 0.0, sea))
    for cx, cy, base, waves in coast:
        d = np.hypot(cv.x - cx, cv.y - cy) - wobbly_radius(np.arctan2(cv.y - cy, cv.x - cx), base, waves)
        cv.glow(d, "sea", 0.05, 0.35)
        cv.fill(d, "cream")
        cv.paint("leaf", cv.coverage(d + 0.04, 0.02) * 0.35)
        cv.fill(np.abs(d) - 0.004, "slate")
        for k in range(6):  # a few hills drawn as little peaks
            hx = cx + math.cos(k * 2.1 + base) * base * 0.45
            hy = cy + math.sin(k * 2.1 + base) * base * 0.4
            cv.fill(polyline(cv, [(hx - 0.04, hy + 0.02), (hx, hy - 0.04), (hx + 0.04, hy + 0.02)], 0.008), "slate")
    # The marked island: a patch of real sea framed by the ring, which the next picture fills.
    cv.fill(circle(cv, 0, 0, 0.085), "sea", soft=0.03)
    cv.fill(ring(cv, 0, 0, 0.11, 0.012), "coral")
    cv.fill(ring(cv, 0, 0, 0.135, 0.005), "berry")
    trail = [(-0.62 + 0.5 * t, 0.46 - 0.33 * t + 0.08 * math.sin(t * 7)) for t in np.linspace(0, 1, 40)]
    for k in range(0, 38, 3):
        cv.fill(circle(cv, trail[k][0], trail[k][1], 0.011), "berry")
    cv.fill(circle(cv, -0.62, 0.46, 0.025), "coral")
    # A compass rose in the upper right.
    rx, ry = 0.45, -0.3
    for k in range(8):
        ang = k * math.pi / 4
        length = 0.11 if k % 2 == 0 else 0.06
        tip = (rx + math.cos(ang) * length, ry + math.sin(ang) * length)
        cv.fill(segment(cv, rx, ry, tip[0], tip[1], 0.014 if k % 2 == 0 else 0.01), "slate")
    cv.fill(circle(cv, rx, ry, 0.02), "coral")
    cv.fill(ring(cv, rx, ry, 0.075, 0.004), "slate")
    return cv


def paint_island():
    """1: an island in the sea seen from high above, with a boat setting out."""
    cv = Canvas(W, H, "sea")
    theta = angle_of(cv)
    d = np.hypot(cv.x, cv.y) - wobbly_radius(theta, 0.5, [(0.12, 3, 1.0), (0.07, 5, 2.0), (0.04, 8, 0.5)])
    cv.glow(d, "sky", 0.16, 0.7)
    for k in (0.05, 0.1):
        cv.fill(np.abs(d - k) - 0.004, "ice", 0.35)
    cv.fill(d, "cream")
    cv.fill(d + 0.03, "apricot", 0.6, soft=0.03)
    cv.fill(d + 0.06, "leaf", soft=0.02)
    cv.fill(d + 0.13, "moss", soft=0.05)
    rng = np.random.default_rng(SEED + 1)
    for _ in range(70):
        ang = rng.uniform(0, 2 * math.pi)
        rad = rng.uniform(0.07, 0.42)
        tx, ty = math.cos(ang) * rad, math.sin(ang) * rad
        if d[int(ty / cv.px + H / 2), int(tx / cv.px + W / 2)] < -0.12:
            tree(cv, tx, ty, rng.uniform(0.03, 0.05))
    cv.fill(circle(cv, 0, 0, 0.06), "pine", soft=0.05)  # the heart of the forest: the clearing's rim
    # A boat with a wake, heading out.
    bx, by = 0.62, 0.42
    cv.fill(polyline(cv, [(bx + 0.02, by + 0.01), (bx + 0.25, by + 0.12)], 0.03), "ice", 0.3, soft=0.03)
    cv.fill(ellipse(cv, bx, by, 0.045, 0.018, 0.45), "apricot")
    cv.fill(ellipse(cv, bx - 0.005, by - 0.01, 0.02, 0.03, 0.45), "cream")
    for cx, cy, s in ((-0.8, -0.55, 0.16), (0.75, -0.45, 0.12), (-0.6, 0.62, 0.1)):
        for k in range(3):
            cv.fill(circle(cv, cx + (k - 1) * s * 0.7, cy + (0.2 if k != 1 else 0) * s, s * (0.7 if k != 1 else 1)), "ice", 0.55, soft=s * 0.5)
    return cv


def paint_clearing():
    """2: a clearing in the forest with a path leading to a pond."""
    cv = Canvas(W, H, "pine")
    theta = angle_of(cv)
    rim = np.hypot(cv.x, cv.y) - wobbly_radius(theta, 0.5, [(0.1, 4, 0.3), (0.05, 7, 1.7)])
    cv.fill(rim, mix("leaf", "moss", 0.35), soft=0.05)
    cv.paint("leaf", smoothstep(0.0, -0.4, rim) * 0.5)
    path = [(-0.2 - 0.05 * t + 0.08 * math.sin(t * 4), 1.05 - 0.95 * t) for t in np.linspace(0, 1, 30)]
    cv.fill(polyline(cv, path, 0.07), "apricot", 0.85, soft=0.02)
    rng = np.random.default_rng(SEED + 2)
    for _ in range(90):  # meadow flowers
        ang, rad = rng.uniform(0, 2 * math.pi), rng.uniform(0.15, 0.48)
        fx, fy = math.cos(ang) * rad, math.sin(ang) * rad
        a = cv.window(fx, fy, 0.02)
        a.fill(circle(a, fx, fy, 0.009), ["cream", "coral", "vrolp", "apricot"][rng.integers(4)])
    trees = []
    for _ in range(260):
        ang, rad = rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.7)
        trees.append((math.cos(ang) * rad, math.sin(ang) * rad * 0.85, rng.uniform(0.07, 0.13)))
    for tx, ty, r in sorted(trees, key=lambda t: t[1]):
        rr = math.hypot(tx, ty) - 0.5 * (1 + 0.1 * math.sin(4 * math.atan2(ty, tx) + 0.3))
        if rr > 0.04 and abs(tx) < 1.55 and abs(ty) < 1.2:
            tree(cv, tx, ty, r)
    pond = circle(cv, 0, 0, 0.13)
    cv.glow(pond, "stone", 0.03, 0.6)
    cv.fill(pond, POND_WATER)
    return cv


def lily_pad(cv, cx, cy, r, turn, notched=True):
    a = cv.window(cx, cy, r * 1.3)
    a.glow(circle(a, cx + r * 0.1, cy + r * 0.12, r), "ink", r * 0.3, 0.4)
    lx, ly = a.local(cx, cy, turn)
    d = np.hypot(lx, ly) - r
    if notched:  # the slit from the rim to the stem: a wedge 0.3 rad either side of the pad's x axis
        rho = np.hypot(lx, ly)
        outside_wedge = rho * np.sin(np.clip(np.abs(np.arctan2(ly, lx)) - 0.3, -math.pi / 2, math.pi / 2))
        d = np.maximum(d, -outside_wedge)
    shade = smoothstep(r, 0.0, np.hypot(a.x - cx + r * 0.3, a.y - cy + r * 0.3))
    body = mix("moss", "leaf", 0.2)[None, None, :] * (1 - shade[..., None]) + colour("leaf") * shade[..., None]
    a.fill(d, body)
    vein = np.hypot(lx, ly) * np.abs(np.sin(np.arctan2(ly, lx) * 7)) / 7 - 0.003
    a.paint("pine", a.coverage(vein) * smoothstep(-r * 0.05, -r * 0.2, d) * 0.35)


def paint_pond():
    """3: the pond from just above: lily pads, fish, and the lily at the centre on its own pad."""
    cv = Canvas(W, H, POND_WATER)
    rr = np.hypot(cv.x, cv.y)
    cv.paint("sea", smoothstep(0.9, 0.2, rr) * 0.6)
    caustic = periodic_noise(W, H, 8, 6, SEED + 3, octaves=2)
    cv.paint("sky", smoothstep(0.55, 0.75, caustic) * 0.25)
    for k in (0.22, 0.32, 0.45):
        cv.fill(np.abs(rr - k) - 0.004, "ice", 0.2, soft=0.01)
    for fx, fy, turn, col in ((-0.6, 0.35, 0.6, "apricot"), (0.55, -0.5, 2.5, "coral"), (0.9, 0.45, 4.0, "cream")):
        a = cv.window(fx, fy, 0.2)
        a.fill(ellipse(a, fx, fy, 0.09, 0.035, turn), col, 0.8, soft=0.02)
        tx, ty = fx - math.cos(turn) * 0.11, fy - math.sin(turn) * 0.11
        a.fill(ellipse(a, tx, ty, 0.04, 0.03, turn), col, 0.6, soft=0.02)
    rng = np.random.default_rng(SEED + 4)
    placed = [(0.0, 0.0, 0.2)]
    while len(placed) < 16:
        px_, py_, r = rng.uniform(-1.3, 1.3), rng.uniform(-0.95, 0.95), rng.uniform(0.09, 0.19)
        if all(math.hypot(px_ - x, py_ - y) > r + q + 0.04 for x, y, q in placed):
            placed.append((px_, py_, r))
    for px_, py_, r in placed[1:]:
        lily_pad(cv, px_, py_, r, rng.uniform(0, 2 * math.pi))
    lily_pad(cv, 0.0, 0.0, 0.14, 2.2, notched=False)
    return cv


def petal(cv, ang, length, width, base_col, tip_col, start=0.0):
    cx, cy = math.cos(ang) * (start + length / 2), math.sin(ang) * (start + length / 2)
    a = cv.window(cx, cy, length * 0.6)
    lx, ly = a.local(cx, cy, ang)
    d = (np.hypot(lx / (length / 2), ly / (width / 2)) - 1) * width / 2
    t = np.clip(lx / length + 0.5, 0, 1)[..., None]
    col = colour(base_col) * (1 - t) + colour(tip_col) * t
    a.glow(d, "ink", width * 0.2, 0.25)
    a.fill(d, col)
    a.fill(np.abs(ly) - width * 0.03 + 0 * lx, "cream", 0.25 * (d < -width * 0.1))


def paint_lily():
    """4: the lily from straight above, its petals reaching out over the pad, a dew drop at its heart."""
    cv = Canvas(W, H, "moss")
    rr = np.hypot(cv.x, cv.y)
    cv.paint("leaf", smoothstep(1.6, 0.0, rr) * 0.6)
    theta = angle_of(cv)
    cv.paint("pine", (np.abs(np.sin(theta * 9)) < 0.04) * 0.3)
    for k in range(12):
        petal(cv, k * math.pi / 6 + 0.1, 0.95, 0.36, "cream", "berry", 0.1)
    for k in range(9):
        petal(cv, k * 2 * math.pi / 9 + 0.35, 0.62, 0.28, "cream", "coral", 0.05)
    for k in range(7):
        petal(cv, k * 2 * math.pi / 7 + 0.8, 0.36, 0.2, "cream", "apricot", 0.02)
    heart = circle(cv, 0, 0, 0.13)
    cv.glow(heart, "berry", 0.04, 0.4)
    cv.fill(heart, "apricot")
    for k in range(18):
        ang = k * 2 * math.pi / 18
        sx, sy = math.cos(ang) * 0.1, math.sin(ang) * 0.1
        a = cv.window(sx, sy, 0.03)
        a.fill(circle(a, sx, sy, 0.014), "cream")
    cv.fill(circle(cv, 0, 0, 0.07), mix("apricot", "cream", 0.15), soft=0.03)
    return cv


def paint_drop():
    """5: a dew drop on the lily's golden heart; inside it, small and far, sits the vrolp."""
    cv = Canvas(W, H, "apricot")
    rng = np.random.default_rng(SEED + 5)
    for _ in range(140):  # pollen grains
        gx, gy, r = rng.uniform(-1.4, 1.4), rng.uniform(-1.05, 1.05), rng.uniform(0.04, 0.09)
        a = cv.window(gx, gy, r * 1.3)
        a.fill(circle(a, gx + r * 0.15, gy + r * 0.15, r), "coral", 0.25, soft=r * 0.5)
        a.fill(circle(a, gx, gy, r), mix("apricot", "cream", 0.35), soft=r * 0.3)
        a.fill(circle(a, gx - r * 0.35, gy - r * 0.35, r * 0.3), "cream", 0.7, soft=r * 0.3)
    rr = np.hypot(cv.x, cv.y)
    drop = rr - 0.62
    cv.glow(circle(cv, 0.1, 0.12, 0.62), "berry", 0.15, 0.4)
    inside = cv.coverage(drop)
    # Seen through the drop, the world turns over: light below, pollen above, and the vrolp in the middle.
    through = mix("sky", "ice", smoothstep(-0.6, 0.6, cv.y)[..., None])
    cv.paint(through, inside)
    cv.paint("apricot", inside * smoothstep(0.1, -0.6, cv.y) * 0.5)
    cv.paint("sea", inside * smoothstep(0.35, 0.62, rr) * 0.7)
    cv.paint(VROLP_GLOW, inside * smoothstep(0.2, 0.03, rr))
    cv.fill(ellipse(cv, -0.22, -0.3, 0.16, 0.08, -0.6), "ice", 0.85, soft=0.05)
    cv.fill(circle(cv, 0.3, 0.3, 0.035), "ice", 0.7, soft=0.02)
    cv.fill(np.abs(drop) - 0.006, "ice", 0.5)
    return cv


def paint_vrolp():
    """6: the vrolp, close up: a friendly violet blob with one big eye and a wide smile."""
    cv = Canvas(W, H, VROLP_GLOW)
    cv.paint("ice", smoothstep(1.4, 0.2, np.hypot(cv.x, cv.y + 0.3)) * 0.5)
    body = ellipse(cv, 0, 0.15, 1.25, 1.05)
    cv.glow(body, "sea", 0.1, 0.4)
    light = smoothstep(1.5, 0.0, np.hypot(cv.x + 0.45, cv.y + 0.5))
    shade = mix("plum", "vrolp", 0.55)[None, None, :] * (1 - light[..., None]) + colour("vrolp") * light[..., None]
    cv.fill(body, shade)
    cv.fill(ellipse(cv, -0.55, -0.5, 0.25, 0.1, -0.5), "ice", 0.35, soft=0.08)
    for sx in (-0.55, 0.55):
        cv.fill(ellipse(cv, sx, 0.27, 0.16, 0.09), "coral", 0.45, soft=0.08)
    smile = [(x, 0.5 - 0.6 * x * x) for x in np.linspace(-0.38, 0.38, 21)]
    cv.fill(polyline(cv, [(x, y) for x, y in smile], 0.035), "plum")
    eye = circle(cv, 0, 0, 0.22)
    cv.glow(eye, "plum", 0.05, 0.5)
    cv.fill(eye, mix("ice", "cream", 0.3))
    cv.fill(circle(cv, 0, 0, successor_size(6, EYE_IRIS)), "sea", soft=0.01)
    cv.fill(ellipse(cv, -0.1, -0.1, 0.06, 0.035, -0.6), "ice", 0.9, soft=0.02)
    cv.fill(segment(cv, -0.2, -0.34, 0.18, -0.36, 0.04), "plum")  # a raised brow
    return cv


def paint_eye():
    """7: the vrolp's eye: an iris of sea colours round a deep pupil that holds the night."""
    cv = Canvas(W, H, mix("ice", "cream", 0.3))
    rr = np.hypot(cv.x, cv.y)
    theta = angle_of(cv)
    iris = rr - EYE_IRIS
    fibres = periodic_noise(720, 1, 90, 1, SEED + 7, octaves=2)[0]
    f = fibres[((theta + math.pi) / (2 * math.pi) * 719).astype(int)]
    t = np.clip(rr / EYE_IRIS, 0, 1)
    col = palette.ramp(["leaf", "sky", "sea", "dusk"], np.clip(t * 1.1 - 0.15 + (f - 0.5) * 0.3, 0, 1))
    cv.glow(iris, "stone", 0.08, 0.5)
    cv.fill(iris, col)
    cv.fill(np.abs(iris) - 0.03, "dusk", 0.8, soft=0.04)
    pupil = rr - 0.3
    cv.glow(pupil, "ink", 0.08, 0.5)
    cv.fill(pupil, "ink")
    cv.fill(ellipse(cv, -0.38, -0.4, 0.15, 0.09, -0.7), "ice", 0.9, soft=0.04)
    cv.fill(circle(cv, 0.42, 0.38, 0.04), "ice", 0.7, soft=0.02)
    return cv


def paint_night():
    """8: the night sky inside the pupil: stars, a violet veil and, at its centre, a planet."""
    cv = Canvas(W, H, "ink")
    rr = np.hypot(cv.x, cv.y)
    cv.paint(SPACE, smoothstep(0.4, 0.05, rr))
    veil = periodic_noise(W, H, 5, 4, SEED + 8, octaves=3)
    veil = veil * smoothstep(0.03, 0.3, rr)  # round the planet the sky clears to the next picture's
    swirl = np.sin(np.arctan2(cv.y, cv.x) * 2 + rr * 4)
    cv.paint("plum", smoothstep(0.4, 0.8, veil) * 0.8)
    cv.paint("berry", smoothstep(0.6, 0.9, veil * (0.7 + 0.3 * swirl)) * 0.4)
    rng = np.random.default_rng(SEED + 9)
    for _ in range(260):
        sx, sy = rng.uniform(-1.35, 1.35), rng.uniform(-1.0, 1.0)
        if math.hypot(sx, sy) < 0.12:
            continue
        r = rng.uniform(0.002, 0.006)
        a = cv.window(sx, sy, r * 4)
        a.glow(circle(a, sx, sy, r), ["ice", "cream", "vrolp"][rng.integers(3)], r * 3, 0.9)
    for sx, sy, r in ((-0.5, -0.4, 0.05), (0.7, 0.3, 0.04), (0.3, -0.6, 0.03), (-0.9, 0.5, 0.035)):
        sparkle(cv, sx, sy, r)
    # The next picture's planet, with its glowing air drawn at the same size.
    cv.glow(circle(cv, 0, 0, successor_size(8, PLANET)), "sky", successor_size(8, AIR), AIR_GLOW)
    return cv


def paint_planet():
    """9: the planet: seas, green lands, clouds and a glowing air, with an island at its centre."""
    cv = Canvas(W, H, SPACE)
    rng = np.random.default_rng(SEED + 10)
    for _ in range(160):
        sx, sy = rng.uniform(-1.35, 1.35), rng.uniform(-1.0, 1.0)
        r = rng.uniform(0.002, 0.005)
        a = cv.window(sx, sy, r * 4)
        a.glow(circle(a, sx, sy, r), "ice", r * 3, 0.8)
    radius = PLANET
    rr = np.hypot(cv.x, cv.y)
    cv.glow(rr - radius, "sky", AIR, AIR_GLOW)
    z = np.sqrt(np.clip(1 - (rr / radius) ** 2, 0, 1))
    px_, py_ = cv.x / radius, cv.y / radius
    land = np.zeros_like(rr)
    for k in range(9):  # smooth continents from waves across the sphere
        ang = rng.uniform(0, 2 * math.pi, 3)
        dirn = np.array([math.cos(ang[0]) * math.sin(ang[1]), math.sin(ang[0]) * math.sin(ang[1]), math.cos(ang[1])])
        freq = 2.0 + k * 0.6
        land += np.sin((px_ * dirn[0] + py_ * dirn[1] + z * dirn[2]) * freq + ang[2]) / (1 + k * 0.3)
    land = land - 2.2 * smoothstep(0.3, 0.0, rr)  # open sea round the centre, where the island lies
    sea = palette.ramp(["sea", "dusk"], smoothstep(0.25, 1.0, rr / radius))
    ground = palette.ramp(["leaf", "moss", "pine"], smoothstep(1.0, 2.4, land))
    coast = smoothstep(0.95, 1.05, land)[..., None]
    surface = sea * (1 - coast) + ground * coast
    # Clouds: seeded noise wrapped round the globe in longitude and latitude, streaked east-west.
    noise = periodic_noise(2048, 1024, 24, 8, SEED + 11, octaves=3)
    lon = (np.arctan2(px_, z) / math.pi + 1.0) * 0.5
    lat = np.clip(py_ * 0.5 + 0.5, 0, 1)
    cloud = smoothstep(0.6, 0.75, noise[(lat * 1023).astype(int), (lon * 2047).astype(int)]) * smoothstep(0.1, 0.25, rr)
    surface = surface * (1 - cloud[..., None] * 0.75) + colour("ice") * cloud[..., None] * 0.75
    # Lit from the upper left; the centre, where the island's sea lies, keeps its own colour.
    light = np.clip(1.0 + 0.75 * (-px_ * 0.45 - py_ * 0.45 + (z - 1) * 0.77), 0.15, 1.1)
    surface = surface * light[..., None]
    cv.fill(rr - radius, surface)
    cv.paint("sky", cv.coverage(rr - radius) * smoothstep(0.6, 1.0, rr / radius) * 0.45)
    return cv


PAINTERS = [
    paint_map,
    paint_island,
    paint_clearing,
    paint_pond,
    paint_lily,
    paint_drop,
    paint_vrolp,
    paint_eye,
    paint_night,
    paint_planet,
]


def embed(base, inner, factor):
    """Paints inner (float RGBA, straight alpha) into base's centre (float RGB), factor times smaller."""
    half_w = int(W / factor / 2) + 3
    half_h = int(H / factor / 2) + 3
    pad = int(max(half_w * factor - W / 2, half_h * factor - H / 2)) + 2
    premul = np.zeros((H + 2 * pad, W + 2 * pad, 4), dtype=np.float32)
    premul[pad : pad + H, pad : pad + W, :3] = inner[..., :3] * inner[..., 3:4]
    premul[pad : pad + H, pad : pad + W, 3] = inner[..., 3]
    # Window pixel edges x map to inner-picture x' = (x - W/2) * factor + W/2 (likewise y).
    src = (
        pad + W / 2 - half_w * factor,
        pad + H / 2 - half_h * factor,
        pad + W / 2 + half_w * factor,
        pad + H / 2 + half_h * factor,
    )
    size = (2 * half_w, 2 * half_h)
    small = np.stack(
        [np.asarray(Image.fromarray(premul[..., c], "F").resize(size, Image.BOX, box=src)) for c in range(4)], axis=-1
    )
    out = base.copy()
    win = out[H // 2 - half_h : H // 2 + half_h, W // 2 - half_w : W // 2 + half_w]
    win[...] = small[..., :3] + win * (1.0 - small[..., 3:4])
    return out


def build_pictures():
    """The ten finished pictures as float RGBA arrays (picture 0 opaque, the others fading out)."""
    factors = zoom_layout.embed_factors()
    own = [even_light(painter().rgb, *PICTURE_LIGHT, PICTURE_SATURATION, source=(0.0, 1.0)) for painter in PAINTERS]
    fade = zoom_layout.edge_alpha(W, H)[..., None]
    alpha = [np.ones((H, W, 1))] + [fade] * (len(own) - 1)
    final = [np.concatenate([rgb, a], axis=-1) for rgb, a in zip(own, alpha)]
    # The chain closes on itself (9 holds 1), so go round twice; a third level down is under a pixel.
    for _ in range(2):
        for i in reversed(range(len(own))):
            inner = final[zoom_layout.next_picture(i)]
            final[i] = np.concatenate([embed(own[i], inner, factors[i]), alpha[i]], axis=-1)
    return final


def to_bytes(pic):
    """8-bit RGB(A), with colour kept to 7 bits (the zoom blurs far more than a level) and blanked where
    the picture is clear, which keeps the ten large pictures small."""
    rgb = np.clip(np.rint(pic[..., :3]), 0, 255).astype(np.uint8) // 2 * 2 + 1
    if pic.shape[2] == 3 or np.all(pic[..., 3] == 1.0):
        return rgb
    alpha = np.clip(np.rint(pic[..., 3] * 255.0), 0, 255).astype(np.uint8)
    rgb[alpha == 0] = 0
    return np.concatenate([rgb, alpha[..., None]], axis=-1)


def build(out_dir):
    for i, pic in enumerate(build_pictures()):
        palette.save_png(palette.to_image(to_bytes(pic)), os.path.join(out_dir, "zoom", f"map{i}.png"))
