"""The show's timeline on the 33 ms tick: the one table that the score is written against.

The music starts with the first scene; the tick timer fires every 33 ms, so tick n comes n x 33 ms later. A
scene's clock starts on the tick on which the scene before it ended, and its n-th Draw reads n x 33 ms (on an
ideal tick). A script step keyed to "t > T" or "t >= T" acts on the first tick whose reading passes T, and a
scene ends on the tick whose Draw returns false; the next scene starts on that same tick. So every time here
is a whole number of ticks, counted from the start of its scene.
"""

TICK_MS = 33


def tick_at_or_after(ms):
    """The first tick whose reading is ms or more (a step keyed to t >= ms, or to t > ms - 1)."""
    return -(-ms // TICK_MS)


def tick_after(ms):
    """The first tick whose reading is above ms (a step keyed to t > ms)."""
    return ms // TICK_MS + 1


# Each scene: (name, ticks until its Draw returns false, {key moment: tick within the scene}).
# A word of the title and end scenes lands (is first drawn at x = 0) seven ticks after the tick on which its
# state begins: the state changes on one tick, the word is drawn at -1024 on the next and moves 200 pixels a
# tick, reaching 0 on the seventh.
WORD_LANDS = 7
SCENES = [
    # Ends when its closing reading reaches 10.5 s: 10500 / 33 -> tick 319 (10.527 s).
    ("mushroom1", tick_at_or_after(10500), {
        "look_left": tick_at_or_after(4300),     # stops and faces left
        "look_right": tick_at_or_after(4600),
        "look_left_again": tick_at_or_after(4900),
        "walk_on": tick_at_or_after(5200),
        "rise": tick_at_or_after(7400),
        "fall": tick_at_or_after(7800),
        "spawn1": tick_at_or_after(8300),        # the four spawn flashes
        "spawn2": tick_at_or_after(9000),
        "spawn3": tick_at_or_after(9700),
        "spawn4": tick_at_or_after(10400),
    }),
    # Ends on the first closing reading above 16.13 s: tick 489 (16.137 s).
    ("zoom", tick_after(16130), {}),
    # State 3 ends on the first reading above 10.296999 s (tick 313); the next tick returns false.
    ("title", tick_after(10296) + 1, {
        "word1": tick_after(3251) + WORD_LANDS,  # "find": state 1 on tick 99, lands on 106 (3.498 s)
        "word2": tick_after(4640) + WORD_LANDS,  # "the": lands on tick 148 (4.884 s)
        "word3": tick_after(6053) + WORD_LANDS,  # "vrolp": lands on tick 191 (6.303 s)
    }),
    # Ends when its closing reading reaches 22.5 s: tick 682 (22.506 s).
    ("jumphero", tick_at_or_after(22500), {
        "spawn1": tick_at_or_after(800),
        "spawn2": tick_at_or_after(1550),
        "spawn3": tick_at_or_after(2300),
        "spawn4": tick_at_or_after(3050),
        "run": tick_at_or_after(5200),
        # The rows in which the hero moves up the screen, and its x there (for the stereo place).
        "jump1": tick_at_or_after(12500),
        "jump2": tick_at_or_after(13500),
        "jump3": tick_at_or_after(15110),
        "jump4": tick_at_or_after(15950),
        "jump5": tick_at_or_after(17200),
        "jump6": tick_at_or_after(17640),
        "ship1": tick_at_or_after(18430),        # crosses right to left
        "ship2": tick_at_or_after(19800),        # crosses left to right
        "hero_gone": tick_at_or_after(19800 + 1195),
    }),
    # Both end on the first reading above 18.4 s: tick 558 (18.414 s).
    ("credits", tick_after(18400), {}),
    ("tunnel", tick_after(18400), {}),
    # Ends like the tunnel; the doors start to slide on the first reading above 2 s (tick 61, 2.013 s) and are
    # gone 70 ticks later.
    ("metaballs", tick_after(18400), {
        "doors_open": tick_after(2000),
        "doors_gone": tick_after(2000) + 70,
    }),
    # Counted in frames: the hero leaps from frame 186, the spawn strip starts on frame 203 and steps every 16
    # frames (more than 0.5 s gathered at 33 ms a frame), reaching its last picture on frame 315; frame 316
    # returns false (10.428 s).
    ("finding", 316, {
        "leap": 186,
        "spawn": 203,
    }),
    # Ends when its closing reading reaches 8.5 s: tick 258 (8.514 s); the background goes after 7.8 s.
    ("mushroom2", tick_at_or_after(8500), {
        "hero_alone": tick_after(7800),
    }),
    # State 3 ends on the first reading above 32.999999 s (tick 1000); the next tick returns false and the
    # show ends (33.033 s).
    ("end", tick_after(32999) + 1, {
        "word1": tick_after(2999) + WORD_LANDS,   # "the": lands on tick 98 (3.234 s)
        "word2": tick_after(6999) + WORD_LANDS,   # "end": lands on tick 220 (7.260 s)
        "word3": tick_after(10999) + WORD_LANDS,  # "00": lands on tick 341 (11.253 s)
    }),
]

FINDING_SPAWN_STEP_TICKS = 16
JUMP_HERO_X = {"jump1": 905, "jump2": 766, "jump3": 427, "jump4": 159, "jump5": 166, "jump6": 448}


def scene_starts():
    """Seconds from the music's start at which each scene starts, by name, and the show's end."""
    starts = {}
    tick = 0
    for name, ticks, _ in SCENES:
        starts[name] = tick * TICK_MS / 1000.0
        tick += ticks
    return starts, tick * TICK_MS / 1000.0


def moment(scene, key):
    """Seconds from the music's start of a scene's key moment."""
    starts, _ = scene_starts()
    for name, _, moments in SCENES:
        if name == scene:
            return starts[scene] + moments[key] * TICK_MS / 1000.0
    raise KeyError(scene)


def scene_length(scene):
    for name, ticks, _ in SCENES:
        if name == scene:
            return ticks * TICK_MS / 1000.0
    raise KeyError(scene)


SHOW_END = scene_starts()[1]


if __name__ == "__main__":
    starts, end = scene_starts()
    for name, ticks, moments in SCENES:
        print(f"{name:10s} {starts[name]:8.3f} s  {ticks:5d} ticks  {ticks * TICK_MS / 1000:7.3f} s")
        for key, tick in moments.items():
            print(f"    {key:16s} tick {tick:4d}  {starts[name] + tick * TICK_MS / 1000:8.3f} s")
    print(f"show ends  {end:8.3f} s")
