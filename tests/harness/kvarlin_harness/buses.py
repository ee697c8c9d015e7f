"""The session bus and, on it, the accessibility bus, as in a desktop session."""
import os
import subprocess

from .waiting import CheckFailed, wait_for


def start_session_bus(session, config=None):
    """A session bus of the session's own (config: a configuration file instead of the
    standard session one); the game and everything started after it use it."""
    argv = ["dbus-daemon", "--nofork", "--nosyslog", "--print-address=1",
            f"--config-file={config}" if config else "--session"]
    bus = session.start("bus", argv)

    def address():
        if bus.ended():
            raise CheckFailed(f"the session bus did not start: {bus.last_lines()}")
        lines = bus.output().splitlines()
        return lines[0].strip() if lines else None

    os.environ["DBUS_SESSION_BUS_ADDRESS"] = wait_for("the session bus's address", 10, address)
    return bus


def start_accessibility_bus(session, config=None):
    """The session bus and the accessibility bus on it, before the game starts: the game's
    window and boxes can then be read, and their controls found, as a screen reader does.
    config: the session bus's configuration file instead of the standard one (it must let
    the bus start org.a11y.Bus)."""
    bus = start_session_bus(session, config)
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True,
                          text=True, timeout=30)
    if done.returncode != 0:
        raise CheckFailed(f"no accessibility bus: {done.stderr.strip()}")
    return bus
