#!/usr/bin/env python3
"""find_cue.py RECORDING CUE.wav CLICK: finds the cue in a recording made by record.py, the
first sound that came after CLICK (seconds since the epoch), and walks through it sample by
sample against the file. The cue must come whole and bit-exact from its very first sample:
the game starts a fresh stream with silence, so what a server drops of a stream's head is
that silence, never the cue, and the first sound heard is the cue's own first sample (a cue
that starts with a step, its first milliseconds lost, clicks). Past its first 5 ms, on a busy
machine, when a stream falls behind, the server may put a few samples of silence in or leave
a few out, and play on. Each such step is counted; the cue matches when the walk never loses
it and no more than 1 % of its samples, or 10 ms of them in a cue shorter than a second, are
missing or altered: PipeWire, busy, has been seen to drop 128 samples (3 ms) at once from the
0.14-s sound.wav.
Prints the time from CLICK to the cue's first sample at the server in ms, the differing
samples of the first 5 ms, the peak above 10 kHz of the first 5 ms as heard and in the file
(dBFS), the steps and the samples missing or altered. Exits 1 when nothing came after the
click, or the cue does not match."""
import array
import bisect
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from high_band import peak_above_10khz_db  # noqa: E402

RATE = 44100
HEAD = RATE * 5 // 1000  # the cue's first 5 ms
STEP = RATE // 100  # 10 ms

recording, cue_file, click = sys.argv[1], sys.argv[2], float(sys.argv[3])
with open(recording, "rb") as data:
    raw = data.read()
samples = array.array("h", raw[:len(raw) // 2 * 2])
with open(recording + ".times") as lines:
    times = [(float(t), int(o)) for t, o in (line.split() for line in lines)]
with wave.open(cue_file) as w:
    assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2
    cue_raw = w.readframes(w.getnframes())
cue = array.array("h", cue_raw)
if sys.byteorder != "little":
    samples.byteswap()
    cue.byteswap()


def arrival(sample):
    """When the sample reached the monitor: the time of its block, less what followed it."""
    block = bisect.bisect_left([o for _, o in times], 2 * (sample + 1))
    end_time, end_offset = times[min(block, len(times) - 1)]
    return end_time - (end_offset / 2 - sample) / RATE


def find(piece, start, end):
    """The first sample index in [start, end) where the recording holds `piece`, or None."""
    at = raw.find(piece, 2 * max(start, 0), 2 * end + len(piece))
    while at >= 0 and at % 2:
        at = raw.find(piece, at + 1, 2 * end + len(piece))
    return at // 2 if at >= 0 else None


# The first sound that came after the click.
first_block = bisect.bisect_left([t for t, _ in times], click)
start = 0 if first_block == 0 else times[first_block - 1][1] // 2
heard = next((n for n in range(start, len(samples)) if samples[n] != 0), None)
if heard is None:
    print("nothing came after the click")
    sys.exit(1)
lead = next(n for n in range(len(cue)) if cue[n] != 0)  # the file's silent first samples

# Where the cue starts: the first of its 10-ms pieces after the first 5 ms that the
# recording holds whole, within 200 ms of the sound, less the piece's place in the cue. A
# step the server made in the cue's first moments (a stream that has just started is the
# likeliest to fall behind) only moves the search on to the next piece; the walk below then
# counts it. Pieces that are nearly silent are passed over: they would match any quiet.
begin = None
for offset in range(HEAD, min(len(cue), RATE // 5) - STEP, STEP):
    piece = cue[offset:offset + STEP]
    if sum(1 for v in piece if abs(v) > 8) < STEP * 9 // 10:
        continue
    found = find(cue_raw[2 * offset:2 * (offset + STEP)], heard - lead - STEP,
                 heard - lead + offset + RATE // 5)
    if found is not None:
        begin = found - offset
        break
if begin is None:
    print("the cue's start is not in the recording")
    sys.exit(1)
head = sum(1 for k in range(HEAD) if samples[begin + k] != cue[k])
# The head as heard: from the first sound after the click, which must be the cue's first
# sound, over the cue's first 5 ms; against the file's own, both after the same silence and
# followed by what follows them (12 ms, the filter's reach).
PAD, REACH = RATE // 100, 530
heard_head = [0] * PAD + list(samples[heard:heard + HEAD - lead + REACH])
file_head = [0] * PAD + list(cue[lead:HEAD + REACH])
head_db = peak_above_10khz_db(heard_head, 0, PAD + HEAD - lead)
file_db = peak_above_10khz_db(file_head, 0, PAD + HEAD - lead)
if heard_head[:PAD + HEAD - lead] != file_head[:PAD + HEAD - lead]:
    print(f"the cue's first 5 ms came altered ({head} samples differ): above 10 kHz "
          f"{head_db:.1f} dBFS, the file's {file_db:.1f}")
    sys.exit(1)

# The walk: on a sample that differs, the next 20 samples of the cue are looked for a little
# further on in the recording (silence put in); failing that, the next 20 from a little
# further on in the cue (samples left out or altered) in the recording from here on.
RESYNC, NEAR = 20, RATE // 20
i, k, steps, missing = begin + HEAD, HEAD, 0, 0
while k < len(cue):
    if i < len(samples) and samples[i] == cue[k]:
        i += 1
        k += 1
        continue
    later = find(cue_raw[2 * k:2 * (k + RESYNC)], i, i + NEAR)
    if later is not None:
        i = later
    else:
        for skip in range(k + 1, min(k + NEAR, len(cue))):
            later = find(cue_raw[2 * skip:2 * (skip + RESYNC)], i, i + NEAR)
            if later is not None:
                missing += skip - k
                i, k = later, skip
                break
        else:
            print(f"the cue is lost at {1000 * k // RATE} ms into it")
            sys.exit(1)
    steps += 1
print(f"latency_ms {1000 * (arrival(begin + lead) - click):.1f} first_5ms_differing {head} "
      f"head_above_10khz_db {head_db:.1f} file_head_above_10khz_db {file_db:.1f} "
      f"steps {steps} missing {missing}")
sys.exit(0 if missing <= max(len(cue) // 100, RATE // 100) else 1)
