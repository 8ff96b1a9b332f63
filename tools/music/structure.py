"""The score's structure beside the track, for the preview's timeline: a small text file of show seconds that
`make music` writes with the track, one item a line:

    section START BEATS_PER_MINUTE NAME   a stretch of whole beats, four to the bar
    bar START                             each bar of the section above it
    accent AT                             a hit placed for a hand-over or a visible event
    loudness DB DB ...                    the track's level over each 33 ms tick from the show's start, in dB
                                          of full scale (floored), on as many lines as it takes
"""

import os

import numpy as np

import timeline as tl
from synth import SR

FLOOR_DB = -60.0
LEVELS_PER_LINE = 20


def path_beside(track):
    """data/x.ogg -> data/x.bars"""
    return os.path.splitext(track)[0] + ".bars"


def score_lines(score):
    """The sections with their bars, then the accents, of a composed score."""
    for sec in score.sections:
        yield f"section {sec.start:.4f} {60 / sec.beat:.3f} {sec.name}"
        for bar in range(sec.bars()):
            yield f"bar {sec.at(bar * 4):.4f}"
    for at in sorted(score.accents):
        yield f"accent {at:.4f}"


def tick_levels(mix):
    """The mastered stereo mix's RMS level over each tick of the show, in dB, floored at FLOOR_DB."""
    tick = SR * tl.TICK_MS // 1000
    ticks = int(round(tl.SHOW_END * 1000 / tl.TICK_MS))
    mono = mix.mean(axis=0)[:ticks * tick]
    mono = np.pad(mono, (0, ticks * tick - len(mono)))
    rms = np.sqrt(np.mean(mono.reshape(ticks, tick) ** 2, axis=1))
    return np.maximum(20 * np.log10(np.maximum(rms, 1e-12)), FLOOR_DB)


def write(path, score, mix):
    levels = tick_levels(mix)
    with open(path, "w") as out:
        for line in score_lines(score):
            out.write(line + "\n")
        for first in range(0, len(levels), LEVELS_PER_LINE):
            out.write("loudness " + " ".join(f"{db:.1f}" for db in levels[first:first + LEVELS_PER_LINE]) + "\n")
