"""The window managers of the desktops the game meets, on the session's X server."""
import subprocess

from .session import need_programs
from .waiting import CheckFailed, wait_for

PROGRAMS = {"openbox": "openbox", "mutter": "mutter", "kwin": "kwin_x11", "xfwm4": "xfwm4"}


def gnome_schemas(session):
    """GNOME's session sets mutter's attach-modal-dialogs through gnome-shell's schema
    override; the same override, compiled into a folder of the session's own, returned as
    the environment that makes mutter read it."""
    schemas = session.work / "schemas"
    schemas.mkdir(exist_ok=True)
    source = "/usr/share/glib-2.0/schemas/org.gnome.mutter.gschema.xml"
    (schemas / "org.gnome.mutter.gschema.xml").write_bytes(open(source, "rb").read())
    (schemas / "90_gnome.gschema.override").write_text(
        "[org.gnome.mutter:GNOME]\nattach-modal-dialogs=true\n")
    subprocess.run(["glib-compile-schemas", str(schemas)], check=True)
    return {"GSETTINGS_SCHEMA_DIR": str(schemas), "XDG_CURRENT_DESKTOP": "GNOME"}


def wm_running():
    """True once a window manager runs on the display."""
    done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                          text=True)
    return "window id" in done.stdout


def start_window_manager(session, desktop):
    """mutter (with GNOME's own setting), kwin (kwin_x11), xfwm4 or openbox; returns its
    process once it manages the display."""
    program = PROGRAMS[desktop]
    need_programs(program)
    env = {}
    if desktop == "mutter":
        env = gnome_schemas(session)
        argv = ["mutter", "--x11", "--replace", "--sm-disable"]
    elif desktop == "kwin":
        argv = ["kwin_x11", "--replace"]
    elif desktop == "xfwm4":
        argv = ["xfwm4", "--replace", "--compositor=off"]
    else:
        # openbox says it runs (the supporting-window property) before it has taken the
        # windows already there and entered its event loop; a window mapped in that moment
        # may stay unmapped. It runs its --startup command once it is all set up.
        ready = session.work / "openbox-ready"
        argv = ["openbox", "--startup", f"touch {ready}"]
    wm = session.start(desktop, argv, env=env)

    def up():
        if wm.ended():
            raise CheckFailed(f"{program} did not start: {wm.last_lines()}")
        return wm_running() and (desktop != "openbox" or ready.exists())

    wait_for(f"{program} to manage the display", 10, up)
    return wm
