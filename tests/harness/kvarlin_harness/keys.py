"""Keys held down as a player holds them, and the X server's key repeat that makes a held
key press again and again."""
import re
import subprocess
import time

from . import x11
from .waiting import CheckFailed, wait_for


def hold(key, seconds):
    """Holds the key down for that many seconds: the hold (and the repeats the X server makes
    of it meanwhile) is what is tried, so the time is the behaviour."""
    x11.key_down(key)
    try:
        time.sleep(seconds)
    finally:
        x11.key_up(key)


def check_key_repeat(session, manager=False):
    """Fails unless the X server repeats a held key, as a player's does: xev counts the
    presses of a key held down for a second. `manager`: a window manager runs, and gives
    xev's window the keyboard."""
    xev = session.start("xev", ["xev", "-name", "kvarlin-key-repeat", "-event", "keyboard"])

    def xev_window():
        if xev.ended():
            raise CheckFailed(f"xev ended: {xev.last_lines()}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "kvarlin-key-repeat"], capture_output=True, text=True,
                               timeout=30).stdout.split()
        return int(found[0]) if found else None

    window = wait_for("xev's window", 20, xev_window)
    x11.give_keyboard(window, manager)
    hold("a", 1)

    def events():
        return [line.split()[0] for line in xev.output().splitlines()
                if re.match(r"^Key(Press|Release) ", line)]

    wait_for("xev to see the held key's release", 5,
             lambda: events() and events()[-1] == "KeyRelease")
    presses = events().count("KeyPress")
    xev.stop()
    if presses < 5:
        raise CheckFailed(f"the X server does not repeat a held key ({presses} presses in 1 s)")
    return presses
