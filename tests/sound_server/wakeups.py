#!/usr/bin/env python3
"""wakeups.py PID SECONDS: how often the threads of PID woke in SECONDS, from the context
switches (voluntary and not) that the kernel counts for each in /proc/PID/task/*/status.
Prints "all N.N main N.N" in wake-ups a second, then one line per thread that woke."""
import os
import sys
import time


def switches(pid):
    counts = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as status:
                fields = dict(line.split(":", 1) for line in status if ":" in line)
            counts[tid] = (fields["Name"].strip(),
                           int(fields["voluntary_ctxt_switches"]) +
                           int(fields["nonvoluntary_ctxt_switches"]))
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass
    return counts


def main():
    pid, seconds = sys.argv[1], float(sys.argv[2])
    before = switches(pid)
    time.sleep(seconds)
    after = switches(pid)
    per = {tid: (name, n - before.get(tid, (name, 0))[1]) for tid, (name, n) in after.items()}
    total = sum(n for _, n in per.values())
    print(f"all {total / seconds:.1f} main {per.get(pid, ('', 0))[1] / seconds:.1f}")
    for tid, (name, n) in sorted(per.items()):
        if n:
            print(f"  {tid} {name}: {n / seconds:.1f}")


main()
