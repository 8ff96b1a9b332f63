"""The score: what plays in each scene of the show, in D minor, around one eight-bar theme.

Every section starts and ends on a scene hand-over or a key moment from timeline.py. A section holds a whole
number of beats, so its tempo is the one that fits (110 to 132 beats a minute), and every hand-over is a
downbeat that lands on a hit; where a build leads into it, the band stops short an eighth (or a sixteenth)
before, so the hit lands on a gap. Accents that picture events call for (a word landing, a door opening, a
spawn flash) are placed at their own times on top.
"""

import numpy as np

import synth
import timeline as tl

# Chords: (bass note, pad voicing), MIDI note numbers.
CHORDS = {
    "Dm": (38, [62, 65, 69, 74]),
    "Dm9": (38, [62, 64, 65, 69, 72]),
    "Bb": (34, [62, 65, 70, 74]),
    "Bbmaj7": (34, [62, 65, 69, 70]),
    "F": (41, [60, 65, 69, 72]),
    "C": (36, [60, 64, 67, 72]),
    "Gm": (43, [62, 67, 70, 74]),
    "A": (45, [61, 64, 69, 73]),
    "Asus": (45, [62, 64, 69, 74]),
    "Dadd9": (38, [62, 64, 66, 69, 74]),
}

# The theme: (beat, length in beats, note) over eight bars of THEME_CHORDS.
THEME = [
    (0, 1.5, 74), (1.5, 0.5, 76), (2, 1, 77), (3, 1, 81),
    (4, 1.5, 79), (5.5, 0.5, 77), (6, 2, 74),
    (8, 1.5, 72), (9.5, 0.5, 74), (10, 1, 77), (11, 1, 81),
    (12, 3, 79), (15, 1, 76),
    (16, 1.5, 74), (17.5, 0.5, 76), (18, 1, 77), (19, 1, 81),
    (20, 1.5, 82), (21.5, 0.5, 81), (22, 1, 79), (23, 1, 77),
    (24, 1.5, 79), (25.5, 0.5, 77), (26, 1, 76), (27, 1, 74),
    (28, 2, 73), (30, 1, 76), (31, 1, 69),
]
THEME_CHORDS = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A"]
D_MINOR = [62, 64, 65, 67, 69, 70, 72]
# The blob's spawn animation rings one note higher up the scale with each of its eight pictures.
SPAWN_STEPS = [74, 76, 77, 79, 81, 82, 84, 86]


def diatonic_shift(note, degrees):
    """Moves a note of D minor (C sharp counts as C) by scale degrees."""
    note = note - 1 if note % 12 == 1 else note
    octave, pc = divmod(note - 62, 12)
    index = [n - 62 for n in D_MINOR].index(pc) + degrees
    return D_MINOR[index % 7] + 12 * (octave + index // 7)


class Section:
    """A named stretch of the show holding a whole number of beats, four to the bar."""

    def __init__(self, start, end, beats, name):
        self.start, self.end, self.beats, self.name = start, end, beats, name
        self.beat = (end - start) / beats

    def at(self, beat):
        return self.start + beat * self.beat

    def secs(self, beats):
        return beats * self.beat

    def bars(self):
        return int(np.ceil(self.beats / 4))

    def steps(self, bars, pattern):
        """(time, symbol, bar, step) for every non-'.' symbol of a one-bar pattern over the bars given;
        steps that fall at or past the section's end are left out."""
        per_beat = len(pattern) / 4
        for bar in bars:
            for step, symbol in enumerate(pattern):
                beat = bar * 4 + step / per_beat
                if symbol != "." and beat < self.beats - 1e-9:
                    yield self.at(beat), symbol, bar, step


class Score:
    def __init__(self, mix):
        self.mix = mix
        self.rng = mix.rng
        self.tempo_map = []  # (start in seconds, beat in seconds) of every section, for the echo's timing
        self.sections = []  # every Section in show order, for the score's structure beside the track
        self.accents = set()  # seconds of every hit placed for a hand-over or a visible event

    def section(self, start, end, beats, name):
        sec = Section(start, end, beats, name)
        self.tempo_map.append((start, sec.beat))
        self.sections.append(sec)
        return sec

    # ---- building blocks ----

    def pad(self, at, seconds, chord, gain=0.05, bright=0.25, attack=0.4, release=0.6, octave=0):
        for note in CHORDS[chord][1]:
            for detune, pan in ((-8, -0.7), (0, 0.0), (8, 0.7)):
                voice = synth.pad_voice(note + 12 * octave, seconds, bright, detune, attack, release,
                                        self.rng.random())
                self.mix.add("pad", at, voice, gain, pan, reverb=0.35)

    def pads(self, sec, chords, bars=None, **style):
        for bar in bars if bars is not None else range(sec.bars()):
            length = min(sec.at(bar * 4 + 4), sec.end) - sec.at(bar * 4)
            self.pad(sec.at(bar * 4), length, chords[bar % len(chords)], **style)

    def stab(self, at, chord, gain=0.09, seconds=0.6, bright=0.7):
        for note in CHORDS[chord][1] + [CHORDS[chord][0] + 12]:
            for pan in (-0.4, 0.4):
                sound = synth.pluck(note, seconds, bright, decay=0.25, phase=self.rng.random())
                self.mix.add("keys", at, sound, gain, pan, reverb=0.3, delay=0.15)

    def stabs(self, sec, chords, bars, pattern, gain, seconds, bright):
        for at, _, bar, _ in sec.steps(bars, pattern):
            self.stab(at, chords[bar], gain, seconds, bright)

    def bassline(self, sec, chords, pattern, bars=None, gain=0.42, bright=0.3, env=0.35, gate=0.8):
        """pattern: one bar of steps; 'x' plays the chord's root, 'o' an octave up, '5' its fifth."""
        bars = bars if bars is not None else range(sec.bars())
        step = 4 / len(pattern)
        for at, symbol, bar, _ in sec.steps(bars, pattern):
            root = CHORDS[chords[bar % len(chords)]][0]
            note = root + {"x": 0, "o": 12, "5": 7}[symbol]
            sound = synth.bass(note, sec.secs(step) * gate, bright, env)
            self.mix.add("bass", at, sound, gain * (0.95 + 0.1 * self.rng.random()))

    def arp(self, sec, chords, bars, gain=0.07, bright=(0.3, 0.3), order=(0, 1, 2, 3, 2, 1, 3, 1), octave=12):
        total = len(bars) * 16
        count = 0
        for at, _, bar, step in sec.steps(bars, "x" * 16):
            voicing = CHORDS[chords[bar % len(chords)]][1]
            note = voicing[order[step % len(order)] % len(voicing)] + octave
            b = bright[0] + (bright[1] - bright[0]) * count / max(1, total - 1)
            sound = synth.pluck(note, sec.secs(0.2), b, decay=0.12, phase=self.rng.random())
            self.mix.add("keys", at, sound, gain, 0.35 if step % 2 else -0.35, reverb=0.15, delay=0.25)
            count += 1

    def melody(self, sec, notes, first_beat=0, voice="lead", gain=0.3, transpose=0, pan=0.1, delay=0.2,
               legato=0.92):
        for beat, length, note in notes:
            at_beat = first_beat + beat
            if at_beat >= sec.beats - 1e-9:
                continue
            seconds = sec.secs(length) * legato
            if voice == "lead":
                sound = synth.lead(note + transpose, seconds)
            elif voice == "bell":
                sound = synth.bell(note + transpose, max(1.5, seconds * 2))
            else:
                sound = synth.soft_lead(note + transpose, seconds)
            self.mix.add("lead", sec.at(at_beat), sound, gain, pan, reverb=0.25, delay=delay)

    def drums(self, sec, name, pattern, bars, gain=1.0, pan=0.0, accent=1.0):
        """'x' hits at gain, 'X' at gain x accent, 'g' a ghost note at a third of it."""
        for at, symbol, _, _ in sec.steps(bars, pattern):
            level = {"x": 1.0, "X": accent, "g": 0.33}[symbol]
            self.mix.drum(name, at, gain * level, pan)

    def tom_fill(self, sec, beat, pan_from, pan_step):
        """Two beats of triplets down the toms, from high to low, moving across the stereo field."""
        for i, name in enumerate(("high_tom", "high_tom", "mid_tom", "mid_tom", "low_tom", "low_tom")):
            self.mix.drum(name, sec.at(beat) + i * sec.secs(1 / 3), 0.5, pan=pan_from + pan_step * i)

    def roll(self, start, end, per_second_from, per_second_to, gain_from, gain_to, name="snare"):
        """A roll speeding up and swelling from start to end."""
        at = start
        while at < end - 1e-6:
            p = (at - start) / (end - start)
            self.mix.drum(name, at, gain_from + (gain_to - gain_from) * p ** 1.5, pan=0.1 * np.sin(at * 7))
            at += 1.0 / (per_second_from + (per_second_to - per_second_from) * p)

    def impact(self, at, gain=1.0, with_boom=True):
        self.accents.add(at)
        self.mix.drum("crash", at, 0.9 * gain, pan=0.2)
        self.mix.drum("kick", at, 0.9 * gain)
        if with_boom:
            self.mix.add("fx", at, synth.boom(self.rng), 0.55 * gain, reverb=0.2)

    def land(self, at, gain=1.0, chord=None, with_boom=True):
        """The hit that a cut lands on: the impact, and a chord stab that tells the new section's harmony."""
        self.impact(at, gain, with_boom)
        self.mix.drum("clap", at, 0.6 * gain)
        if chord:
            self.stab(at, chord, 0.1 * gain, seconds=0.9)

    def stop_into(self, at, seconds):
        """The band breaks off `seconds` before a hit at `at`, so the hit lands on a gap."""
        self.mix.stop(at - seconds, at)

    def rise_into(self, at, seconds, gain=0.5):
        """A noise riser that peaks exactly at `at`."""
        self.mix.add("fx", at - seconds, synth.riser(self.rng, seconds), gain, reverb=0.3)

    def whoosh_into(self, at, seconds, gain=0.5, pan=0.0):
        self.mix.add("fx", at - seconds, synth.whoosh(self.rng, seconds), gain, pan, reverb=0.3)

    def chime(self, at, note, gain=0.2, pan=0.0):
        self.mix.add("lead", at, synth.bell(note, 2.5, ratio=1.41, index=1.5, decay=0.8), gain, pan,
                     reverb=0.5, delay=0.3)

    def flash(self, at, note, gain=0.2, pan=0.0):
        """A chime with a hat's click on it, for a picture that flashes up: sharp enough to stand out of the
        groove, and gone before a hit that follows a few ticks later."""
        self.accents.add(at)
        self.chime(at, note, gain, pan)
        self.mix.drum("hat", at, 3 * gain, pan)

    def bell_hit(self, at, note):
        """A soft hit under a chime and its lower octave, for the quiet end."""
        self.impact(at, 0.5)
        self.chime(at, note, 0.28)
        self.chime(at, note - 12, 0.18)

    # ---- the show, scene by scene ----

    def compose(self):
        starts, _ = tl.scene_starts()
        ends = {name: starts[name] + tl.scene_length(name) for name in starts}
        self.opening(starts["mushroom1"], ends["mushroom1"])
        self.zoom(starts["zoom"], ends["zoom"])
        self.title(starts["title"], ends["title"])
        self.main_groove(starts["jumphero"], ends["jumphero"])
        self.credits(starts["credits"], ends["credits"])
        self.tunnel(starts["tunnel"], ends["tunnel"])
        self.metaballs(starts["metaballs"], ends["metaballs"])
        self.finding(starts["finding"], ends["finding"])
        self.reprise(starts["mushroom2"], ends["mushroom2"])
        self.ending(starts["end"], ends["end"])

    def opening(self, start, end):
        """Gentle: a pad fades in and a bell sings the theme's first half while the hero walks and looks
        around; the hero's steps tick on a shaker, its leap glides, each spawn flash rings higher."""
        sec = self.section(start, end, 20, "opening")
        self.pads(sec, ["Dm9", "Dm9", "Bbmaj7", "F", "C"], gain=0.03, bright=0.18, attack=1.2, release=1.2)
        self.melody(sec, THEME[:13], first_beat=4, voice="bell", gain=0.22, pan=-0.1, delay=0.3)
        for bar, chord in enumerate(["Dm", "Dm", "Bb", "F", "C"]):
            if bar:
                self.mix.add("bass", sec.at(bar * 4), synth.bass(CHORDS[chord][0], sec.secs(3.8), 0.05, 0.05),
                             0.3)
        walks = [(start + 0.033, tl.moment("mushroom1", "look_left")),
                 (tl.moment("mushroom1", "walk_on"), tl.moment("mushroom1", "rise"))]
        for walk_from, walk_to in walks:
            for at, _, _, _ in sec.steps(range(sec.bars()), "x.x.x.x."):
                if walk_from <= at < walk_to:
                    self.mix.drum("shaker", at, 0.5, pan=-0.3)
        for key, note, pan in (("look_left", 86, -0.6), ("look_right", 89, 0.6), ("look_left_again", 86, -0.6)):
            sound = synth.pluck(note, 0.08, 0.4, decay=0.05, shape="triangle")
            self.mix.add("keys", tl.moment("mushroom1", key), sound, 0.25, pan, reverb=0.3)
        rise, fall = tl.moment("mushroom1", "rise"), tl.moment("mushroom1", "fall")
        self.mix.add("fx", rise, synth.glide(fall - rise, 62, 74), 0.35, 0.4, reverb=0.3)
        land = tl.moment("mushroom1", "spawn1")
        self.mix.add("fx", fall, synth.glide(land - fall, 74, 67), 0.25, 0.55, reverb=0.3)
        for key, note in (("spawn1", 81), ("spawn2", 84), ("spawn3", 86), ("spawn4", 89)):
            self.flash(tl.moment("mushroom1", key), note, 0.2, pan=0.55)

    def zoom(self, start, end):
        """The build: a hit as the zoom plunges in, an arpeggio opens up, the kick comes in, then bass, claps and
        hats, the theme's second half on a soft lead, and a roll and a riser into the title that stop short an
        eighth before it."""
        sec = self.section(start, end, 32, "zoom build")
        self.land(start, 1.0, "Dm")
        self.pads(sec, THEME_CHORDS, gain=0.035, bright=0.2, attack=0.3)
        self.arp(sec, THEME_CHORDS, range(8), gain=0.08, bright=(0.12, 0.8))
        self.drums(sec, "soft_kick", "x...x...x...x...", range(2, 4), 0.55)
        self.drums(sec, "kick", "x...x...x...x...", range(4, 8), 0.8)
        self.drums(sec, "clap", "....x.......x...", range(4, 7), 0.6)
        self.drums(sec, "hat", "..x...x...x...x.", range(4, 6), 0.6)
        self.drums(sec, "hat", "x.x.x.x.x.x.x.x.", range(6, 8), 0.6)
        self.bassline(sec, THEME_CHORDS, "x...x...x...x...", range(2, 4), gain=0.3, bright=0.1)
        self.bassline(sec, THEME_CHORDS, "x.x.x.x.x.x.x.x.", range(4, 8), bright=0.25)
        self.melody(sec, THEME[13:], first_beat=0, voice="soft", gain=0.26, pan=0.15)
        self.roll(sec.at(28), end, 8, 24, 0.15, 0.6)
        self.rise_into(end, sec.secs(16), 0.45)
        self.stop_into(end, sec.secs(0.5))

    def title(self, start, end):
        """Three hits, one for each title word as it lands, each a step up (D, F, A on top); a held drone
        between them; then a two-bar build into the main groove that stops short an eighth before it."""
        self.land(start, 1.0, "Dm")
        words = [tl.moment("title", key) for key in ("word1", "word2", "word3")]
        held = [start] + words
        chords = ["Dm", "Dm", "Bb", "F"]
        for i, chord in enumerate(chords[:-1]):
            self.pad(held[i], held[i + 1] - held[i] + 0.3, chord, gain=0.045, bright=0.2, attack=0.5)
        self.mix.add("bass", start, synth.bass(26, words[2] - start, 0.02, 0.02), 0.3)
        for at, chord in zip(words, chords[1:]):
            self.whoosh_into(at, 0.45, 0.45)
            self.impact(at, 0.8)
            self.stab(at, chord, 0.1, seconds=0.9)
        build = self.section(words[2], end, 8, "title build")
        self.pads(build, ["C", "A"], gain=0.04, bright=0.3, attack=0.05)
        self.bassline(build, ["C", "A"], "x.x.x.x.x.x.x.x.", gain=0.38, bright=0.2)
        self.drums(build, "kick", "x...x...x...x...", range(1), 0.7)
        self.drums(build, "kick", "x.x.x.x.x.x.x.x.", range(1, 2), 0.75)
        self.arp(build, ["C", "A"], range(2), gain=0.07, bright=(0.3, 0.85))
        self.roll(build.at(4), end, 8, 26, 0.15, 0.65)
        self.rise_into(end, build.secs(8), 0.5)
        self.stop_into(end, build.secs(0.5))

    def main_groove(self, start, end):
        """The main groove under the hero's run and jumps: the theme on the lead; a chime with a click at each
        spawn frame (no hats until the hero stands), a boing at each upward jump placed where the hero is, and
        the two ships swept across; a tom fill and a sixteenth's stop into the credits."""
        sec = self.section(start, end, 48, "main groove")
        chords = ["Dm", "Dm"] + THEME_CHORDS + ["Gm", "A"]
        self.land(start, 0.9, "Dm")
        self.pads(sec, chords, gain=0.03, bright=0.3, attack=0.05)
        self.drums(sec, "kick", "x...x...x...x...", range(12), 0.9)
        self.drums(sec, "clap", "....x.......x...", range(1, 12), 0.55)
        self.drums(sec, "hat", "gxxgxgxxgxxgxgxx", range(2, 11), 0.5, accent=1.3)
        self.drums(sec, "open_hat", "..x...x...x...x.", range(10, 12), 0.45)
        self.bassline(sec, chords, "x..x..x.x..o..x.", gain=0.42, bright=0.3)
        self.melody(sec, THEME, first_beat=8, gain=0.28)
        self.arp(sec, chords, range(2, 12), gain=0.035, bright=(0.35, 0.35))
        for key, note in (("spawn1", 77), ("spawn2", 81), ("spawn3", 84), ("spawn4", 86)):
            self.flash(tl.moment("jumphero", key), note, 0.4, pan=-0.6)
        for key, x in tl.JUMP_HERO_X.items():
            self.mix.add("fx", tl.moment("jumphero", key), synth.boing(74), 0.22, (x / 512.0 - 1) * 0.8,
                         reverb=0.2)
        for key, seconds, pan_from, pan_to in (("ship1", 1.5, 0.9, -0.9), ("ship2", 2.2, -0.9, 0.9)):
            sound = synth.whoosh(self.rng, seconds, 250, 2500)
            self.mix.add("fx", tl.moment("jumphero", key), sound, 0.55,
                         np.linspace(pan_from, pan_to, len(sound)), reverb=0.25)
        self.chime(tl.moment("jumphero", "hero_gone"), 93, 0.15, pan=0.4)
        self.tom_fill(sec, 46, pan_from=0.4, pan_step=-0.16)
        self.stop_into(end, sec.secs(0.25))

    def credits(self, start, end):
        """Lighter and funkier: offbeat chord stabs, a syncopated bass, shaker, and the theme a third higher
        on a bell; two bars of build into the tunnel."""
        sec = self.section(start, end, 40, "credits")
        chords = ["F", "C", "Dm", "Bb"] * 2 + ["Gm", "A"]
        self.land(start, 0.9, "F")
        self.pads(sec, chords, gain=0.025, bright=0.25, attack=0.1)
        self.drums(sec, "kick", "x.....x...x.....", range(8), 0.85)
        self.drums(sec, "kick", "x...x...x...x...", range(8, 10), 0.85)
        self.drums(sec, "clap", "....x.......x..g", range(8), 0.5)
        self.drums(sec, "shaker", "xgxgxgxgxgxgxgxg", range(10), 0.7)
        self.drums(sec, "open_hat", "..x...x...x...x.", range(8), 0.35)
        self.bassline(sec, chords, "x.o..xo.x..5.xo.", gain=0.4, bright=0.35, gate=0.6)
        self.stabs(sec, chords, range(8), "..x...x...x..x..", 0.045, seconds=0.12, bright=0.45)
        bell_theme = [(beat, length, diatonic_shift(note, 2)) for beat, length, note in THEME[:13]]
        self.melody(sec, bell_theme, voice="bell", gain=0.2, pan=-0.25, delay=0.35)
        self.melody(sec, bell_theme, first_beat=16, voice="bell", gain=0.2, transpose=-12, pan=0.25, delay=0.35)
        self.arp(sec, chords, range(8, 10), gain=0.07, bright=(0.3, 0.9))
        self.roll(sec.at(32), end, 4, 16, 0.15, 0.6)
        self.rise_into(end, sec.secs(8), 0.45)
        self.stop_into(end, sec.secs(0.5))

    def tunnel(self, start, end):
        """Driving: rolling sixteenth bass, sixteenth hats, a riff from the theme's opening on the lead, then
        the theme's second half; a build at the end that breaks off when the metaball doors close in."""
        sec = self.section(start, end, 40, "tunnel")
        chords = ["Dm", "Dm", "Bb", "C"] + THEME_CHORDS[4:] + ["Gm", "A"]
        self.land(start, 1.0, "Dm")
        self.pads(sec, chords, gain=0.028, bright=0.35, attack=0.05)
        self.drums(sec, "kick", "x...x...x...x...", range(10), 1.0)
        self.drums(sec, "snare", "....x.......x...", range(8), 0.55)
        self.drums(sec, "clap", "....x.......x...", range(8), 0.35)
        self.drums(sec, "hat", "xgXgxgXgxgXgxgXg", range(10), 0.5, accent=1.4)
        self.drums(sec, "open_hat", "..x...x...x...x.", range(10), 0.4)
        self.bassline(sec, chords, "xxoxxxoxxxoxxxox", gain=0.36, bright=0.3, env=0.3, gate=0.7)
        self.arp(sec, chords, range(10), gain=0.045, bright=(0.4, 0.9), order=(0, 2, 1, 3, 2, 0, 3, 1))
        riff = [(0, 0.5, 74), (0.75, 0.25, 74), (1, 0.5, 76), (1.5, 0.5, 77), (2.5, 0.5, 81), (3, 0.5, 79),
                (3.5, 0.5, 77)]
        for bar in range(4):
            shift = [0, 0, -2, -1][bar]
            self.melody(sec, [(b, l, diatonic_shift(n, shift)) for b, l, n in riff], first_beat=bar * 4,
                        gain=0.24, delay=0.25)
        self.melody(sec, [(b - 16, l, n) for b, l, n in THEME[13:]], first_beat=16, gain=0.27, delay=0.25)
        self.roll(sec.at(32), end, 8, 28, 0.2, 0.75)
        self.rise_into(end, sec.secs(8), 0.55)
        self.stop_into(end, sec.secs(0.5))

    def metaballs(self, start, end):
        """Doors closed: the groove lands on a held chord under a riser that stops short. Doors open: the drop,
        the theme in full on a doubled lead over everything; the doors slide away left and right."""
        doors = tl.moment("metaballs", "doors_open")
        self.land(start, 1.0, "Asus")
        self.pad(start, doors - start, "Asus", gain=0.05, bright=0.15, attack=0.02, release=0.3)
        self.mix.add("bass", start, synth.bass(33, doors - start - 0.05, 0.05, 0.1), 0.35)
        self.mix.drum("soft_kick", start + (doors - start) / 2, 0.6)
        self.rise_into(doors, doors - start, 0.6)
        self.roll(doors - (doors - start) / 2, doors, 6, 20, 0.1, 0.5)
        self.stop_into(doors, (doors - start) / 8)  # the doors stay shut for four beats: an eighth
        sec = self.section(doors, end, 36, "drop")
        self.land(doors, 1.1, "Dm")
        gone = tl.moment("metaballs", "doors_gone")
        for pan in (-0.9, 0.9):
            sound = synth.whoosh(self.rng, gone - doors, 2500, 300)
            self.mix.add("fx", doors, sound, 0.3, pan, reverb=0.3)
        chords = THEME_CHORDS + ["Dm"]
        self.pads(sec, chords, gain=0.035, bright=0.5, attack=0.02)
        self.drums(sec, "kick", "x...x...x...x...", range(8), 1.0)
        self.drums(sec, "kick", "x.......x.......", range(8, 9), 0.8)
        self.drums(sec, "snare", "....x.......x...", range(9), 0.6)
        self.drums(sec, "clap", "....x.......x...", range(8), 0.4)
        self.drums(sec, "hat", "xgXgxgXgxgXgxgXg", range(8), 0.45, accent=1.4)
        self.drums(sec, "open_hat", "..x...x...x...x.", range(8), 0.45)
        self.bassline(sec, chords, "x.ox.xo.x.ox.xo.", gain=0.42, bright=0.4, env=0.35, gate=0.8)
        self.arp(sec, chords, range(9), gain=0.04, bright=(0.6, 0.6))
        self.melody(sec, THEME, gain=0.3, delay=0.2)
        self.melody(sec, THEME, gain=0.14, transpose=-12, pan=-0.3, delay=0.0)
        self.mix.drum("crash", sec.at(16), 0.5, pan=-0.3)
        self.tom_fill(sec, 34, pan_from=-0.4, pan_step=0.16)

    def finding(self, start, end):
        """Bouncy while the hero runs; a glide up as it leaps; then the drums stop and each step of the spawn
        animation rings one note higher up the D minor scale, into the reprise."""
        leap, spawn = tl.moment("finding", "leap"), tl.moment("finding", "spawn")
        sec = self.section(start, leap, 13, "finding")
        chords = ["Dm", "Bb", "C", "A"]
        self.impact(start, 0.6, with_boom=False)
        self.pads(sec, chords, gain=0.03, bright=0.3, attack=0.05)
        self.drums(sec, "kick", "x.....x.x.......", range(4), 0.85)
        self.drums(sec, "clap", "....x.......x...", range(4), 0.5)
        self.drums(sec, "hat", "x.xxx.xxx.xxx.xx", range(4), 0.45)
        self.bassline(sec, chords, "x.o.x.o.x.o.x.o.", gain=0.38, bright=0.35, gate=0.45)
        self.stabs(sec, chords, range(4), "..x...x...x...x.", 0.04, seconds=0.1, bright=0.5)
        self.melody(sec, [(b, l, diatonic_shift(n, 4) - 12) for b, l, n in THEME[:10]], gain=0.22, delay=0.25)
        self.mix.add("fx", leap, synth.glide(spawn - leap, 62, 86), 0.35, 0.3, reverb=0.3)
        self.land(spawn, 1.0, "Dm9")
        self.pad(spawn, end - spawn + 0.3, "Dm9", gain=0.035, bright=0.2, attack=1.0)
        self.mix.add("bass", spawn, synth.bass(38, end - spawn, 0.03, 0.03), 0.3)
        step = tl.FINDING_SPAWN_STEP_TICKS * tl.TICK_MS / 1000.0
        # The last step's picture comes a tick before the cut: its note rings on the reprise's downbeat.
        for k, note in enumerate(SPAWN_STEPS[:-1]):
            self.chime(spawn + k * step, note, 0.25, pan=0.5)

    def reprise(self, start, end):
        """The opening again over the second background, warmer: the bell theme with a soft kick and bass;
        when the background vanishes and the hero stands alone, all but one held note falls silent."""
        alone = tl.moment("mushroom2", "hero_alone")
        sec = self.section(start, alone, 16, "reprise")
        chords = ["Dm9", "Bbmaj7", "F", "C"]
        self.flash(start, SPAWN_STEPS[-1], 0.25, pan=0.5)
        self.mix.drum("crash", start, 0.4, pan=-0.2)
        self.pads(sec, chords, gain=0.035, bright=0.22, attack=0.3, release=0.4)
        self.melody(sec, THEME[:13], voice="bell", gain=0.24, pan=-0.1, delay=0.3)
        self.melody(sec, THEME[:13], voice="soft", gain=0.12, transpose=-12, pan=0.2, delay=0.0)
        self.drums(sec, "soft_kick", "x.......x.......", range(4), 0.6)
        self.drums(sec, "shaker", "..x...x...x...x.", range(4), 0.45)
        self.bassline(sec, chords, "x.......x.......", gain=0.32, bright=0.1, gate=0.9)
        self.stop_into(alone, sec.secs(0.25))
        self.flash(alone, 93, 0.2, pan=0.3)
        self.chime(alone, 81, 0.2, pan=0.3)
        self.mix.add("lead", alone, synth.soft_lead(81, end - alone), 0.3, 0.3, reverb=0.6, delay=0.3)

    def ending(self, start, end):
        """The end's picture and each of its words (the, end, 00) land on soft hits; with the last word the
        theme comes back one more time, slow and warm, and closes on D major as the show ends."""
        words = [tl.moment("end", key) for key in ("word1", "word2", "word3")]
        held = [start] + words
        chords = ["Dm9", "Bbmaj7", "Gm"]
        self.bell_hit(start, 69)
        for i, chord in enumerate(chords):
            self.pad(held[i], held[i + 1] - held[i] + 0.2, chord, gain=0.04, bright=0.2, attack=0.8)
            self.mix.add("bass", held[i], synth.bass(CHORDS[chord][0], held[i + 1] - held[i], 0.03, 0.03), 0.3)
        for at, note in zip(words, (74, 77, 81)):
            self.whoosh_into(at, 0.6, 0.3)
            self.bell_hit(at, note)
        sec = self.section(words[2], end, 40, "ending")
        chords = THEME_CHORDS + ["Dadd9", "Dadd9"]
        self.pads(sec, chords[:8], gain=0.035, bright=0.25, attack=0.2)
        self.pad(sec.at(32), end - sec.at(32), "Dadd9", gain=0.045, bright=0.25, attack=0.05, release=0.8)
        self.drums(sec, "soft_kick", "x.......x.......", range(8), 0.7)
        self.drums(sec, "snare", "....x.......x...", range(2, 8), 0.3)
        self.drums(sec, "hat", "..x...x...x...x.", range(8), 0.4)
        self.bassline(sec, chords, "x.......x.....x.", range(8), gain=0.34, bright=0.15, gate=0.9)
        self.mix.add("bass", sec.at(32), synth.bass(38, end - sec.at(32) - 0.5, 0.05, 0.05), 0.34)
        self.melody(sec, THEME, voice="soft", gain=0.3, delay=0.25)
        self.melody(sec, THEME, first_beat=0, voice="bell", gain=0.12, pan=-0.3, delay=0.0)
        self.impact(sec.at(32), 0.6)
        for note, pan in ((74, -0.3), (78, 0.3), (81, 0.0), (86, 0.5)):
            self.chime(sec.at(32), note, 0.16, pan)
