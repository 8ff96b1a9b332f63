#!/usr/bin/python3
"""Plays the whole show through the offline renderer and counts its flashes (flashes.py).

    flashcheck.py [--renderer PATH] [--light FILE] [--from-scene N] [--plot PNG] [--json FILE] [--marks FILE]

Prints each scene's worst second for general flashes and for red ones by either definition (flashes,
field, time), its longest flashing at the limit and its most harmful regular pattern (patterns.py); writes
the strip plot, the per-tick figures and the preview's marks (marks.py) when asked. Exits with 1, naming
the second, the scene and the field, when any second has more than three flashes, when a field flashes at
more than four transitions a second for over 4 s of any 5 s, or when a harmful pattern is held; 2 when the
frames could not be read.
"""

import argparse
import json
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flashes  # noqa: E402
import marks  # noqa: E402
import patterns  # noqa: E402
import stripplot  # noqa: E402

HEADER = "vrolp-light"


def read_header(stream):
    words = stream.readline().decode("ascii", "replace").split()
    if len(words) < 4 or words[0] != HEADER or not all(w.isdigit() for w in words[1:4]):
        raise ValueError("not a light stream: " + " ".join(words[:4]))
    width, height, cell = (int(w) for w in words[1:4])
    if cell == 0 or (width * cell, height * cell) != (flashes.DESIGN_W, flashes.DESIGN_H):
        raise ValueError("a light stream of %dx%d cells of %d pixels, not of the %dx%d frame"
                         % (width, height, cell, flashes.DESIGN_W, flashes.DESIGN_H))
    return width, height, cell, words[4:]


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
        if not 0 <= scene < len(scenes):
            raise ValueError("a frame of scene %d, of %d scenes" % (scene, len(scenes)))
        light = np.frombuffer(cells, np.float32).reshape(height, width, 3)
        if not np.all((light >= 0) & (light <= 1)):  # NaN fails both
            raise ValueError("a frame of tick %d holds light outside 0..1" % tick)
        yield cell, scenes, int(tick), int(scene), light


class ShowFlashes:
    """Per tick, the worst second up to it of each kind; per scene, its worst second, its longest flashing at
    the limit and its most harmful regular pattern."""

    def __init__(self, start=None):
        """start: the cells of the frame before the first (the show starts on black)."""
        self.start = start
        self.counter = None
        self.patterns = patterns.PatternWatch()
        self.ticks, self.scene_of_tick = [], []
        self.worst = {kind: [] for kind in flashes.FlashCounter.KINDS}  # per tick: flashes
        self.scene_worst = {}  # (scene, kind) -> (flashes, tick, field box)
        self.scene_extended = {}  # (scene, kind) -> (ms at more than four transitions a second, tick, box)
        self.scene_pattern = {}  # scene -> ((ms held harmful, area of one with many pairs), tick, Pattern)
        self.scenes = []

    def scene_in_middle(self, ticks):
        """The scene that draws the middle frame of the last `ticks` ticks: a cut's flash belongs to the scene
        mostly seen."""
        return self.scene_of_tick[max(0, len(self.ticks) - 1 - ticks // 2)]

    def take(self, cell, scenes, tick, scene, cells):
        squares, pitch = flashes.measured(cells, cell)
        if self.counter is None:
            start = np.zeros_like(cells) if self.start is None else self.start
            self.counter = flashes.FlashCounter(flashes.measured(start, cell)[0], pitch)
            self.scenes = scenes
        self.ticks.append(tick)
        self.scene_of_tick.append(scene)
        for kind, worst in self.counter.update(squares).items():
            self.worst[kind].append(float(worst.flashes))
            keep_most(self.scene_worst, (self.scene_in_middle(flashes.SECOND_TICKS), kind), float(worst.flashes),
                      tick, self.counter.field_box(kind, worst.field))
            keep_most(self.scene_extended, (self.scene_in_middle(flashes.EXTENDED_WINDOW_TICKS), kind),
                      worst.extended_ms, tick, self.counter.field_box(kind, worst.extended_field))
        pattern, held_ms = self.patterns.update(squares, pitch)
        # Of the patterns none held harmful, the widest with more pairs than the limit is the one to show.
        seen = (held_ms, pattern.area if pattern.pairs > patterns.PAIRS_LIMIT else 0)
        best = self.scene_pattern.get(scene)
        if best is None or seen > best[0]:
            self.scene_pattern[scene] = (seen, tick, pattern)

    def over(self):
        """A line naming the worst second, stretch of flashing or pattern over its limit, or None."""
        count, kind, scene, tick, box = max((v[0], kind, scene, v[1], v[2])
                                            for (scene, kind), v in self.scene_worst.items())
        if count > flashes.LIMIT:
            return "%.1f %s flashes in the second %s of %s, in the field %s: the limit is %d" % (
                count, kind, second_text(tick), self.scenes[scene], field_text(box), flashes.LIMIT)
        ms, kind, scene, tick, box = max((v[0], kind, scene, v[1], v[2])
                                         for (scene, kind), v in self.scene_extended.items())
        if ms > flashes.EXTENDED_LIMIT_MS:
            return "%s flashing at more than %d transitions a second for %.1f s of the 5 s up to %.3f s of %s, " \
                "in the field %s: the limit is %.0f s" % (
                    kind, flashes.EXTENDED_TRANSITIONS, ms / 1000, seconds(tick), self.scenes[scene], field_text(box),
                    flashes.EXTENDED_LIMIT_MS / 1000)
        (held, _area), tick, scene = max((v[0], v[1], scene) for scene, v in self.scene_pattern.items())
        if held >= patterns.HOLD_MS:
            pattern = self.scene_pattern[scene][2]
            return "a harmful pattern in %s up to %.3f s: %s; the limit is %.1f s" % (
                self.scenes[scene], seconds(tick), pattern_text(pattern), patterns.HOLD_MS / 1000)
        return None

    def cuts(self):
        """(first tick, scene) of every scene seen."""
        return [(t, s) for i, (t, s) in enumerate(zip(self.ticks, self.scene_of_tick))
                if i == 0 or self.scene_of_tick[i - 1] != s]


def keep_most(table, key, value, tick, box):
    if key not in table or value > table[key][0]:
        table[key] = (value, tick, box)


def seconds(tick):
    return tick * flashes.TICK_MS / 1000


def second_text(tick):
    return "%.3f-%.3f s" % (seconds(max(tick - flashes.SECOND_TICKS + 1, 1)), seconds(tick))


def field_text(box):
    x, y, w, h = box
    return "%s (x %d-%d, y %d-%d)" % (flashes.field_name(box), x, x + w - 1, y, y + h - 1)


def pattern_text(pattern):
    return "%.1f light-dark pairs of %.0f px over %.0f%% of the screen, light %.2f, dark %.2f" % (
        pattern.pairs, pattern.period_px, 100 * pattern.area, pattern.light, pattern.dark)


def report(show):
    print("%-3s %-12s %-8s %8s  %-19s %s" % ("", "scene", "flashes", "worst/s", "second", "field"))
    for scene, name in enumerate(show.scenes):
        for kind in flashes.FlashCounter.KINDS:
            if (scene, kind) not in show.scene_worst:
                continue
            count, tick, box = show.scene_worst[(scene, kind)]
            where = (second_text(tick) + "  " + field_text(box)) if count > 0 else ""
            print("%-3d %-12s %-8s %8.1f  %s" % (scene, name, kind, count, where))
        extended = [(show.scene_extended[(scene, kind)], kind) for kind in flashes.FlashCounter.KINDS
                    if (scene, kind) in show.scene_extended]
        (ms, tick, box), kind = max(extended, default=((0, 0, None), ""))
        if ms > 0:
            print("%-16s %s at more than %d transitions a second for %.1f s of the 5 s up to %.3f s, %s"
                  % ("", kind, flashes.EXTENDED_TRANSITIONS, ms / 1000, seconds(tick), field_text(box)))
        if scene in show.scene_pattern and show.scene_pattern[scene][2].pairs > patterns.PAIRS_LIMIT:
            _seen, tick, pattern = show.scene_pattern[scene]
            held = "harmful" if pattern.harmful() else "not harmful"
            print("%-16s pattern at %.3f s: %s (%s)" % ("", seconds(tick), pattern_text(pattern), held))
    over = show.over()
    if over is None:
        print("flashcheck: no second has more than %d flashes of any kind in any field, none flashes at more than"
              " %d transitions a second for over %.0f s of 5, and no harmful pattern is held"
              % (flashes.LIMIT, flashes.EXTENDED_TRANSITIONS, flashes.EXTENDED_LIMIT_MS / 1000))
        return 0
    print("flashcheck: " + over)
    return 1


def run_renderer(renderer, from_scene, take):
    # The stream comes over a pipe: a renderer that ends early, for whatever reason, ends it too.
    readable, writable = os.pipe()
    command = [renderer, "light", "--cell", str(flashes.STREAM_CELL), "--out", "/dev/fd/%d" % writable]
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
    parser.add_argument("--marks", help="the seconds over and near the limit, for the preview's timeline")
    parser.add_argument("--data", default="data", help="the pictures that the marks are tied to")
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
    if args.marks:
        marks.write(args.marks, args.data, show)
    if args.plot:
        stripplot.draw(show, args.plot)
    return report(show)


if __name__ == "__main__":
    sys.exit(main())
