"""Clicks on a control where the pointer may already be. xdotool's `mousemove --sync` to the
place the pointer already stands waits about 15 s for a motion that never comes, so a
second click on the same button (two moves in a row) costs that much with x11.click_at;
here the pointer is moved only when it is elsewhere."""
import re

from . import reader, x11


def location():
    """Where the pointer stands on the screen: x, y."""
    out = x11._run(["xdotool", "getmouselocation"])
    found = re.match(r"x:(-?\d+) y:(-?\d+) ", out)
    return int(found.group(1)), int(found.group(2))


def click(game, name, within=None, what=None, role=None):
    """Clicks the control of that accessible name where the toolkit says it is, as
    game.click does."""
    node = game.control(name, role=role, within=within, what=what)
    x, y = reader.centre(node)
    if location() == (x, y):
        x11._run(["xdotool", "click", 1])
    else:
        x11.click_at(x, y)
