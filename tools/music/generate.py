#!/usr/bin/python3
"""Writes the show's soundtrack, the same bytes on every run: renders the score, mixes and masters it, and
encodes it to Ogg Vorbis (44.1 kHz, 16-bit stereo) with a fixed stream serial number; beside it, the score's
structure and the track's loudness for the preview's timeline (structure.py: OUT.bars).

Usage: tools/music/generate.py [OUT.ogg] [--wav OUT.wav]
       (OUT.ogg defaults to the repository's data/muzon_dlya_tarvik.ogg; --wav also keeps the mastered PCM)
"""

import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import structure  # noqa: E402
import timeline  # noqa: E402
from mixer import Mix  # noqa: E402
from score import Score  # noqa: E402
from synth import SR  # noqa: E402

SEED = 20261215
OGG_SERIAL = 4041
OGG_QUALITY = "4"
# The track runs two seconds past the show's last tick, silent after it.
TAIL_SECONDS = 2.0
# The last chord fades to nothing over these seconds before the show ends.
FADE_SECONDS = 3.0
TARGET_LUFS = -15.0
CEILING_DB = -3.0
DELAY_FEEDBACK = 0.45
REVERB_WET = 0.55
DELAY_WET = 0.5
# A stop before a hit: the band, the hall and the echoes with it, fade to a tenth in 15 ms and rise again
# over the last 2 ms, so they are back in full on the hit.
STOP_FADE_OUT = 0.015
STOP_FADE_IN = 0.002
STOP_FLOOR = 0.03
# Bus levels: the bass and the booms under the rest.
BASS_LEVEL = 0.6
FX_LEVEL = 0.8


def render():
    """The unmastered stereo mix, and the score it played."""
    mix = Mix(timeline.SHOW_END + TAIL_SECONDS, SEED)
    score = Score(mix)
    score.compose()
    buses = mix.buses
    pump = effects.duck(mix.n, mix.kick_times, depth=0.45, recover=0.09)
    light_pump = effects.duck(mix.n, mix.kick_times, depth=0.25, recover=0.07)
    out = buses["drums"] + buses["lead"] + FX_LEVEL * buses["fx"]
    out += BASS_LEVEL * buses["bass"] * pump + buses["pad"] * pump + buses["keys"] * light_pump
    out += REVERB_WET * effects.reverb(buses["reverb_send"], mix.rng)
    out += DELAY_WET * effects.tempo_echo(buses["delay_send"], score.tempo_map, DELAY_FEEDBACK)
    return out * effects.stops(mix.n, mix.stops, STOP_FADE_OUT, STOP_FADE_IN, STOP_FLOOR), score


def master(mix):
    t = np.arange(mix.shape[1]) / SR
    fade_start = timeline.SHOW_END - FADE_SECONDS
    fade = np.clip((timeline.SHOW_END - t) / FADE_SECONDS, 0, 1)
    mix = mix * np.where(t < fade_start, 1.0, 0.5 - 0.5 * np.cos(np.pi * fade))
    for _ in range(2):  # limiting lowers the loudness a little; a second pass makes up for it
        mix = mix * 10 ** ((TARGET_LUFS - effects.integrated_loudness(mix)) / 20)
        mix = effects.limit(mix, CEILING_DB)
    return mix


def write_wav(path, mix):
    pcm = np.clip(np.round(mix.T * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(SR)
        out.writeframes(pcm.tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ogg", nargs="?", default=os.path.join(HERE, "..", "..", "data", "muzon_dlya_tarvik.ogg"))
    parser.add_argument("--wav", help="also keep the mastered PCM here")
    args = parser.parse_args()
    mixed, score = render()
    mix = master(mixed)
    with tempfile.TemporaryDirectory() as scratch:
        wav = args.wav or os.path.join(scratch, "music.wav")
        write_wav(wav, mix)
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", str(OGG_SERIAL), "-o",
                        os.path.normpath(args.ogg), wav], check=True)
    structure.write(structure.path_beside(os.path.normpath(args.ogg)), score, mix)
    print(f"{os.path.normpath(args.ogg)}: {mix.shape[1] / SR:.3f} s, "
          f"{effects.integrated_loudness(mix):.1f} LUFS, peak {20 * np.log10(np.max(np.abs(mix))):.2f} dBFS")


if __name__ == "__main__":
    main()
