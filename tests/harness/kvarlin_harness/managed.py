"""What a window manager says of the windows it manages (EWMH and ICCCM properties), and the
requests a pager, a task bar or a window's own buttons send it."""
import re
import subprocess

from . import x11
from .waiting import CheckFailed, wait_for


def _run(argv):
    done = subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        raise CheckFailed(f"{' '.join(map(str, argv))} failed: {done.stderr.strip()}")
    return done.stdout


def _value(window, name):
    """What xprop says of the property (after its « = » or its colon), or None where it is
    not set."""
    line = x11.prop(window, name)
    if not line or "not found" in line or "no such atom" in line:
        return None
    head, equals, value = line.partition("=")
    if equals and "(" in head:
        return value.strip()
    return line.partition(":")[2].strip()


def _ids(value):
    return [int(found, 16) for found in re.findall(r"0x[0-9a-fA-F]+", value or "")]


def frame_extents(window):
    """The frame the window manager drew around the window (_NET_FRAME_EXTENTS) as
    (left, right, top, bottom), or None where it has set none."""
    value = _value(window, "_NET_FRAME_EXTENTS")
    if not value:
        return None
    return tuple(int(part) for part in value.split(","))


def stacking():
    """The managed windows from the bottom of the stacking order to its top."""
    return _ids(_value("root", "_NET_CLIENT_LIST_STACKING"))


def client_list():
    """The managed windows in the order they were mapped (_NET_CLIENT_LIST)."""
    return _ids(_value("root", "_NET_CLIENT_LIST"))


def active_window():
    """The window that has the keyboard by the window manager (_NET_ACTIVE_WINDOW)."""
    found = _ids(_value("root", "_NET_ACTIVE_WINDOW"))
    return found[0] if found else None


def net_state(window):
    """The window's _NET_WM_STATE, without the prefix: {"HIDDEN", "FULLSCREEN", ...}."""
    return {atom.removeprefix("_NET_WM_STATE_")
            for atom in re.findall(r"_NET_WM_STATE_\w+", _value(window, "_NET_WM_STATE") or "")}


def allowed_actions(window):
    """The actions the window manager offers on the window, without the prefix:
    {"CLOSE", "MOVE", "MINIMIZE", ...}."""
    value = _value(window, "_NET_WM_ALLOWED_ACTIONS") or ""
    return {atom.removeprefix("_NET_WM_ACTION_")
            for atom in re.findall(r"_NET_WM_ACTION_\w+", value)}


def iconic(window):
    """True when the window is minimised by ICCCM's WM_STATE."""
    return "window state: Iconic" in x11.prop(window, "WM_STATE")


def viewable(window):
    return "IsViewable" in _run(["xwininfo", "-id", window])


def motif_hints(window):
    """The _MOTIF_WM_HINTS the window asks for: (flags, functions, decorations)."""
    value = _value(window, "_MOTIF_WM_HINTS")
    if value is None:
        raise CheckFailed(f"window {window:#x} sets no Motif hints")
    parts = [int(part, 0) for part in value.split(",")]
    return parts[0], parts[1], parts[2]


def framed(window):
    """The window with its frame, in screen pixels: (left, top, right, bottom), inclusive."""
    x, y, width, height = x11.geometry(window)
    left, right, top, bottom = frame_extents(window) or (0, 0, 0, 0)
    return x - left, y - top, x + width - 1 + right, y + height - 1 + bottom


def screen_size():
    """The root window's width and height."""
    _, _, width, height = x11.geometry(_root())
    return width, height


def _root():
    out = _run(["xwininfo", "-root"])
    return int(re.search(r"Window id: (0x[0-9a-fA-F]+)", out).group(1), 16)


def wait_managed(window, seconds, what=None):
    """Waits until the window manager has taken the window: framed (_NET_FRAME_EXTENTS), in
    the stacking order, and where it was when last asked (it has placed it). xfwm4 publishes
    no stacking order while it manages one window alone: its client list stands in then."""
    last = [None]

    def listed():
        order = stacking()
        return window in order if order else window in client_list()

    def placed():
        if frame_extents(window) is None or not listed():
            return False
        where = x11.geometry(window)
        settled = where == last[0]
        last[0] = where
        return settled
    wait_for(what or f"the window manager to manage window {window:#x}", seconds, placed)


def activate(window, seconds=2):
    """Asks the window manager to give the window the keyboard, as a task bar's entry does
    (source 2); returns True once it has it, False after `seconds` (the manager may refuse,
    or give it to a box the window holds)."""
    _run(["xdotool", "windowactivate", window])
    try:
        wait_for(f"window {window:#x} to be active", seconds, lambda: active_window() == window)
    except CheckFailed:
        return False
    return True


def minimise(window):
    """Asks the window manager to minimise the window, as a pager would."""
    _run(["xdotool", "windowminimize", window])


def change_state(window, change, *states):
    """Asks the window manager to add or remove states (wmctrl's names: fullscreen,
    skip_pager)."""
    _run(["wmctrl", "-i", "-r", window, "-b", f"{change},{','.join(states)}"])


def request_close(window):
    """Asks the window to close, as its close button on the frame does."""
    _run(["wmctrl", "-i", "-c", window])


def round_trip(window):
    """Returns once the window manager has handled every request sent before: it handles
    them in turn, so a state asked of `window` after them (skip_pager, added, then taken
    away again) shows that it has reached this one."""
    change_state(window, "add", "skip_pager")
    wait_for("the window manager to take a request", 5, lambda: "SKIP_PAGER" in net_state(window))
    change_state(window, "remove", "skip_pager")
    wait_for("the window manager to take a request", 5,
             lambda: "SKIP_PAGER" not in net_state(window))


def search_name(pattern):
    """The visible windows whose name matches the regular expression, oldest first."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                          capture_output=True, text=True, timeout=30)
    return [int(line) for line in done.stdout.split()]
