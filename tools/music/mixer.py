"""The mixing desk: stereo buses that sounds are placed on at a time, with a pan and effect sends, and the drum
kit rendered once (a few takes of each drum, so repeated hits are not identical)."""

import numpy as np

import synth
from synth import SR

BUSES = ("drums", "bass", "pad", "keys", "lead", "fx", "reverb_send", "delay_send")
TAKES = 4
# Kit levels against each other: the kick's sub is strong, the metal is thin.
KIT_LEVELS = {"kick": 0.75, "soft_kick": 0.75, "hat": 1.5, "open_hat": 1.4, "shaker": 1.3}


class Mix:
    def __init__(self, seconds, seed):
        self.n = int(round(seconds * SR))
        self.rng = np.random.default_rng(seed)
        self.buses = {name: np.zeros((2, self.n)) for name in BUSES}
        self.kick_times = []
        self.stops = []  # (start, end) in seconds: the whole band falls silent, to come back with a hit at end
        self.kit = {
            "kick": [synth.kick(self.rng) for _ in range(TAKES)],
            "soft_kick": [synth.kick(self.rng, punch=0.4) for _ in range(TAKES)],
            "snare": [synth.snare(self.rng) for _ in range(TAKES)],
            "clap": [synth.clap(self.rng) for _ in range(TAKES)],
            "hat": [synth.hat(self.rng) for _ in range(TAKES)],
            "open_hat": [synth.hat(self.rng, open_hat=True) for _ in range(TAKES)],
            "shaker": [synth.shaker(self.rng) for _ in range(TAKES)],
            "crash": [synth.crash(self.rng) for _ in range(2)],
            "low_tom": [synth.tom(self.rng, 98.0)],
            "mid_tom": [synth.tom(self.rng, 131.0)],
            "high_tom": [synth.tom(self.rng, 175.0)],
        }

    def add(self, bus, at, sound, gain=1.0, pan=0.0, reverb=0.0, delay=0.0):
        """Places a sound (mono, or stereo of shape (2, n)) at `at` seconds. pan is -1 (left) .. 1 (right),
        one value or one per sample; mono sounds are panned with equal power."""
        start = int(round(at * SR))
        if start >= self.n or start < 0:
            return
        sound = sound[..., :self.n - start]
        if sound.ndim == 1:
            angle = (np.clip(pan, -1, 1) + 1) * np.pi / 4
            if np.ndim(angle):
                angle = angle[:sound.shape[0]]
            sound = np.stack([sound * np.cos(angle), sound * np.sin(angle)]) * np.sqrt(2)
        sound = sound * gain
        end = start + sound.shape[1]
        self.buses[bus][:, start:end] += sound
        if reverb:
            self.buses["reverb_send"][:, start:end] += sound * reverb
        if delay:
            self.buses["delay_send"][:, start:end] += sound * delay

    def stop(self, start, end):
        """Silences everything from start to end, so that the hit placed at end lands on a clean gap."""
        self.stops.append((start, end))

    def drum(self, name, at, gain=1.0, pan=0.0, reverb=0.05):
        gain *= KIT_LEVELS.get(name, 1.0)
        takes = self.kit[name]
        take = takes[int(self.rng.integers(len(takes)))]
        wobble = 1.0 + 0.06 * (self.rng.random() - 0.5)
        self.add("drums", at, take, gain * wobble, pan, reverb)
        if name in ("kick", "soft_kick"):
            self.kick_times.append(at)
