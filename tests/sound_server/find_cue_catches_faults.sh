#!/bin/bash
# Feeds find_cue.py made-up recordings of a made-up cue. The cue whole, and with what a busy
# sound server does to a stream past its first moments (silence put in, 6 ms dropped, a few
# samples altered), must be found; another sound, silence, a cue cut off, one with many
# samples altered, or one whose first 2 ms were lost or given as zeros (a click at its
# start) must not.
#
# usage: find_cue_catches_faults.sh FIND_CUE.py
set -euo pipefail
finder="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# make NAME KIND: $tmp/NAME.raw and .times, a recording that starts at time 1000 s with
# 0.2 s of silence, then KIND, then 0.2 s of silence; and $tmp/cue.wav, a 0.3 s sweep.
make() {
    python3 - "$tmp" "$1" "$2" <<'PY'
import array, math, sys, wave
tmp, name, kind = sys.argv[1:]
RATE = 44100
def sweep(f0, f1, seconds):
    n = int(RATE * seconds)
    return array.array("h", (int(12000 * math.sin(2 * math.pi * (f0 + (f1 - f0) * t / n / 2) * t / RATE))
                             for t in range(n)))
cue = sweep(300, 1500, 0.3)
with wave.open(f"{tmp}/cue.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(RATE); w.writeframes(cue.tobytes())
quiet = array.array("h", [0] * (RATE // 5))
def altered(every):
    return array.array("h", (v // 2 if i >= RATE // 10 and i % every == 0 else v
                             for i, v in enumerate(cue)))
at20 = RATE // 50
body = {
    "whole": cue,
    "first_2ms_lost": cue[RATE // 500:],
    "first_2ms_zeroed": array.array("h", [0] * (RATE // 500)) + cue[RATE // 500:],
    "silence_put_in": cue[:at20] + array.array("h", [0] * 30) + cue[at20:],
    "another_sound": sweep(2000, 900, 0.3),
    "silence": array.array("h", [0] * len(cue)),
    "cut_off": cue[:len(cue) // 2],
    # Samples halved after the first 100 ms: one in 400 (within what a busy server may
    # alter); or five in every hundred after the first 20 ms, well beyond it.
    "few_altered": altered(400),
    "step_of_6ms": cue[:RATE // 10] + cue[RATE // 10 + 256:],
    "altered": array.array("h", (v // 2 if i >= RATE // 50 and i % 100 < 5 else v
                                 for i, v in enumerate(cue))),
}[kind]
samples = quiet + body + quiet
raw = samples.tobytes()
with open(f"{tmp}/{name}.raw", "wb") as out:
    out.write(raw)
with open(f"{tmp}/{name}.raw.times", "w") as times:
    for end in range(4096, len(raw) + 4096, 4096):
        end = min(end, len(raw))
        times.write(f"{1000 + end / 2 / RATE:.6f} {end}\n")
PY
}

. "$(dirname "$0")/../support/expect_check.sh"
# kind | what find_cue.py must say ("pass": it finds the cue)
cases=(
    "whole|pass"
    "first_2ms_lost|the cue's first 5 ms came altered"
    "first_2ms_zeroed|the cue's first 5 ms came altered"
    "silence_put_in|pass"
    "another_sound|the cue's start is not in the recording"
    "silence|nothing came after the click"
    "cut_off|the cue is lost at"
    "few_altered|pass"
    "step_of_6ms|pass"
    "altered|missing"
)
for c in "${cases[@]}"; do
    IFS='|' read -r kind expected <<<"$c"
    make "$kind" "$kind"
    expect_check "$kind" "$expected" python3 "$finder" "$tmp/$kind.raw" "$tmp/cue.wav" 1000
done
finish_checks "find_cue.py"
