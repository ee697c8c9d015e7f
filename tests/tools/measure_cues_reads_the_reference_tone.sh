#!/bin/bash
# tools/cues/measure-cues reads BS.1770's reference: a 997 Hz sine at -20 dBFS peak is -23.0
# LUFS, momentary and integrated, whatever its rate and its lossless format; in both channels
# of a stereo file, 3 dB more.
set -eu
MEASURE=$1
export KVARLIN_LOUDNESS=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kvarlin-measure-cues.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
sox -n -r 48000 -b 24 -c 1 "$WORK/mono-48k.wav" synth 3 sine 997 vol 0.1
sox -n -r 44100 -b 16 -c 1 "$WORK/mono-44k.wav" synth 3 sine 997 vol 0.1
sox -n -r 48000 -c 2 "$WORK/stereo-48k.flac" synth 3 sine 997 vol 0.1
table=$("$MEASURE" "$WORK"/*.wav "$WORK"/*.flac)
echo "$table"
for row in "mono-48k.wav -23.0" "mono-44k.wav -23.0" "stereo-48k.flac -20.0"; do
    set -- $row
    line=$(echo "$table" | grep "^| $1 |") || fail "$1 is not in the table"
    echo "$line" | awk -F'|' -v want="$2" '{
        for (i = 6; i <= 7; i++) if ($i - want > 0.05 || want - $i > 0.05) exit 1 }' ||
        fail "$1 reads $(echo "$line" | cut -d'|' -f6,7), not $2 LUFS"
done
echo "ok: measure-cues reads the reference tone as BS.1770 does"
