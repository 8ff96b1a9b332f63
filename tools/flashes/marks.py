"""The seconds over the flash limit, and those near it, as the preview's timeline marks them: a small text
file written by `make flashcheck` beside its other results, one item a line:

    picture CRC32 PATH        every picture in data/ as it was checked (CRC-32 of its bytes, in hex)
    over FIRST LAST SCENE     ticks FIRST..LAST of SCENE end a second with more flashes than the limit
    near FIRST LAST SCENE     ... with NEAR_FLASHES or more, within the limit

The preview shows a scene's marks only while every picture that the scene loads is still the one checked.
"""

import os
import zlib

import flashes

NEAR_FLASHES = 2.5  # flashes in the second up to a tick that come near the limit of three


def pictures(data):
    """(path, CRC-32) of every picture under the folder data, by path."""
    found = []
    for folder, _, names in os.walk(data):
        for name in names:
            if name.endswith(".png"):
                path = os.path.join(folder, name)
                with open(path, "rb") as picture:
                    found.append((path, zlib.crc32(picture.read())))
    return sorted(found)


def runs(ticks, scenes, worst):
    """(kind, first tick, last tick, scene) of each run of ticks over or near the limit within one scene; worst
    holds, per tick, the most flashes of any kind in the second up to it."""
    found = []
    for tick, scene, count in zip(ticks, scenes, worst):
        kind = "over" if count > flashes.LIMIT else "near" if count >= NEAR_FLASHES else None
        if kind is None:
            continue
        if found and found[-1][0] == kind and found[-1][2] == tick - 1 and found[-1][3] == scene:
            found[-1][2] = tick
        else:
            found.append([kind, tick, tick, scene])
    return [tuple(run) for run in found]


def write(path, data, show):
    worst = [max(per_kind) for per_kind in zip(*show.worst.values())]
    with open(path, "w") as out:
        for picture, crc in pictures(data):
            out.write("picture %08x %s\n" % (crc, picture))
        for kind, first, last, scene in runs(show.ticks, show.scene_of_tick, worst):
            out.write("%s %d %d %d\n" % (kind, first, last, scene))
