"""The instruments: band-limited oscillators, envelopes and synthesised drums, all mono NumPy arrays.

Oscillators read one-cycle wavetables built from harmonic amplitudes, so nothing aliases: each table level
is the waveform through a 24 dB/octave low-pass at a different cutoff, and a brightness curve moves between
levels, which is how the filter sweeps and plucks are made. Noise comes from generators seeded by the caller.
"""

import numpy as np

SR = 44100
TABLE_SIZE = 2048
TABLE_LEVELS = 16
# The darkest level passes the fundamental alone; the brightest 2^7.5 (about 180) harmonics.
CUTOFF_OCTAVES = 7.5
NYQUIST_MARGIN = 0.45

_tables = {}


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def times(n):
    return np.arange(n) / SR


def _harmonic_amps(shape, count):
    k = np.arange(1, count + 1, dtype=float)
    if shape == "saw":
        return 1.0 / k
    if shape == "square":
        return np.where(k % 2 == 1, 1.0 / k, 0.0)
    if shape == "triangle":
        sign = np.where((k.astype(int) // 2) % 2 == 0, 1.0, -1.0)
        return np.where(k % 2 == 1, sign / (k * k), 0.0)
    raise ValueError(shape)


def _table(shape, top_hz, resonance):
    # Tables are shared per semitone above the highest frequency played, so the harmonics stay below Nyquist.
    top_hz = midi_hz(np.ceil(12 * np.log2(top_hz / 440.0) + 69))
    key = (shape, round(top_hz, 2), resonance)
    if key not in _tables:
        count = int(min(TABLE_SIZE // 2 - 1, max(1, NYQUIST_MARGIN * SR // top_hz)))
        base = _harmonic_amps(shape, count)
        k = np.arange(1, count + 1, dtype=float)
        levels = np.empty((TABLE_LEVELS, TABLE_SIZE + 1))
        for level in range(TABLE_LEVELS):
            cutoff = 2.0 ** (level * CUTOFF_OCTAVES / (TABLE_LEVELS - 1))
            x = k / cutoff
            response = 1.0 / ((1.0 - x * x) ** 2 + (x / resonance) ** 2)
            spectrum = np.zeros(TABLE_SIZE // 2 + 1, dtype=complex)
            spectrum[1:count + 1] = -1j * base * response * (TABLE_SIZE / 2)
            cycle = np.fft.irfft(spectrum, TABLE_SIZE)
            levels[level, :TABLE_SIZE] = cycle
            levels[level, TABLE_SIZE] = cycle[0]
        _tables[key] = levels
    return _tables[key]


def osc(freq, bright, shape="saw", resonance=1.0, phase=0.0):
    """A wavetable oscillator. freq: Hz per sample (array); bright: 0 (fundamental) .. 1 (open), one value or
    one per sample."""
    table = _table(shape, float(np.max(freq)), resonance)
    position = ((np.cumsum(freq) / SR + phase) % 1.0) * TABLE_SIZE
    index = position.astype(np.int64)
    frac = position - index
    level = np.clip(bright, 0.0, 1.0) * (TABLE_LEVELS - 1)
    low = np.minimum(np.int64(level) if np.ndim(level) == 0 else level.astype(np.int64), TABLE_LEVELS - 2)
    mix = level - low
    if np.ndim(level) == 0:
        cycle = table[low] * (1 - mix) + table[low + 1] * mix
        return cycle[index] * (1 - frac) + cycle[index + 1] * frac
    a = table[low, index] * (1 - frac) + table[low, index + 1] * frac
    b = table[low + 1, index] * (1 - frac) + table[low + 1, index + 1] * frac
    return a * (1 - mix) + b * mix


def sine(freq, phase=0.0):
    return np.sin(2 * np.pi * (np.cumsum(freq) / SR + phase))


def adsr(n, attack, decay, sustain, release, gate):
    """Amplitude envelope over n samples: attack, decay to sustain, held until gate seconds, then released."""
    t = times(n)
    env = np.where(t < attack, t / max(attack, 1e-6),
                   sustain + (1 - sustain) * np.exp(-(t - attack) / max(decay, 1e-6)))
    at_gate = np.interp(gate, t, env) if n else 0.0
    return np.where(t < gate, env, at_gate * np.exp(-(t - gate) / max(release, 1e-6)))


def length_for(gate, release):
    """Samples for a note held gate seconds whose release dies away (to about -55 dB)."""
    return int((gate + release * 6.5) * SR)


def vibrato(n, hz, depth_cents, delay):
    t = times(n)
    ramp = np.clip((t - delay) / 0.3, 0, 1)
    return 2.0 ** (ramp * depth_cents / 1200.0 * np.sin(2 * np.pi * hz * t))


def band_noise(rng, n, low_hz, high_hz, tilt=0.0):
    """White noise band-passed between two frequencies (brick-wall in the spectrum, with soft edges)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / SR)
    f_safe = np.maximum(f, 1.0)
    shape = 1.0 / (1 + (low_hz / f_safe) ** 4) / (1 + (f / high_hz) ** 4)
    if tilt:
        shape *= (f_safe / 1000.0) ** tilt
    out = np.fft.irfft(spectrum * shape, n)
    return out / (np.sqrt(np.mean(out * out)) + 1e-12)


def swept_noise(rng, n, center_hz, width_oct):
    """Noise through a band-pass whose centre follows center_hz (one value per sample), by short-time spectra."""
    hop, size = 512, 2048
    window = np.hanning(size)
    frames = (n + size) // hop + 1
    padded = np.zeros(frames * hop + size)
    padded[:n] = rng.standard_normal(n)
    out = np.zeros_like(padded)
    f = np.fft.rfftfreq(size, 1 / SR)
    octaves = np.log2(np.maximum(f, 1.0))
    for i in range(frames):
        start = i * hop
        centre = center_hz[min(start + size // 2, n - 1)]
        gain = np.exp(-0.5 * ((octaves - np.log2(centre)) / width_oct) ** 2)
        spectrum = np.fft.rfft(padded[start:start + size] * window) * gain
        out[start:start + size] += np.fft.irfft(spectrum, size) * window
    out = out[:n]
    return out / (np.sqrt(np.mean(out * out)) + 1e-12)


def soft_clip(x, drive):
    return np.tanh(drive * x) / np.tanh(drive)


# ---- drums ----

def kick(rng, punch=1.0):
    n = int(0.5 * SR)
    t = times(n)
    freq = 44.0 + 120.0 * punch * np.exp(-t / 0.032) + 30.0 * np.exp(-t / 0.004)
    body = sine(freq) * np.exp(-t / 0.2) * np.minimum(1, t / 0.002)
    click = band_noise(rng, n, 1500, 8000) * np.exp(-t / 0.004) * 0.12
    return soft_clip(body + click, 1.6)


def snare(rng):
    n = int(0.4 * SR)
    t = times(n)
    tone = (0.7 * sine(np.full(n, 186.0)) + 0.35 * sine(np.full(n, 334.0))) * np.exp(-t / 0.05)
    rattle = band_noise(rng, n, 1400, 9000, tilt=-0.3) * np.exp(-t / 0.11) * 0.45
    return (tone + rattle) * np.minimum(1, t / 0.001)


def clap(rng):
    n = int(0.35 * SR)
    t = times(n)
    noise = band_noise(rng, n, 900, 4500)
    env = np.exp(-t / 0.09) * 0.6
    for burst in (0.0, 0.011, 0.022):
        env = env + np.where(t >= burst, np.exp(-(t - burst) / 0.006), 0)
    return noise * env * 0.45


def hat(rng, open_hat=False):
    n = int((0.5 if open_hat else 0.09) * SR)
    t = times(n)
    decay = 0.16 if open_hat else 0.022
    metal = sum(np.sign(sine(np.full(n, f))) for f in (3240.0, 4710.0, 5870.0, 7380.0)) * 0.25
    metal = np.fft.irfft(np.fft.rfft(metal) * (np.fft.rfftfreq(n, 1 / SR) > 6500), n)
    noise = band_noise(rng, n, 7000, 16000)
    return (0.5 * noise + 0.6 * metal) * np.exp(-t / decay) * np.minimum(1, t / 0.0008) * 0.35


def shaker(rng):
    n = int(0.12 * SR)
    t = times(n)
    env = np.minimum(1, t / 0.012) * np.exp(-t / 0.035)
    return band_noise(rng, n, 4500, 11000) * env * 0.25


def crash(rng, seconds=4.5):
    n = int(seconds * SR)
    t = times(n)
    noise = band_noise(rng, n, 3000, 15000, tilt=-0.2)
    return noise * np.exp(-t / 0.7) * np.minimum(1, t / 0.002) * 0.3


def tom(rng, pitch_hz):
    n = int(0.45 * SR)
    t = times(n)
    freq = pitch_hz * (1 + 0.6 * np.exp(-t / 0.03))
    return (sine(freq) * np.exp(-t / 0.18) + band_noise(rng, n, 300, 3000) * np.exp(-t / 0.02) * 0.1) * 0.8


def boom(rng, seconds=2.0):
    """A deep impact: a falling sub tone under a short dark noise burst."""
    n = int(seconds * SR)
    t = times(n)
    freq = 30.0 + 50.0 * np.exp(-t / 0.15)
    sub = sine(freq) * np.exp(-t / 0.6) * np.minimum(1, t / 0.003)
    thud = band_noise(rng, n, 40, 700) * np.exp(-t / 0.08) * 0.25
    return soft_clip(sub + thud, 1.3)


# ---- effects sounds ----

def riser(rng, seconds, low_hz=300.0, high_hz=9000.0):
    n = int(seconds * SR)
    p = np.linspace(0, 1, n)
    centre = low_hz * (high_hz / low_hz) ** (p ** 1.5)
    return swept_noise(rng, n, centre, 0.6) * p ** 2 * 0.3


def whoosh(rng, seconds, low_hz=400.0, high_hz=5000.0):
    """A swell up to its end, for a word or a ship flying in."""
    n = int(seconds * SR)
    p = np.linspace(0, 1, n)
    centre = low_hz * (high_hz / low_hz) ** p
    return swept_noise(rng, n, centre, 0.8) * np.sin(np.pi * p) ** 2 * 0.3


def glide(seconds, low_note, high_note):
    """A rising sine glide with a square edge, for the hero taking off."""
    n = int(seconds * SR)
    t = times(n)
    p = t / seconds
    freq = midi_hz(low_note + (high_note - low_note) * p ** 0.7)
    tone = osc(freq, 0.25, "square")
    return tone * np.minimum(1, t / 0.01) * np.minimum(1, (seconds - t) / 0.05) * 0.3


def boing(note):
    n = int(0.28 * SR)
    t = times(n)
    freq = midi_hz(note) * 2.0 ** (np.minimum(t / 0.09, 1) * 1.0) * vibrato(n, 14, 40, 0.05)
    return osc(freq, 0.35, "triangle") * np.exp(-t / 0.09) * np.minimum(1, t / 0.003) * 0.8


# ---- pitched instruments ----

def bell(note, seconds=2.5, ratio=3.5, index=2.5, decay=1.1):
    """A two-operator FM bell: an inharmonic modulator whose depth dies away faster than the tone."""
    n = int(seconds * SR)
    t = times(n)
    f = midi_hz(note)
    modulator = np.sin(2 * np.pi * f * ratio * t) * index * np.exp(-t / (decay * 0.35))
    tone = np.sin(2 * np.pi * f * t + modulator) * np.exp(-t / decay)
    shimmer = np.sin(2 * np.pi * f * 2.0 * t) * np.exp(-t / (decay * 0.4)) * 0.25
    return (tone + shimmer) * np.minimum(1, t / 0.002) * 0.5


def bass(note, gate, bright=0.35, env_amount=0.35, shape="saw"):
    n = length_for(gate, 0.02)
    t = times(n)
    freq = np.full(n, midi_hz(note))
    brightness = bright + env_amount * np.exp(-t / 0.09)
    tone = osc(freq, brightness, shape, resonance=1.3) * 0.6 + sine(freq) * 0.4
    return tone * adsr(n, 0.003, 0.25, 0.8, 0.02, gate)


def pluck(note, gate, bright=0.5, decay=0.18, shape="saw", phase=0.0):
    n = length_for(gate, 0.05)
    t = times(n)
    freq = np.full(n, midi_hz(note))
    brightness = bright * (0.35 + 0.65 * np.exp(-t / decay))
    return osc(freq, brightness, shape, resonance=1.6, phase=phase) * adsr(n, 0.002, decay * 1.5, 0.0, 0.05, gate)


def pad_voice(note, gate, bright, detune_cents, attack, release, phase):
    n = length_for(gate, release)
    freq = np.full(n, midi_hz(note) * 2.0 ** (detune_cents / 1200.0)) * vibrato(n, 0.3, 4, 0.0)
    return osc(freq, bright, "saw", resonance=0.9, phase=phase) * adsr(n, attack, 1.0, 1.0, release, gate)


def lead(note, gate, bright=0.55, shape="saw"):
    n = length_for(gate, 0.08)
    t = times(n)
    freq = midi_hz(note) * vibrato(n, 5.2, 18, 0.18)
    brightness = bright + 0.2 * np.exp(-t / 0.12)
    tone = osc(freq, brightness, shape, resonance=1.2) + 0.5 * osc(freq * 1.004, brightness, "square", 1.0, 0.3)
    return tone * adsr(n, 0.008, 0.3, 0.75, 0.08, gate) * 0.6


def soft_lead(note, gate):
    """A flute-like sine with a breath of second harmonic, for the quiet places."""
    n = length_for(gate, 0.3)
    freq = midi_hz(note) * vibrato(n, 4.8, 12, 0.25)
    tone = sine(freq) + 0.18 * sine(freq * 2) + 0.05 * sine(freq * 3)
    return tone * adsr(n, 0.06, 0.5, 0.85, 0.3, gate) * 0.6
