"""The peak above 10 kHz of 16-bit samples at 44.1 kHz, in dBFS: what a click (a step) puts
there, and a fade or a cue's own fade-in does not. A 1001-tap sinc low-pass at 10 kHz in a
Kaiser window (beta 12: the low band leaks through some 120 dB down, so that a cue at full
loudness just before a fade reads far under -100 dBFS), taken from the samples as they are
(all-pass less low-pass)."""
import math

RATE = 44100
TAPS = 1001
MID = TAPS // 2


BETA = 12.0


def _bessel_i0(x):
    term, total, k = 1.0, 1.0, 1
    while term > 1e-12 * total:
        term *= (x / (2 * k)) ** 2
        total += term
        k += 1
    return total


def _taps():
    cut = 10000.0 / RATE
    taps = []
    for n in range(TAPS):
        t = n - MID
        low = 2.0 * cut if t == 0 else math.sin(2.0 * math.pi * cut * t) / (math.pi * t)
        r = t / MID
        window = _bessel_i0(BETA * math.sqrt(max(0.0, 1.0 - r * r))) / _bessel_i0(BETA)
        taps.append(-low * window)
    taps[MID] += 1.0
    return taps


_TAPS = _taps()


def peak_above_10khz_db(samples, lo=0, hi=None):
    """Over the output samples from lo to hi (all by default), with silence beyond the ends
    of the input: give it what lies around the part measured, so that no end of it is cut."""
    size = len(samples)
    peak = 0.0
    for n in range(lo, size if hi is None else hi):
        y = 0.0
        for k in range(max(0, n + MID - size + 1), min(TAPS, n + MID + 1)):
            y += _TAPS[k] * samples[n + MID - k]
        peak = max(peak, abs(y))
    return 20.0 * math.log10(max(peak, 1e-9) / 32768.0)


def _fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = _fft(x[0::2]), _fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = complex(math.cos(-2 * math.pi * k / n), math.sin(-2 * math.pi * k / n)) * odd[k]
        out[k] = even[k] + t
        out[k + n // 2] = even[k] - t
    return out


SPECTRUM = 2048  # 46 ms


def spectrum_above_10khz_db(samples, centre):
    """The loudest frequency above 10 kHz in the 46 ms around sample `centre` (a Hann window of
    2048 samples, silence beyond the ends), in dBFS of a sine: where a click spreads over the
    whole band, a fade, and the rounding of any 16-bit sound, share out a little to each."""
    half = SPECTRUM // 2
    frame = []
    for n in range(SPECTRUM):
        at = centre - half + n
        value = samples[at] if 0 <= at < len(samples) else 0
        frame.append(value * (0.5 - 0.5 * math.cos(2 * math.pi * n / SPECTRUM)))
    bins = _fft([complex(v) for v in frame])
    gain = SPECTRUM / 2 * 0.5  # a full-scale sine's bin under the Hann window
    low = int(10000 * SPECTRUM / RATE) + 1
    peak = max(abs(bins[k]) for k in range(low, half))
    return 20.0 * math.log10(max(peak / gain, 1e-12) / 32768.0)
