"""Mix effects on stereo arrays of shape (2, n): reverb, ping-pong delay, kick ducking, stops, loudness and limiting."""

import numpy as np

from synth import SR, band_noise

REVERB_SECONDS = 2.6
BLOCK = 1 << 17


def _reverb_impulse(rng):
    """A stereo hall: sparse early reflections, then a decorrelated noise tail that darkens as it dies."""
    n = int(REVERB_SECONDS * SR)
    t = np.arange(n) / SR
    impulse = np.zeros((2, n))
    for channel in range(2):
        bright = band_noise(rng, n, 1800, 12000) * 10 ** (-3 * t / 0.9)
        dark = band_noise(rng, n, 120, 2500) * 10 ** (-3 * t / 2.3)
        tail = (0.5 * bright + dark) * np.minimum(1, t / 0.03)
        predelay = int(0.018 * SR)
        impulse[channel, predelay:] = tail[:n - predelay]
        for k in range(6):
            at = int(rng.uniform(0.004, 0.06) * SR)
            impulse[channel, at] += rng.uniform(-0.6, 0.6) * 20
    return impulse / np.sqrt(np.sum(impulse ** 2) / 2)


def reverb(send, rng):
    """Convolves the send with the hall, block by block (overlap-add)."""
    impulse = _reverb_impulse(rng)
    n = send.shape[1]
    size = 1 << int(np.ceil(np.log2(BLOCK + impulse.shape[1])))
    out = np.zeros((2, n + impulse.shape[1]))
    for channel in range(2):
        response = np.fft.rfft(impulse[channel], size)
        for start in range(0, n, BLOCK):
            block = send[channel, start:start + BLOCK]
            wet = np.fft.irfft(np.fft.rfft(block, size) * response, size)
            end = min(start + size, out.shape[1])
            out[channel, start:end] += wet[:end - start]
    return out[:, :n]


def ping_pong(send, seconds, feedback, taps=6):
    """Echoes alternating left and right, each a little duller than the one before; the result runs past the
    send by the echoes' length."""
    delay = int(seconds * SR)
    mono = send.mean(axis=0)
    out = np.zeros((2, len(mono) + taps * delay))
    echo = mono.copy()
    for tap in range(1, taps + 1):
        echo = np.convolve(echo, [0.25, 0.5, 0.25], mode="same") * feedback
        out[tap % 2, tap * delay:tap * delay + len(mono)] += echo
    return out


def tempo_echo(send, tempo_map, feedback):
    """Ping-pong echoes a dotted eighth apart at the tempo of each stretch of the send (tempo_map: (start
    seconds, beat seconds) pairs); a stretch's echoes ring on into the next."""
    n = send.shape[1]
    out = np.zeros_like(send)
    points = sorted(tempo_map) + [(n / SR, None)]
    for (start, beat), (end, _) in zip(points, points[1:]):
        first, last = int(start * SR), int(end * SR)
        if last <= first:
            continue
        wet = ping_pong(send[:, first:last], 0.75 * beat, feedback)[:, :n - first]
        out[:, first:first + wet.shape[1]] += wet
    return out


def duck(n, kick_times, depth, recover):
    """A gain curve that dips at every kick and recovers, so the kick punches through pads and bass."""
    gain = np.ones(n)
    span = int(recover * 5 * SR)
    shape = 1 - depth * np.exp(-np.arange(span) / (recover * SR))
    for at in kick_times:
        start = int(at * SR)
        end = min(n, start + span)
        if start < n:
            gain[start:end] = np.minimum(gain[start:end], shape[:end - start])
    return gain


def stops(n, spans, fade_out, fade_in, floor):
    """A gain curve that falls to `floor` over fade_out seconds at each span's start and is back at 1 exactly at
    its end, over fade_in seconds."""
    gain = np.ones(n)
    t = np.arange(n) / SR
    for start, end in spans:
        first, last = int(start * SR), min(n, int(round(end * SR)))
        inside = t[first:last]
        down = np.clip((inside - start) / fade_out, 0, 1)
        up = np.clip((end - inside) / fade_in, 0, 1)
        gain[first:last] = 1 - (1 - floor) * np.minimum(down, up)
    return gain


def _k_weighting(freqs):
    """Power response of the loudness meter's pre-filter (a high shelf and a low cut) at the given frequencies."""
    def biquad_power(b, a):
        z = np.exp(-2j * np.pi * freqs / SR)
        h = (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
        return np.abs(h) ** 2

    gain_db, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    k = np.tan(np.pi * fc / SR)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = biquad_power([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
                         [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    q, fc = 0.5003270373238773, 38.13547087602444
    k = np.tan(np.pi * fc / SR)
    a0 = 1 + k / q + k * k
    low_cut = biquad_power([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf * low_cut


def integrated_loudness(mix):
    """Gated integrated loudness in LUFS (400 ms blocks, 75 % overlap, -70 LUFS and relative -10 LU gates)."""
    n = mix.shape[1]
    size = 1 << int(np.ceil(np.log2(n)))
    weight = _k_weighting(np.fft.rfftfreq(size, 1 / SR))
    power = np.zeros(n)
    for channel in range(2):
        weighted = np.fft.irfft(np.fft.rfft(mix[channel], size) * np.sqrt(weight), size)[:n]
        power += weighted ** 2
    block, hop = int(0.4 * SR), int(0.1 * SR)
    cumulative = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, n - block, hop)
    blocks = (cumulative[starts + block] - cumulative[starts]) / block
    blocks = blocks[blocks > 10 ** ((-70 + 0.691) / 10)]
    relative = 10 * np.log10(np.mean(blocks)) - 0.691 - 10
    blocks = blocks[blocks > 10 ** ((relative + 0.691) / 10)]
    return 10 * np.log10(np.mean(blocks)) - 0.691


def _sliding_min(values, width):
    """Minimum over a centred window of `width` samples, in O(n) by blocks (van Herk / Gil-Werman)."""
    pad = width // 2
    padded = np.concatenate([np.full(pad, np.inf), values, np.full(width, np.inf)])
    blocks = -(-len(padded) // width)
    padded = np.concatenate([padded, np.full(blocks * width - len(padded), np.inf)]).reshape(blocks, width)
    forward = np.minimum.accumulate(padded, axis=1).ravel()
    backward = np.minimum.accumulate(padded[:, ::-1], axis=1)[:, ::-1].ravel()
    index = np.arange(len(values))
    return np.minimum(backward[index], forward[index + width - 1])


def limit(mix, ceiling_db, lookahead=0.004):
    """A look-ahead peak limiter: every sample stays under the ceiling, with gain changes smoothed over the
    look-ahead. The gain wanted at a sample holds across a window twice the smoothing, so the smoothed gain
    never rises above what any sample inside it needs."""
    ceiling = 10 ** (ceiling_db / 20)
    peak = np.max(np.abs(mix), axis=0)
    wanted = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    width = int(lookahead * SR) | 1
    held = _sliding_min(wanted, 2 * width + 1)
    kernel = np.ones(width) / width
    gain = np.convolve(held, kernel, mode="same")
    return mix * np.minimum(gain, wanted)
