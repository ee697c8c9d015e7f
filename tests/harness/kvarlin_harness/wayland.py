"""Wayland compositors for a check, and the game on them: weston (nested on the session's X
server through its X11 backend, or on a headless output of its own) and GNOME's mutter
nested on the X server with the GNOME session's setting.

Under Wayland a program does not know where its window is on the compositor's screen: the
places Qt 6.4 reports on the accessibility bus are the window's own, the same for screen
and for window coordinates (the window's corner at 0, 0). The window's
place on the screen is found on a screenshot, where its client area (the game's grey ground)
is; a control is then clicked at that place plus its offset in the client area, both read
from the window (its extents on the accessibility bus)."""
import os
import subprocess
from pathlib import Path

import pyatspi

from . import reader, x11
from .desktops import gnome_schemas
from .game import Game
from .pictures import area_of, changed_pixels
from .places import client_area, sized
from .session import Skip, need_programs
from .waiting import CheckFailed, wait_for
from .xserver import screenshot as x_screenshot

QT_WAYLAND = Path("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so")
# The game's client area is painted in this grey at start-up; nothing else on the screen is.
GREY = "rgb(128,128,128)"
# Qt's window colour: the ground of every box.
BOX_GROUND = "rgb(239,239,239)"
SOCKET = "kvarlin-wayland"


def need_qt_wayland():
    if not QT_WAYLAND.exists():
        raise Skip("qt6-wayland is missing")


class Compositor:
    """A running compositor: its process, its Wayland socket and how to picture its screen."""

    def __init__(self, session, name, process, nested):
        self.session = session
        self.name = name
        self.process = process
        self.nested = nested  # on the session's X server, in an X window of its own
        self.socket = SOCKET
        path = session.runtime / self.socket

        def open_():
            if process.ended():
                raise CheckFailed(f"{name} did not start: {process.last_lines()}")
            return path.is_socket()
        wait_for(f"{name}'s Wayland socket", 10, open_)

    def game_env(self):
        """The environment of a program on the compositor: Qt's Wayland platform only, no
        fall-back to the X server."""
        return {"WAYLAND_DISPLAY": self.socket, "QT_QPA_PLATFORM": "wayland", "DISPLAY": None}

    def screenshot(self, name):
        """A picture of the compositor's screen (nested: of the whole X screen, the
        compositor's window on it) in the session's work folder; returns its path."""
        if self.nested:
            # A PPM file: writing a PNG of the screen takes ImageMagick ten times as long.
            return x_screenshot(self.session.work / f"{name}.ppm")
        path = self.session.work / f"{name}.png"
        shots = self.session.work / "shots"
        shots.mkdir(exist_ok=True)
        for old in shots.glob("*.png"):
            old.unlink()
        # weston (started with --debug) lets its screenshooter write the output into the
        # working folder.
        done = subprocess.run(["weston-screenshooter"], cwd=shots, capture_output=True,
                              text=True, timeout=30,
                              env=dict(os.environ, WAYLAND_DISPLAY=self.socket))
        taken = list(shots.glob("*.png"))
        if done.returncode != 0 or len(taken) != 1:
            raise CheckFailed(f"weston-screenshooter took no picture: {done.stderr.strip()}")
        taken[0].replace(path)
        return path

    def x_window(self):
        """The compositor's own window on the X server (nested only): the one visible
        window there (weston sets no process id on it)."""
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                               "--name", ""], capture_output=True, text=True, timeout=30)
        root = _root_window()
        shown = [int(w) for w in done.stdout.split() if int(w) != root]
        if len(shown) != 1:
            raise CheckFailed(f"{len(shown)} windows show on the X server, not "
                              f"{self.name}'s alone")
        return shown[0]


def start_weston(session, backend="x11", size=(1024, 768), config=None, debug=False):
    """weston on a socket of its own in the session's runtime folder: nested on the
    session's X server (backend x11, software rendering) or headless; `config` the text of
    a weston.ini; `debug` lets weston-screenshooter picture the screen."""
    need_programs("weston")
    argv = ["weston", f"--backend={backend}-backend.so", "--use-pixman",
            f"--width={size[0]}", f"--height={size[1]}", f"--socket={SOCKET}"]
    if debug:
        argv.append("--debug")
    if config is not None:
        ini = session.work / "weston.ini"
        ini.write_text(config)
        argv.append(f"--config={ini}")
    env = {"DISPLAY": None} if backend == "headless" else {}
    process = session.start("weston", argv, env=env)
    return Compositor(session, "weston", process, nested=backend == "x11")


def start_mutter(session):
    """GNOME's mutter nested on the session's X server, as a Wayland compositor alone (no
    Xwayland), with the GNOME session's own setting (attach-modal-dialogs)."""
    need_programs("mutter", "glib-compile-schemas")
    env = gnome_schemas(session)
    process = session.start("mutter", ["mutter", "--nested", "--wayland", "--no-x11",
                                       f"--wayland-display={SOCKET}"], env=env)
    return Compositor(session, "mutter", process, nested=True)


def start_compositor(session, name):
    if name == "mutter":
        return start_mutter(session)
    if name == "weston":
        return start_weston(session)
    raise CheckFailed(f"unknown compositor {name}")


class WaylandGame(Game):
    """The game on a Wayland compositor, read on the accessibility bus; its controls clicked
    at the window's place on the screen plus their place in the window."""

    def __init__(self, session, compositor, args=(), env=None, **options):
        self.compositor = compositor
        full_env = compositor.game_env()
        full_env.update(env or {})
        super().__init__(session, args=args, env=full_env, **options)
        self._client_on_screen = None

    def client(self):
        return client_area(self)

    def client_size(self):
        _, _, width, height = reader.extents(self.client())
        return width, height

    def find_on_screen(self, seconds=20):
        """Waits until a screenshot shows the client area, a grey area of the size the window
        reports; returns its place (x, y, width, height) and the picture."""
        width, height = self.client_size()
        seen = [None, None]

        def shown():
            self._alive()
            seen[1] = self.compositor.screenshot("window")
            seen[0] = area_of(seen[1], GREY)
            return seen[0] is not None and seen[0][2:] == (width, height)
        try:
            wait_for(f"a {width}×{height} client area on the screen", seconds, shown)
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}; the grey area seen: {seen[0] or 'none'}") from None
        self._client_on_screen = seen[0]
        return seen[0], seen[1]

    def on_screen(self, node):
        """The control's place (x, y, width, height) on the compositor's screen: the client
        area's place there plus the control's offset in the client area."""
        if self._client_on_screen is None:
            self.find_on_screen()
        cx, cy, _, _ = reader.extents(self.client())
        x, y, width, height = sized(node)
        left, top = self._client_on_screen[:2]
        return left + x - cx, top + y - cy, width, height

    def point_of(self, name, within=None, what=None, role=None):
        """The middle of the control of that accessible name on the screen."""
        node = self.control(name, role=role, within=within, what=what)
        x, y, width, height = self.on_screen(node)
        return x + width // 2, y + height // 2

    def click(self, name, within=None, what=None, role=None):
        click_at(*self.point_of(name, within=within, what=what, role=role))

    def ground_point(self):
        """A point of the client area's ground that no control covers: below the buttons,
        midway to the area's bottom edge, under the middle of «новое слово»."""
        _, cy, _, ch = reader.extents(self.client())
        buttons = [reader.extents(n) for n in reader.find(self.client(),
                                                          role=pyatspi.ROLE_PUSH_BUTTON)]
        bottom = max(b[1] + b[3] for b in buttons)
        if bottom >= cy + ch - 2:
            raise CheckFailed("the buttons leave no ground below them in the client area")
        x, _, width, _ = self.on_screen(self.control("новое слово"))
        top = self._client_on_screen[1]
        return x + width // 2, top + (bottom + cy + ch) // 2 - cy

    def click_ground(self):
        """A click on the client area's ground, as a player gives the window the keyboard."""
        click_at(*self.ground_point())

    def take_keyboard(self):
        self.click_ground()


def click_at(x, y):
    """A click at x, y of the X screen. The motion and the click go in one xdotool call,
    which the X server takes in order; no --sync, which waits for a motion that never comes
    when the pointer is there already (a button clicked twice)."""
    x11._run(["xdotool", "mousemove", x, y, "click", 1])


def pointer_onto(compositor, x, y, before):
    """Moves the X pointer onto x, y of the screen until the compositor draws it there.
    Weston takes the pointer's place from where it enters the compositor's window and then
    only adds up motion, so a motion it misses on a busy machine leaves it clicking
    elsewhere (its panel's terminal launcher). The X screen is wider than the compositor's
    window: the pointer comes in from the strip beside it, again until the compositor draws
    it at x, y (its picture differs there from `before`, a screenshot without it)."""
    wx, _, ww, _ = x11.geometry(compositor.x_window())
    screen_width = _screen_width()
    strip = (wx + ww + screen_width) // 2
    if strip <= wx + ww:
        raise CheckFailed(f"the X screen leaves no strip beside {compositor.name}'s window")
    spot = (x - 4, y - 4, 24, 24)
    for _ in range(3):
        x11.move_to(strip, y)
        x11.move_to(x, y)
        try:
            wait_for(f"{compositor.name} to draw the pointer at {x}, {y}", 5,
                     lambda: changed_pixels(before, compositor.screenshot("pointer"), spot) > 0)
            return
        except CheckFailed:
            continue
    raise CheckFailed(f"{compositor.name} never drew the pointer at {x}, {y}")


def _root_window():
    out = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True,
                         timeout=30).stdout
    for line in out.splitlines():
        if "Window id:" in line:
            return int(line.split("Window id:")[1].split()[0], 16)
    raise CheckFailed("xwininfo tells no root window")


def _screen_width():
    out = subprocess.run(["xdpyinfo"], capture_output=True, text=True, timeout=30).stdout
    for line in out.splitlines():
        if "dimensions:" in line:
            return int(line.split()[1].split("x")[0])
    raise CheckFailed("xdpyinfo tells no screen size")
