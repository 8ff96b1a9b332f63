#!/usr/bin/python3
"""Composes the sprite scenes' pictures at their scripted positions, to look at them before the show does.

Usage: tools/assets/preview.py [DATA_DIR] [OUT_DIR]   (defaults: data/ and /tmp/asset-preview)

Writes one PNG per key moment and a contact sheet, and prints, for the jump-hero climb, every moment at
which the hero's figure overlaps the front layer's solid pixels away from a landing. Each moving row is
taken to start exactly at its window's start.
"""

import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

# Jump-hero rows 15 to 26: window start and end (ms), sprite, e divisor (ms), position as a function of e.
JUMPS = [
    (12500, 13150, "hero_left2", 3, lambda e: (905 - e // 6, 520 - e)),
    (13150, 13500, "hero_left3", 3, lambda e: (872 - e, 321 + e // 3)),
    (13500, 14600, "hero_left2", 3, lambda e: (766 - e // 2, 356 - e // 3)),
    (14600, 15110, "hero_left3", 3, lambda e: (587 - e, 237 + e // 3)),
    (15110, 15450, "hero_left2", 3, lambda e: (427 - e, 290 - e // 3)),
    (15450, 15950, "hero_left3", 3, lambda e: (319 - e, 254 + e // 2)),
    (15950, 16750, "hero_left2", 3, lambda e: (159 - e // 2, 334 - e)),
    (16750, 17200, "hero_right3", 3, lambda e: (33 + e, 81 + e // 3)),
    (17200, 17500, "hero_right2", 3, lambda e: (166 + 2 * e, 125 - e)),
    (17500, 17640, "hero_right3", 3, lambda e: (328 + 3 * e, 44 + e // 3)),
    (17640, 17950, "hero_right2", 5, lambda e: (448 + 2 * e, 57 - e)),
    (17950, 18430, "hero_right3", 4, lambda e: (608 + e, e - 23)),
]


FEET_SINK = 4


class Stage:
    def __init__(self, data):
        self.data = data
        self.cache = {}

    def img(self, rel):
        """The picture, or None while it is not there yet."""
        if rel not in self.cache:
            path = os.path.join(self.data, rel)
            self.cache[rel] = Image.open(path).convert("RGBA") if os.path.exists(path) else None
        return self.cache[rel]

    def compose(self, items):
        """items: (relative path, x, y) drawn in order with alpha blending, clipped to the screen."""
        out = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
        for rel, x, y in items:
            im = self.img(rel)
            if im is None:
                continue
            layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
            layer.paste(im, (int(x), int(y)))
            out = Image.alpha_composite(out, layer)
        return out


def walk_frame(s):
    """The walk's sprite for pixel step s when frames come every 33 ms from the row's start."""
    frame = 0
    for t in range(0, s * 8 + 1, 33):
        step = t // 8
        if t + 33 > s * 8:
            return frame + 1
        if step % 15 >= 9:
            frame = (frame + 1) % 3
    return frame + 1


def jump_moments():
    moments = []
    for i, (t0, t1, sprite, div, pos) in enumerate(JUMPS):
        e = (t1 - t0) // div
        x, y = pos(e)
        moments.append((f"jump{15 + i}_end_t{t1}", sprite, x, y))
    return moments


def jumphero_frames(st):
    back = [("jumphero/back1.png", 0, 0), ("jumphero/back2.png", 0, 0)]
    frames = {
        "jh_spawn3_t2300": back + [("jumphero/spawn3.png", 35, 520)],
        "jh_spawn4_t3100": back + [("jumphero/spawn4.png", 35, 520)],
        "jh_look_t3700": back + [("jumphero/hero_left1.png", 46, 520)],
        "jh_run_t9000": back + [("jumphero/hero_right%d.png" % walk_frame(475), 46 + 475, 520)],
        "jh_run_end_t12500": back + [("jumphero/hero_right1.png", 958, 520)],
    }
    for name, sprite, x, y in jump_moments():
        frames["jh_" + name] = back + [(f"jumphero/{sprite}.png", x, y)]
    frames["jh_ship1_k570"] = [
        ("jumphero/back1.png", 0, 0),
        ("jumphero/ship1.png", 1024 - 570, 30),
        ("jumphero/back2.png", 0, 0),
        ("jumphero/hero_right1.png", 718, 92),
    ]
    for k in (70, 250):
        frames[f"jh_ship1_k{k}"] = [
            ("jumphero/back1.png", 0, 0),
            ("jumphero/ship1.png", 1024 - k, 30),
            ("jumphero/back2.png", 0, 0),
            ("jumphero/hero_right1.png", 718, 92),
        ]
    perched = ("jumphero/hero_left1.png", 718, 92)
    frames["jh_ship2_k1150"] = back + [perched, ("jumphero/ship2.png", 1150 - 700, 24)]
    frames["jh_ship2_k1195"] = back + [("jumphero/ship2.png", 1195 - 700, 24)]
    return frames


def mushroom_frames():
    bg1 = [("mushroom/bg1.png", 0, 0)]
    clouds = [
        ("mushroom/cloud1.png", 120, 30),
        ("mushroom/cloud2.png", 300, 70),
        ("mushroom/cloud1.png", 640, 20),
    ]
    return {
        "m1_walk_t2000": bg1 + [("jumphero/hero_right2.png", 249 - 100, 520)] + clouds,
        "m1_look_t4400": bg1 + [("jumphero/hero_left1.png", 429, 520)] + clouds,
        "m1_rise_t7800": bg1 + [("jumphero/hero_right2.png", 688 + 66, 520 - 133)] + clouds,
        "m1_fall_t8050": bg1 + [("jumphero/hero_right3.png", 747 + 62, 402 + 15)] + clouds,
        "m1_landed_t8300": bg1 + [("jumphero/hero_right3.png", 872, 433)] + clouds,
        "m1_spawn_t9050": bg1 + [("jumphero/spawn2.png", 820, 424)] + clouds,
        "m2_walk_t6000": [("mushroom/bg2.png", 0, 0), ("jumphero/hero_right1.png", 429 + 100, 520)] + clouds,
        "m2_final_t8000": [("jumphero/hero_right2.png", 747, 402)],
    }


def title_frames():
    bg = [("title_end/bg.png", 0, 0)]
    return {
        "title_sliding": bg + [("title_end/find.png", 0, 36), ("title_end/the.png", -424, 256)],
        "title_full": bg
        + [("title_end/find.png", 0, 36), ("title_end/the.png", 0, 256), ("title_end/vrolp.png", 0, 356)],
        "end_sliding": bg + [("title_end/end.png", -224, 36), ("title_end/the.png", 0, 256)],
        "end_full": bg
        + [("title_end/end.png", 0, 36), ("title_end/the.png", 0, 256), ("title_end/00.png", 0, 356)],
    }


def finding_frames(st):
    """Screen quads: the strips at 0.9656 and the target at 0.724 of their pixel size,."""
    unit = 768 / (2 * 2.5 * np.tan(np.radians(22.5)))

    def quad(rel, cx, cy, frame=None, frames=1):
        im = st.img(rel)
        fw = im.width // frames
        if frame is not None:
            im = im.crop((frame * fw, 0, (frame + 1) * fw, im.height))
            w = (1.0 / frames) * unit
        else:
            w = 2 * im.width / 1024 * unit
        h = 2 * im.height / (768 if frame is not None else 1024) * unit
        im = im.resize((max(1, round(w)), max(1, round(h))), Image.BILINEAR)
        return im, round(512 + cx * unit - im.width / 2), round(384 - cy * unit - im.height / 2)

    out = {}
    # The hero's centre and strip frame on the run, in the leap, and where it is last drawn.
    heroes = {"find_run": (-0.2, -0.545, 0), "find_leap": (0.52, -0.374, 1), "find_last": (0.56, -0.291, 1)}
    for name, (hx, hy, frame) in heroes.items():
        base = st.img("finding/bg.png").copy()
        target = quad("finding/OO.png", 0.83, -0.23)
        for im, x, y in (target, quad("finding/hero_right_1.png", hx, hy, frame, 4)):
            base.alpha_composite(im, (x, y))
        out[name] = base
    for f in (0, 3, 6):
        base = st.img("finding/bg.png").copy()
        im, x, y = quad("finding/spawn.png", 0.83, -0.2, f, 8)
        base.alpha_composite(im, (x, y))
        out[f"find_spawn{f}"] = base
    return out


def climb_overlaps(st):
    """Moments of the climb where the hero's figure, above its feet, overlaps the front layer."""
    front = np.array(st.img("jumphero/back2.png"))[..., 3] > 0
    hits = []
    for t0, t1, sprite, div, pos in JUMPS:
        fig = np.array(st.img(f"jumphero/{sprite}.png"))[..., 3] > 0
        for t in range(t0, t1 + 1):
            x, y = pos((t - t0) // div)
            ys, xs = np.nonzero(fig)
            body = ys < ys.max() - FEET_SINK  # feet may sink a few pixels into the grass
            ys, xs = ys[body] + y, xs[body] + x
            ok = (ys >= 0) & (ys < 768) & (xs >= 0) & (xs < 1024)
            n = int(front[ys[ok], xs[ok]].sum())
            if n > 0:
                hits.append((t, sprite, x, y, n))
    return hits


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data")
    out_dir = sys.argv[2] if len(sys.argv) > 2 else "/tmp/asset-preview"
    os.makedirs(out_dir, exist_ok=True)
    st = Stage(data)
    frames = {}
    for table in (jumphero_frames(st), mushroom_frames(), title_frames()):
        frames.update({k: st.compose(v) for k, v in table.items()})
    if all(st.img(f"finding/{n}.png") for n in ("bg", "OO", "hero_right_1", "spawn")):
        frames.update(finding_frames(st))
    for name, im in frames.items():
        im.convert("RGB").save(os.path.join(out_dir, name + ".png"))
    names = sorted(frames)
    cols = 5
    sheet = Image.new("RGB", (cols * 256, ((len(names) + cols - 1) // cols) * 192))
    for i, n in enumerate(names):
        small = frames[n].convert("RGB").resize((256, 192), Image.BILINEAR)
        sheet.paste(small, ((i % cols) * 256, (i // cols) * 192))
    sheet.save(os.path.join(out_dir, "sheet.png"))
    hits = climb_overlaps(st)
    for t, sprite, x, y, n in hits:
        print(f"t={t} ms {sprite} at ({x}, {y}): {n} pixels in the front layer")
    print(f"{len(frames)} frames in {out_dir}; {len(hits)} overlapping moments in the climb")


if __name__ == "__main__":
    main()
