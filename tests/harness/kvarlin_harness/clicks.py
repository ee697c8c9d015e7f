"""Clicks on the game's controls by their accessible names that never wait in vain: xdotool's
synchronous move waits for the pointer to leave where it was, which under openbox it does
not do when the pointer is on the spot already (15 s lost, and a click meant to come
inside a cue comes after it)."""
import subprocess

from . import reader, x11


def pointer():
    """Where the pointer is on the screen."""
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                         text=True, timeout=30, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def click_at(x, y):
    """Clicks at (x, y); the pointer moves there first only if it is elsewhere."""
    if pointer() == (x, y):
        subprocess.run(["xdotool", "click", "1"], check=True, timeout=30)
    else:
        x11.click_at(x, y)


def click(game, name):
    """Clicks the game's control of that accessible name where the toolkit says it is."""
    click_at(*reader.centre(game.control(name)))
