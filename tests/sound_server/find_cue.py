#!/usr/bin/env python3
"""find_cue.py RECORDING CUE.wav CLICK: finds the cue in a recording made by record.py, the
first sound that came after CLICK (seconds since the epoch). Prints the time from CLICK to the
cue's first sample at the sound server in ms, and how far the recorded samples part from the
file's: the share of samples that differ, once aligned (0: bit-exact). A stream's first
milliseconds may meet the server's rewind of its own silence; the cue matches when no more
than 1 % of it differs. Exits 1 when nothing came after the click, or the cue does not match."""
import array
import bisect
import sys
import wave

RATE = 44100
recording, cue_file, click = sys.argv[1], sys.argv[2], float(sys.argv[3])
samples = array.array("h")
with open(recording, "rb") as data:
    samples.frombytes(data.read())
with open(recording + ".times") as lines:
    times = [(float(t), int(o)) for t, o in (line.split() for line in lines)]
with wave.open(cue_file) as w:
    assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2
    cue = array.array("h", w.readframes(w.getnframes()))
if sys.byteorder != "little":
    samples.byteswap()
    cue.byteswap()


def arrival(sample):
    """When the sample reached the monitor: the time of its block, less what followed it."""
    block = bisect.bisect_left([o for _, o in times], 2 * (sample + 1))
    end_time, end_offset = times[block]
    return end_time - (end_offset / 2 - sample) / RATE


# The first block that came after the click, and the first sound from there on.
first_block = bisect.bisect_left([t for t, _ in times], click)
start = 0 if first_block == 0 else times[first_block - 1][1] // 2
heard = next((n for n in range(start, len(samples)) if samples[n] != 0), None)
if heard is None:
    print("nothing came after the click")
    sys.exit(1)
lead = next(n for n in range(len(cue)) if cue[n] != 0)  # the file's silent first samples


def differing(at, step=1):
    part = samples[at:at + len(cue)]
    if len(part) < len(cue):
        return len(cue)
    return sum(1 for k in range(0, len(cue), step) if part[k] != cue[k])


# The cue's start, within 5 ms of the first sound, where the fewest samples differ.
at = min(range(heard - lead - 220, heard - lead + 221), key=lambda a: differing(a, 16))
apart = differing(at) / len(cue)
print(f"latency_ms {1000 * (arrival(at + lead) - click):.1f} apart {100 * apart:.2f} %")
sys.exit(0 if apart <= 0.01 else 1)
