"""Where each credit's words sit in its picture, worked out from the credits scene's own flights.

The scene starts its twelve credit pictures at places and speeds drawn from the C library's rand, which
the show never seeds, and moves each left by its own speed every frame, so every run flies them alike.
The pictures are added onto the screen, so where two credits' words meet nothing brings the nearer one
forward: both glows sum and neither reads. This module replays the flights and gives each credit the
height in its picture where its words keep clear of the words of every credit that meets it on the
screen.
"""

import itertools
import math

import numpy as np

# The C library's rand: additive feedback over 31 words, seeded with 1 by a multiplicative congruential
# sequence, its first 310 results thrown away.
RAND_WORDS = 31
RAND_SEPARATION = 3
RAND_DISCARDED = 310
RAND_MODULUS = 2147483647
RAND_MULTIPLIER = 16807

EARLIER_DRAWS = 18  # the first scene's, made before the credits scene initialises
CREDITS = 12
SPEED_RANGE = (0.01, 0.04)  # world units per frame
Y_RANGE = (-0.6, 0.6)  # world units, up
X_RANGE = (1.0, 5.0)  # on or beyond the screen's right edge

SCREEN_W, SCREEN_H = 1024, 768
VIEW_DEPTH = 1.81
PIXELS_PER_UNIT = SCREEN_H / 2 / (VIEW_DEPTH * math.tan(math.radians(22.5)))  # under the 45-degree view
TICK_SECONDS = 0.033
SCENE_SECONDS = 18.4
# Frame n reads the clock at (n - 1) ticks; the first reading past the scene's length is still drawn.
FRAMES = int(SCENE_SECONDS / TICK_SECONDS) + 2


def system_rand():
    """The values of the C library's rand, unseeded, one by one."""
    state = [1]
    for _ in range(1, RAND_WORDS):
        state.append(RAND_MULTIPLIER * state[-1] % RAND_MODULUS)
    front, rear = RAND_SEPARATION, 0
    for drawn in itertools.count():
        state[front] = (state[front] + state[rear]) & 0xFFFFFFFF
        result = state[front] >> 1
        front, rear = (front + 1) % RAND_WORDS, (rear + 1) % RAND_WORDS
        if drawn >= RAND_DISCARDED:
            yield result


def flights():
    """Each credit's (speed, start x, y) in world units, drawn as the scene draws them: in single precision,
    per credit its speed, y and then x."""
    f32 = np.float32
    draws = system_rand()
    for _ in range(EARLIER_DRAWS):
        next(draws)

    def random_range(low, high):
        r = f32(next(draws)) * f32(2.0**-31)
        return float((f32(high) - f32(low)) * r + f32(low))

    result = []
    for _ in range(CREDITS):
        speed = random_range(*SPEED_RANGE)
        y = random_range(*Y_RANGE)
        result.append((speed, random_range(*X_RANGE), y))
    return result


def screen_paths():
    """Per credit, its centre's screen column in every frame (an array) and its screen row (y down)."""
    frame = np.arange(FRAMES)
    return [
        (SCREEN_W / 2 + (x - frame * speed) * PIXELS_PER_UNIT, SCREEN_H / 2 - y * PIXELS_PER_UNIT)
        for speed, x, y in flights()
    ]


def meetings(widths):
    """The pairs of credits whose words, centred and of the given widths in pixels, share screen columns
    in some frame."""
    paths = screen_paths()
    pairs = []
    for i, j in itertools.combinations(range(CREDITS), 2):
        (xi, _), (xj, _) = paths[i], paths[j]
        left = np.maximum(np.maximum(xi - widths[i] / 2, xj - widths[j] / 2), 0)
        right = np.minimum(np.minimum(xi + widths[i] / 2, xj + widths[j] / 2), SCREEN_W)
        if np.any(right > left):
            pairs.append((i, j))
    return pairs


def word_tops(widths, picture_h, block_h, gap, tops):
    """For each credit, the row of its picture where its block of words (block_h rows) begins, one of tops,
    so that the blocks of any two credits that meet on the screen are at least gap rows apart. Credits are
    placed from the top of the screen down, each as near the middle of tops as the ones placed before
    allow, stepping back where a later one finds no room."""
    rows = [row for _, row in screen_paths()]
    met = meetings(widths)
    neighbours = {i: [b if a == i else a for a, b in met if i in (a, b)] for i in range(CREDITS)}
    middle = (tops[0] + tops[-1]) / 2
    candidates = sorted(tops, key=lambda top: (abs(top - middle), top))
    order = sorted(range(CREDITS), key=lambda i: rows[i])
    placed = {}

    def screen_top(i, top):
        return rows[i] - picture_h / 2 + top

    def clear(i, top):
        return all(abs(screen_top(i, top) - screen_top(k, placed[k])) >= block_h + gap
                   for k in neighbours[i] if k in placed)

    def place(n):
        if n == len(order):
            return True
        i = order[n]
        for top in candidates:
            if clear(i, top):
                placed[i] = top
                if place(n + 1):
                    return True
                del placed[i]
        return False

    if not place(0):
        raise ValueError("the credits' words cannot all keep clear of each other in pictures this tall")
    return [placed[i] for i in range(CREDITS)]
