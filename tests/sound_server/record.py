#!/usr/bin/env python3
"""record.py SOURCE OUT: records SOURCE (a sink's monitor) with parec, 16-bit mono 44.1 kHz,
into OUT, and writes OUT.times: for each block read, the wall-clock time it came (seconds
since the epoch, as `date +%s.%N` gives) and the byte offset of its end. Ends on SIGTERM."""
import os
import signal
import subprocess
import sys
import time

source, out = sys.argv[1], sys.argv[2]
parec = subprocess.Popen(["parec", "-d", source, "--raw", "--format=s16le", "--rate=44100",
                          "--channels=1", "--latency-msec=5"], stdout=subprocess.PIPE)
stop = False


def on_term(*_):
    global stop
    stop = True


signal.signal(signal.SIGTERM, on_term)
offset = 0
with open(out, "wb") as data, open(out + ".times", "w") as times:
    while not stop:
        try:
            block = os.read(parec.stdout.fileno(), 4096)
        except InterruptedError:
            continue
        if not block:
            break
        now = time.time()
        data.write(block)
        offset += len(block)
        times.write(f"{now:.6f} {offset}\n")
        # Read while it grows: a block's time is never on disk before its samples.
        data.flush()
        times.flush()
parec.terminate()
parec.wait()
