"""Waiting for a state of the game or of what runs beside it: one clock, in seconds."""
import time


class CheckFailed(AssertionError):
    """A check's oracle said no; the message says what was expected and what was seen."""


class WaitedInVain(CheckFailed):
    """A state did not come before its deadline; the message names the state."""


def wait_for(what, seconds, probe, interval=0.05):
    """Calls probe until it returns something true, and returns that; after `seconds` by the
    clock (however slow each call is on a busy machine) raises WaitedInVain naming `what`.
    A probe may raise CheckFailed itself to stop the wait at once (a game that ended)."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() >= deadline:
            raise WaitedInVain(f"waited {seconds:g} s for {what}, in vain")
        time.sleep(interval)


def holds_for(seconds, probe, interval=0.05):
    """True if probe stays true for `seconds`; False as soon as it does not."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not probe():
            return False
        time.sleep(interval)
    return bool(probe())


def now_ms():
    return time.monotonic() * 1000.0
