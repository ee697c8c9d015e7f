#!/usr/bin/env python3
"""end_of_sound.py RECORDING AFTER: where the last sound of a recording made by record.py ends
(its last sample that is not silence, after AFTER, seconds since the epoch), and the loudest
frequency above 10 kHz in the 46 ms around that end (high_band.spectrum_above_10khz_db):
a cue cut dead, or its fade cut short when the stream closed, puts -60 to -95 dBFS there;
the whole fade, about -120. Prints "end_above_10khz_db N ended_at T"; exits 1 when no sound
came after AFTER."""
import array
import bisect
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from high_band import spectrum_above_10khz_db  # noqa: E402

RATE = 44100
recording, after = sys.argv[1], float(sys.argv[2])
with open(recording, "rb") as data:
    raw = data.read()
samples = array.array("h", raw[:len(raw) // 2 * 2])
if sys.byteorder != "little":
    samples.byteswap()
with open(recording + ".times") as lines:
    times = [(float(t), int(o)) for t, o in (line.split() for line in lines)]
first_block = bisect.bisect_left([t for t, _ in times], after)
start = 0 if first_block == 0 else times[first_block - 1][1] // 2
last = next((n for n in range(len(samples) - 1, start - 1, -1) if samples[n] != 0), None)
if last is None:
    print("no sound came after", after)
    sys.exit(1)
block = bisect.bisect_left([o for _, o in times], 2 * (last + 1))
end_time, end_offset = times[min(block, len(times) - 1)]
print(f"end_above_10khz_db {spectrum_above_10khz_db(samples, last):.1f} "
      f"ended_at {end_time - (end_offset / 2 - last) / RATE:.3f}")
