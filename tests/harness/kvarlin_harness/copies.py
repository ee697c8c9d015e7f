"""Copies of the game started beside a running one: the one-copy rule as a player meets it."""
from .waiting import CheckFailed, now_ms


def second_copy_ends(session, what, env=None, program=None, seconds=10):
    """Starts another copy of the session's game (or `program`), which must end at once,
    silently, with status 0; returns how long it ran, in milliseconds. `what` opens the
    failure messages."""
    started = now_ms()
    second = session.start("second", [program or session.program / "kvarlin"], env=env)
    status = second.wait_end(seconds, f"{what}: the second copy to end")
    took = now_ms() - started
    if status != 0:
        raise CheckFailed(f"{what}: the second copy ended with status {status}")
    if second.output():
        raise CheckFailed(f"{what}: the second copy wrote: {second.output()}")
    return took
