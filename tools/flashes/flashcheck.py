#!/usr/bin/python3
"""Plays the whole show through the offline renderer and counts its flashes (flashes.py).

    flashcheck.py [--renderer PATH] [--light FILE] [--from-scene N] [--plot PNG] [--json FILE]

Prints each scene's worst second for general and red flashes (flashes, field, time), writes the strip
plot and the per-tick figures when asked, and exits with 1, naming the second, the scene and the field,
when any second has more than three flashes; 2 when the frames could not be had.
"""

import argparse
import json
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flashes  # noqa: E402
import stripplot  # noqa: E402

HEADER = "vrolp-light"


def read_header(stream):
    words = stream.readline().decode("ascii", "replace").split()
    if len(words) < 4 or words[0] != HEADER:
        raise ValueError("not a light stream: " + " ".join(words[:4]))
    return int(words[1]), int(words[2]), int(words[3]), words[4:]


def frames(stream):
    """(tick, scene, cells) for every frame of a light stream, after its header."""
    width, height, cell, scenes = read_header(stream)
    size = width * height * 3 * 4
    while True:
        place = stream.read(8)
        if not place:
            return
        cells = stream.read(size)
        if len(place) < 8 or len(cells) < size:
            raise ValueError("the light stream ends inside a frame")
        tick, scene = np.frombuffer(place, np.int32)
        yield cell, scenes, int(tick), int(scene), np.frombuffer(cells, np.float32).reshape(height, width, 3)


class ShowFlashes:
    """Per tick, the worst second up to it of each kind; per scene, its worst second."""

    def __init__(self):
        self.counter = None
        self.ticks, self.scene_of_tick = [], []
        self.worst = {kind: [] for kind in flashes.FlashCounter.KINDS}  # per tick: flashes
        self.scene_worst = {}  # (scene, kind) -> (flashes, tick, field box)
        self.scenes = []

    def take(self, cell, scenes, tick, scene, cells):
        if self.counter is None:
            self.counter = flashes.FlashCounter(np.zeros_like(cells), cell)  # the show starts on black
            self.scenes = scenes
        self.ticks.append(tick)
        self.scene_of_tick.append(scene)
        # A second belongs to the scene that draws its middle: a cut's flash to the scene mostly seen.
        scene = self.scene_of_tick[max(0, len(self.ticks) - 1 - flashes.SECOND_TICKS // 2)]
        for kind, (count, field) in self.counter.update(cells).items():
            self.worst[kind].append(float(count))
            best = self.scene_worst.get((scene, kind))
            if best is None or count > best[0]:
                self.scene_worst[(scene, kind)] = (float(count), tick, self.counter.field_box(kind, field))

    def over(self):
        """The worst second over the limit as (kind, scene, flashes, tick, box), or None."""
        worst = max(
            ((v[0], kind, scene, v[1], v[2]) for (scene, kind), v in self.scene_worst.items()), default=None
        )
        if worst is None or worst[0] <= flashes.LIMIT:
            return None
        count, kind, scene, tick, box = worst
        return kind, scene, count, tick, box

    def cuts(self):
        """(first tick, scene) of every scene seen."""
        return [(t, s) for i, (t, s) in enumerate(zip(self.ticks, self.scene_of_tick))
                if i == 0 or self.scene_of_tick[i - 1] != s]


def second_text(tick):
    start = max(tick - flashes.SECOND_TICKS + 1, 1)
    return "%.3f-%.3f s" % (start * flashes.TICK_MS / 1000, tick * flashes.TICK_MS / 1000)


def field_text(box):
    x, y, w, h = box
    return "%s (x %d-%d, y %d-%d)" % (flashes.field_name(box), x, x + w - 1, y, y + h - 1)


def report(show):
    print("%-3s %-12s %-8s %8s  %-19s %s" % ("", "scene", "flashes", "worst/s", "second", "field"))
    for scene, name in enumerate(show.scenes):
        for kind in flashes.FlashCounter.KINDS:
            if (scene, kind) not in show.scene_worst:
                continue
            count, tick, box = show.scene_worst[(scene, kind)]
            where = (second_text(tick) + "  " + field_text(box)) if count > 0 else ""
            print("%-3d %-12s %-8s %8.1f  %s" % (scene, name, kind, count, where))
    over = show.over()
    if over is None:
        print("flashcheck: no second has more than %d general or red flashes in any field" % flashes.LIMIT)
        return 0
    kind, scene, count, tick, box = over
    print("flashcheck: %.1f %s flashes in the second %s of %s, in the field %s: the limit is %d"
          % (count, kind, second_text(tick), show.scenes[scene], field_text(box), flashes.LIMIT))
    return 1


def run_renderer(renderer, from_scene, take):
    # The stream comes over a pipe: a renderer that ends early, for whatever reason, ends it too.
    readable, writable = os.pipe()
    command = [renderer, "light", "--out", "/dev/fd/%d" % writable]
    if from_scene:
        command += ["--from-scene", str(from_scene)]
    try:
        render = subprocess.Popen(command, stdout=subprocess.DEVNULL, pass_fds=(writable,))
    finally:
        os.close(writable)
    failure = None
    try:
        with os.fdopen(readable, "rb") as stream:
            for frame in frames(stream):
                take(*frame)
    except ValueError as broken:
        failure = broken
    status = render.wait()
    if status != 0:  # the likelier cause of a broken stream
        raise ValueError("%s ended with status %d" % (renderer, status))
    if failure:
        raise failure


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--renderer", default="build/test/tools/render/show-render")
    parser.add_argument("--light", help="a saved light stream to read instead of running the renderer")
    parser.add_argument("--from-scene", type=int, default=0, help="start at this scene (a quick look)")
    parser.add_argument("--plot", help="the strip plot of flashes per second, a PNG")
    parser.add_argument("--json", help="per tick, the most flashes of each kind in the second up to it")
    args = parser.parse_args()

    show = ShowFlashes()
    try:
        if args.light:
            with open(args.light, "rb") as stream:
                for frame in frames(stream):
                    show.take(*frame)
        else:
            run_renderer(args.renderer, args.from_scene, show.take)
    except (OSError, ValueError) as failure:
        print("flashcheck: %s" % failure, file=sys.stderr)
        return 2
    if not show.ticks:
        print("flashcheck: no frames", file=sys.stderr)
        return 2
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"tick_ms": flashes.TICK_MS, "limit": flashes.LIMIT, "ticks": show.ticks,
                       "scenes": show.scenes, "cuts": show.cuts(), "flashes": show.worst}, out)
    if args.plot:
        stripplot.draw(show, args.plot)
    return report(show)


if __name__ == "__main__":
    sys.exit(main())
