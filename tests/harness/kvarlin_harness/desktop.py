"""A whole desktop for one check: the X server, the session and accessibility buses, and a
window manager if the check names one."""
from dataclasses import dataclass

from .buses import start_accessibility_bus, start_session_bus
from .desktops import start_window_manager
from .xserver import start_xvfb, visible_display


@dataclass
class Desktop:
    display: object
    bus: object
    manager: object  # the window manager's process, or None

    @property
    def managed(self):
        return self.manager is not None


def start_desktop(session, manager=None, reader=True, screen="1024x768x24", options=(),
                  bus_config=None):
    """Xvfb, then (reader) the session bus with the accessibility bus on it, or (bus_config)
    a session bus of that configuration alone, then the window manager named (openbox,
    mutter, kwin, xfwm4), if any. On a developer's visible display the desktop's own window
    manager serves."""
    display = start_xvfb(session, screen, options)
    bus = None
    if bus_config is not None:
        bus = start_session_bus(session, bus_config)
    elif reader:
        bus = start_accessibility_bus(session)
    if visible_display():
        return Desktop(display, bus, "the desktop's own" if manager else None)
    wm = start_window_manager(session, manager) if manager else None
    return Desktop(display, bus, wm)
