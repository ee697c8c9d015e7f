"""What the game leaves on disk: the program folder's listing, and whatever it put into the
session's HOME, TMPDIR and runtime folder. The desktop it runs on (the buses, the
accessibility bus's launcher, dconf) keeps folders of its own, so that what they make is
never taken for the game's."""
import os
from contextlib import contextmanager

from .desktop import start_desktop
from .waiting import CheckFailed

_FOLDERS = ("HOME", "TMPDIR", "XDG_RUNTIME_DIR")


@contextmanager
def _environment(values):
    saved = {key: os.environ.get(key) for key in values}
    os.environ.update(values)
    try:
        yield
    finally:
        for key, value in saved.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value


def start_desktop_apart(session, **options):
    """start_desktop (same options), with HOME, TMPDIR and the runtime folder of the
    desktop's own: the accessibility bus makes its socket in the runtime folder, dbus-daemon
    its services folder, dconf its file; the game started after it has the session's."""
    apart = session.work / "desktop"
    folders = {name: apart / name for name in ("home", "tmp", "runtime")}
    for folder in folders.values():
        folder.mkdir(parents=True)
    folders["runtime"].chmod(0o700)
    values = dict(zip(_FOLDERS, (str(folders[n]) for n in ("home", "tmp", "runtime"))))
    with _environment(values):
        return start_desktop(session, **options)


def listing(folder):
    """The folder itself and every name under it, each with its kind and mode, size and
    time of change, sorted: a file made and removed again shows in its folder's time."""
    def line(path):
        info = os.lstat(path)
        return f"{os.path.relpath(path, folder)} {info.st_mode:o} {info.st_size} " \
               f"{info.st_mtime_ns}"
    lines = [line(folder)]
    for root, dirs, files in os.walk(folder):
        lines += [line(os.path.join(root, name)) for name in dirs + files]
    return sorted(lines)


def stray_files(session):
    """Everything in the session's HOME, TMPDIR and runtime folder but the toolkit's font
    cache (home/.cache/fontconfig)."""
    found = []
    for top in (session.home, session.tmp, session.runtime):
        for root, dirs, files in os.walk(top):
            for name in dirs + files:
                path = os.path.join(root, name)
                shown = os.path.relpath(path, session.work)
                if shown in ("home/.cache", "home/.cache/fontconfig") or \
                        shown.startswith("home/.cache/fontconfig/"):
                    continue
                found.append(shown)
    return sorted(found)


def check_nothing_written(session, before):
    """Fails unless the program folder still reads as listing `before` and the game left
    nothing in HOME, TMPDIR or the runtime folder."""
    after = listing(session.program)
    if after != before:
        gone = sorted(set(before) - set(after))
        came = sorted(set(after) - set(before))
        changes = [f"- {line}" for line in gone] + [f"+ {line}" for line in came]
        raise CheckFailed("the program folder changed:\n" + "\n".join(changes))
    stray = stray_files(session)
    if stray:
        raise CheckFailed("the game left files behind:\n" + "\n".join(stray))
