#!/usr/bin/python3
"""Measures how the soundtrack's accents meet the show: for every hand-over between scenes and every strong
visible event, the nearest strong onset, its offset and its strength against the 4 s around it.

Onsets are spectral flux: 1024-sample Hann frames every 256 samples (5.8 ms), magnitudes compressed as
log(1 + 1000 |X|) with a full-scale sine at |X| = 1, and the rectified rise from one frame to the next summed
over all bins. A peak is a flux value that is the largest within 23 ms either side. Around each event:
- strength: the peak's flux against the median flux of every frame in the 4 s window ("x median");
- rank: its place among the window's peaks, strongest first; top %: the share of the window's frames with
  at least its flux;
- a strong onset is one of the window's strongest peaks (the top tenth, at least the strongest one); the
  table gives the nearest, and the strongest peak within one tick (33 ms), which is what a viewer hears as
  the accent on the event;
- the accent is clear when that peak is at least 4x the median and only the accents of other events (peaks
  within a tick of them) are stronger in the window: events a second apart share their 4 s.

Usage: tools/music/cuts.py [TRACK.ogg|.wav] [--render-timeline FILE] [--spectrograms DIR]
       FILE: the output of `show-render timeline`; without it the hand-overs come from timeline.py.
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

import timeline as tl  # noqa: E402
from synth import SR  # noqa: E402

HOP = 256
FRAME = 1024
COMPRESSION = 1000.0
PEAK_REACH = 4          # hops either side (23 ms) that a peak must top
WINDOW_SECONDS = 4.0    # the stretch an accent is judged against, centred on the event
TICK_SECONDS = tl.TICK_MS / 1000.0
STRONG_SHARE = 0.1      # the strongest tenth of a window's peaks are its strong onsets
CLEAR_STRENGTH = 4.0
SPECTROGRAM_SECONDS = 3.0
SPECTROGRAM_SIZE = (900, 360)
SPECTROGRAM_TOP_HZ = 16000.0
SPECTROGRAM_FLOOR_DB = -90.0

# The visible events that call for an accent, by scene and key moment of timeline.py.
VISIBLE = [
    ("mushroom1", "spawn1", "first spawn flash"),
    ("mushroom1", "spawn2", "second spawn flash"),
    ("mushroom1", "spawn3", "third spawn flash"),
    ("mushroom1", "spawn4", "fourth spawn flash"),
    ("title", "word1", "title word 'find' lands"),
    ("title", "word2", "title word 'the' lands"),
    ("title", "word3", "title word 'vrolp' lands"),
    ("jumphero", "spawn1", "hero materialises 1"),
    ("jumphero", "spawn2", "hero materialises 2"),
    ("jumphero", "spawn3", "hero materialises 3"),
    ("jumphero", "spawn4", "hero materialises 4"),
    ("metaballs", "doors_open", "doors open on the blob"),
    ("finding", "spawn", "hero and blob turn to sparkles"),
    ("mushroom2", "hero_alone", "background vanishes"),
    ("end", "word1", "end word 'the' lands"),
    ("end", "word2", "end word 'end' lands"),
    ("end", "word3", "end word '00' lands"),
]


def read_track(path):
    """The track as mono floats at SR, decoded with oggdec unless it is a WAV file already."""
    with tempfile.TemporaryDirectory() as scratch:
        if not path.endswith(".wav"):
            decoded = os.path.join(scratch, "track.wav")
            subprocess.run(["oggdec", "-Q", "-o", decoded, path], check=True)
            path = decoded
        with wave.open(path) as track:
            assert track.getframerate() == SR and track.getsampwidth() == 2
            pcm = np.frombuffer(track.readframes(track.getnframes()), "<i2")
            return pcm.reshape(-1, track.getnchannels()).mean(axis=1) / 32768.0


def spectra(mono):
    """Magnitudes of every frame (frames x bins), scaled so a full-scale sine peaks at 1, and each frame's
    centre time in seconds."""
    count = (len(mono) - FRAME) // HOP + 1
    window = np.hanning(FRAME)
    scale = 2.0 / window.sum()
    mags = np.empty((count, FRAME // 2 + 1), dtype=np.float32)
    for first in range(0, count, 4096):
        index = np.arange(first, min(count, first + 4096))[:, None] * HOP + np.arange(FRAME)
        mags[first:first + len(index)] = np.abs(np.fft.rfft(mono[index] * window, axis=1)) * scale
    return mags, (np.arange(count) * HOP + FRAME / 2) / SR


def flux(mags):
    compressed = np.log1p(COMPRESSION * mags)
    rise = np.maximum(np.diff(compressed, axis=0), 0).sum(axis=1)
    return np.concatenate([[0.0], rise])


def peaks(values):
    """Indices of the values that are the largest within PEAK_REACH either side (the first of equals)."""
    padded = np.concatenate([np.full(PEAK_REACH, -1.0), values, np.full(PEAK_REACH, -1.0)])
    neighbours = np.lib.stride_tricks.sliding_window_view(padded, 2 * PEAK_REACH + 1)
    top = neighbours.max(axis=1)
    return np.flatnonzero((values >= top) & (values > 0) & (np.argmax(neighbours, axis=1) == PEAK_REACH))


def events(render_timeline=None):
    """(seconds, kind, what) of every hand-over (kind "cut") and visible event (kind "event"), in show
    order."""
    starts = rendered_starts(render_timeline) if render_timeline else tl.scene_starts()[0]
    found = [(starts[name], "cut", name + " begins") for name, _, _ in tl.SCENES[1:]]
    moments = {name: moments for name, _, moments in tl.SCENES}
    for scene, key, what in VISIBLE:
        found.append((starts[scene] + moments[scene][key] * TICK_SECONDS, "event", what))
    return sorted(found)


def rendered_starts(path):
    """Scene starts read from `show-render timeline`, checked against timeline.py's."""
    ticks = []
    with open(path) as table:
        for line in table:
            fields = line.split()
            if len(fields) == 7 and fields[0].isdigit():
                ticks.append(int(fields[2]))
    names = [name for name, _, _ in tl.SCENES]
    if len(ticks) != len(names):
        sys.exit(f"{path}: {len(ticks)} scenes, timeline.py has {len(names)}")
    ours, _ = tl.scene_starts()
    starts = {name: tick * TICK_SECONDS for name, tick in zip(names, ticks)}
    for name in names:
        if abs(starts[name] - ours[name]) > 1e-6:
            print(f"warning: {name} starts at {starts[name]:.3f} s in the renderer, {ours[name]:.3f} s in "
                  "timeline.py", file=sys.stderr)
    return starts


def judge(at, values, times, peak_index, others):
    """The accent at `at`: the nearest strong onset and the strongest peak within a tick, each as (offset s,
    x median, rank, peak count, top share), and whether that peak is a clear accent (others: the times of
    the other events)."""
    window = np.abs(times - at) <= WINDOW_SECONDS / 2
    median = np.median(values[window])
    around = peak_index[np.abs(times[peak_index] - at) <= WINDOW_SECONDS / 2]
    strengths = np.sort(values[around])[::-1]

    def describe(index):
        value = values[index]
        rank = int(np.sum(strengths > value)) + 1
        top = np.mean(values[window] >= value)
        return times[index] - at, value / median, rank, len(strengths), top

    strong = around[values[around] >= strengths[max(0, int(len(strengths) * STRONG_SHARE) - 1)]]
    nearest = strong[np.argmin(np.abs(times[strong] - at))]
    close = around[np.abs(times[around] - at) <= TICK_SECONDS + 1e-9]
    if not len(close):
        return describe(nearest), None, False
    best = close[np.argmax(values[close])]
    stronger = around[values[around] > values[best]]
    claimed = [np.any(np.abs(others - times[index]) <= TICK_SECONDS + 1e-9) for index in stronger]
    return describe(nearest), describe(best), values[best] / median >= CLEAR_STRENGTH and all(claimed)


def report(track, render_timeline, spectrogram_dir):
    mono = read_track(track)
    mags, times = spectra(mono)
    values = flux(mags)
    peak_index = peaks(values)
    print(f"{track}: {len(mono) / SR:.3f} s; onsets per {HOP} samples ({1000 * HOP / SR:.1f} ms), judged "
          f"against the {WINDOW_SECONDS:.0f} s around each event")
    print(f"{'time s':>8}  {'event':34s} {'nearest strong onset':>28}   {'strongest within a tick':>30}")
    print(f"{'':>8}  {'':34s} {'ms':>7} {'x med':>6} {'rank':>7} {'top%':>6}   "
          f"{'ms':>7} {'x med':>6} {'rank':>7} {'top%':>6}  accent")
    missing = 0
    found = events(render_timeline)
    moments = np.array([at for at, _, _ in found])
    for at, kind, what in found:
        nearest, at_tick, is_clear = judge(at, values, times, peak_index, moments[moments != at])
        what = f"{kind}: {what}" if kind == "cut" else what
        columns = [format_onset(nearest), format_onset(at_tick)]
        verdict = "clear" if is_clear else "WEAK"
        missing += not is_clear
        print(f"{at:8.3f}  {what:34s} {columns[0]}   {columns[1]}  {verdict}")
        if spectrogram_dir:
            draw_spectrogram(mags, times, values, at, what, spectrogram_dir)
    print(f"{missing} event(s) without a clear accent within a tick (at least {CLEAR_STRENGTH:.0f}x the "
          "median, and nothing stronger around it but other events' accents)")


def format_onset(onset):
    if onset is None:
        return f"{'none':>7} {'':>6} {'':>7} {'':>6}"
    offset, strength, rank, count, top = onset
    return f"{1000 * offset:+7.1f} {strength:6.1f} {f'{rank}/{count}':>7} {100 * top:6.2f}"


def draw_spectrogram(mags, times, values, at, what, out_dir):
    """A PNG of the 3 s around the event: the spectrum (0 to 16 kHz, dB from full scale) above the onset
    flux, the event as a white line and one tick either side of it as grey lines."""
    from PIL import Image, ImageDraw

    width, height = SPECTROGRAM_SIZE
    flux_height = height // 4
    frames = np.flatnonzero(np.abs(times - at) <= SPECTROGRAM_SECONDS / 2)
    bins = int(SPECTROGRAM_TOP_HZ / (SR / FRAME))
    db = 20 * np.log10(np.maximum(mags[frames, :bins], 1e-9))
    level = np.clip(1 - db / SPECTROGRAM_FLOOR_DB, 0, 1)
    columns = np.linspace(0, len(frames) - 1, width).astype(int)
    rows = np.linspace(bins - 1, 0, height - flux_height).astype(int)
    heat = level[columns][:, rows].T
    picture = np.stack([np.clip(3 * heat - 0.9, 0, 1), np.clip(3 * heat - 1.7, 0, 1),
                        np.clip(np.sin(np.pi * heat) * 0.8 + np.clip(3 * heat - 2.2, 0, 1), 0, 1)], axis=-1)
    image = Image.new("RGB", (width, height))
    image.paste(Image.fromarray((picture * 255).astype(np.uint8)), (0, 0))
    draw = ImageDraw.Draw(image)
    curve = values[frames][columns] / max(1e-9, values[frames].max())
    base = height - 1
    draw.line([(x, base - int(v * (flux_height - 4))) for x, v in enumerate(curve)], fill=(120, 220, 120))
    first, last = times[frames[0]], times[frames[-1]]
    for t, colour in ((at - TICK_SECONDS, (140, 140, 140)), (at + TICK_SECONDS, (140, 140, 140)),
                      (at, (255, 255, 255))):
        x = int((t - first) / (last - first) * (width - 1))
        draw.line([(x, 0), (x, height)], fill=colour)
    draw.text((4, 2), f"{at:.3f} s  {what}  (0-16 kHz, onset flux below)", fill=(255, 255, 255))
    name = f"{at:08.3f}_" + "".join(c if c.isalnum() else "_" for c in what).strip("_") + ".png"
    image.save(os.path.join(out_dir, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("track", nargs="?", default=os.path.join(HERE, "..", "..", "data", "muzon_dlya_tarvik.ogg"))
    parser.add_argument("--render-timeline", help="the output of `show-render timeline`")
    parser.add_argument("--spectrograms", help="writes a spectrogram around each event into this folder")
    args = parser.parse_args()
    if args.spectrograms:
        os.makedirs(args.spectrograms, exist_ok=True)
    report(os.path.normpath(args.track), args.render_timeline, args.spectrograms)


if __name__ == "__main__":
    main()
