"""Where each zoom picture sits inside the one around it, worked out from the zoom's own scale rules.

The zoom draws three pictures nested and centred. Every frame each place's scale grows by 1.1 (kept in
single precision); when the middle place reaches 1 the places move out one step and the next picture
enters the inner place at 0.002. A picture that enters next to another therefore stays a fixed factor
smaller than it: the middle place's scale at that moment divided by 0.002. This module replays the
zoom frame by frame to find those factors, so the generator can paint each picture's successor into
its centre at the size at which it will really appear.
"""

import math

import numpy as np

PICTURES = 10
# The chain runs 0, 1, ..., 9 and then 1 again: picture 0 is only ever the first outer picture.
FIRST_REPEATING = 1

GROWTH = 1.1
START_OUTER = 1.0
START_MIDDLE = 0.050000012
INNER_ENTRY = 0.002
TICK_SECONDS = 0.033
SCENE_SECONDS = 16.13

# A picture's alpha: opaque in the middle, fading to nothing towards its edges. When a picture moves
# out to the outer place its scale is at least 1, and the screen then shows at most the central
# 0.552 of its half-width and half-height (its corners at 0.552 in both), so everything up to
# OPAQUE_TO is kept fully opaque and the dropped outer picture is never seen when it goes.
OPAQUE_TO = 0.62
CLEAR_FROM = 0.98
# The norm that measures the distance from the centre: close to the square's, with rounded corners.
EDGE_NORM = 8


def next_picture(i):
    return i + 1 if i + 1 < PICTURES else FIRST_REPEATING


def pair_factors():
    """{(outer picture, inner picture): [size factors at which they appear together], ...}."""
    f32 = np.float32
    scales = [f32(START_OUTER), f32(START_MIDDLE), f32(INNER_ENTRY)]
    places = [0, 1, 2]
    factors = {(0, 1): [scales[0] / scales[1]], (1, 2): [scales[1] / scales[2]]}
    frames = int(SCENE_SECONDS / TICK_SECONDS) + 1
    for _ in range(frames):
        scales = [f32(float(s) * GROWTH) for s in scales]
        if scales[1] >= 1:
            scales = [scales[1], scales[2], f32(INNER_ENTRY)]
            places = [places[1], places[2], next_picture(places[2])]
            factors.setdefault((places[1], places[2]), []).append(scales[1] / scales[2])
    return {pair: [float(f) for f in fs] for pair, fs in factors.items()}


def embed_factors():
    """For each picture, the factor at which its successor is painted into its centre.

    A pair that meets more than once (at different factors, since the inner place's fresh start
    alternates the gaps) takes their geometric mean; the fading edges hide the few per cent left.
    A pair that never meets during the scene takes the mean of all factors.
    """
    met = pair_factors()
    everything = [f for fs in met.values() for f in fs]
    fallback = math.exp(sum(map(math.log, everything)) / len(everything))
    result = {}
    for i in range(PICTURES):
        fs = met.get((i, next_picture(i)))
        result[i] = math.exp(sum(map(math.log, fs)) / len(fs)) if fs else fallback
    return result


def edge_alpha(w, h):
    """Alpha in [0, 1] over a w x h picture: opaque in the middle, clear at the rim."""
    nx = np.abs((np.arange(w) + 0.5) / w * 2 - 1)
    ny = np.abs((np.arange(h) + 0.5) / h * 2 - 1)
    x, y = np.meshgrid(nx, ny)
    d = (x**EDGE_NORM + y**EDGE_NORM) ** (1.0 / EDGE_NORM)
    t = np.clip((d - OPAQUE_TO) / (CLEAR_FROM - OPAQUE_TO), 0.0, 1.0)
    return 1.0 - t * t * (3 - 2 * t)
