"""openbox, waited for until it manages windows. openbox tells it runs (the supporting-window
property) before it has taken the windows already there and entered its event loop; a window
mapped in that moment may stay unmapped, and the check would wait for it in vain. openbox
runs its --startup command once it is all set up: that is the moment waited for here."""
from .session import need_programs
from .waiting import CheckFailed, wait_for


def start_openbox(session):
    """openbox on the session's display; returns its process once it manages windows."""
    need_programs("openbox")
    ready = session.work / "openbox-ready"
    wm = session.start("openbox", ["openbox", "--startup", f"touch {ready}"])

    def up():
        if wm.ended():
            raise CheckFailed(f"openbox did not start: {wm.last_lines()}")
        return ready.exists()

    wait_for("openbox to manage the display", 10, up)
    return wm
