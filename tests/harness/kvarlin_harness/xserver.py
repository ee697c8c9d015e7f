"""A private X server (Xvfb) for the session."""
import os
import subprocess
from pathlib import Path

from .waiting import CheckFailed, wait_for


def _answers(display):
    return subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def visible_display():
    """The display a developer watches the check on (KVARLIN_VISIBLE_DISPLAY=:0), if any."""
    return os.environ.get("KVARLIN_VISIBLE_DISPLAY") or None


def start_xvfb(session, screen="1024x768x24", options=()):
    """Xvfb on the first free display from :10 up, made the session's DISPLAY; or, when
    KVARLIN_VISIBLE_DISPLAY names one, that display, to watch the check play. A display is
    taken when its lock file in /tmp is, by a check in any network namespace: the server's
    abstract socket is seen only in its own namespace, so -displayfd (which goes by that
    socket and takes no lock) would give every check :0 and one keymap file to share."""
    if visible_display():
        os.environ["DISPLAY"] = visible_display()
        return None
    for number in range(10, 300):
        display = f":{number}"
        # -noreset: a game that ends would otherwise reset the server, and the next one to
        # start meanwhile could not connect.
        server = session.start("xvfb", ["Xvfb", display, "-screen", "0", screen, "-nolisten",
                                        "tcp", "-noreset", *options])
        lock = Path(f"/tmp/.X{number}-lock")

        def ours():
            if server.ended():
                return "ended"
            try:
                owner = lock.read_text().strip()
            except OSError:
                return None
            # Until the lock file names this server, a client could reach another check's
            # server through /tmp/.X11-unix.
            return "up" if owner == str(server.pid) and _answers(display) else None

        state = wait_for(f"Xvfb on {display} to answer", 20, ours)
        if state == "up":
            os.environ["DISPLAY"] = display
            return server
        if "already active for display" not in server.output():
            raise CheckFailed(f"Xvfb did not start on {display}: {server.last_lines(3)}")
    raise CheckFailed("no free X display from :10 to :299")


def screenshot(path, window="root"):
    """The screen (or one window) as a PNG file, through ImageMagick's import."""
    subprocess.run(["import", "-window", str(window), str(path)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path
