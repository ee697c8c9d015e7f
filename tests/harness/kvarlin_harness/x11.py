"""What the X server says of a window, and the player's pointer and keyboard (xdotool)."""
import subprocess

from .waiting import CheckFailed


def _run(argv, check=True):
    done = subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=30)
    if check and done.returncode != 0:
        raise CheckFailed(f"{' '.join(map(str, argv))} failed: {done.stderr.strip()}")
    return done.stdout


def visible_windows(pid):
    """The visible windows of process pid, oldest first."""
    out = _run(["xdotool", "search", "--onlyvisible", "--pid", pid], check=False)
    return [int(line) for line in out.split()]


def window_name(window):
    return _run(["xdotool", "getwindowname", window], check=False).rstrip("\n")


def geometry(window):
    """The window's place and size on the screen, without its frame: x, y, width, height."""
    out = _run(["xwininfo", "-id", window])
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def prop(window, name):
    """xprop's line for one property of a window ("root" for the root window)."""
    where = ["-root"] if window == "root" else ["-id", window]
    return _run(["xprop", *where, name], check=False).strip()


def give_keyboard(window, manager):
    """Gives the window the keyboard: through the window manager, as a click on it would,
    or, with none, straight from the X server."""
    if manager:
        _run(["xdotool", "windowactivate", "--sync", window])
    else:
        _run(["xdotool", "windowfocus", "--sync", window])


def pointer():
    """Where the pointer is on the screen: x, y."""
    out = _run(["xdotool", "getmouselocation", "--shell"])
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def click_at(x, y, button=1):
    # A --sync move to where the pointer already is (a second click on one button) waits
    # for a motion that never comes: the pointer then only clicks.
    if pointer() != (x, y):
        move_to(x, y)
    click(button)


def click(button=1):
    """A click where the pointer is."""
    _run(["xdotool", "click", button])


def move_to(x, y):
    _run(["xdotool", "mousemove", "--sync", x, y])


def press(*keys):
    """Presses and releases each key in turn (xdotool's names: Return, Escape, ctrl+x)."""
    _run(["xdotool", "key", *keys])


def key_down(key):
    _run(["xdotool", "keydown", key])


def key_up(key):
    _run(["xdotool", "keyup", key])


def type_text(text, delay_ms=20):
    _run(["xdotool", "type", "--delay", delay_ms, text])
