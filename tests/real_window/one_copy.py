"""One copy per user, with or without a session bus: twenty copies started at the same moment,
half of them with a session bus and half without, leave exactly one running, with its
window, and the others end at once, silently, with status 0; so do a copy with a bus and
one without, in either order, and two copies under two session buses; a session bus whose
socket takes connections and never answers holds neither the first start nor a second; a
copy killed with SIGKILL does not keep the next from starting; and no other user can keep
the game from starting by taking its socket name first, nor a socket of the same user that
never listens on it."""
import os
import shutil
import signal
import socket
import sys
import threading
from pathlib import Path

from kvarlin_harness import CheckFailed, Session, main, now_ms, wait_for
from kvarlin_harness import x11
from kvarlin_harness.buses import start_session_bus
from kvarlin_harness.copies import second_copy_ends
from kvarlin_harness.game import Game
from kvarlin_harness.xserver import start_xvfb

NAME_FILE = Path(__file__).resolve().parents[2] / "src" / "app" / "one_copy_name.txt"
STRANGER = 65534  # nobody

# Binds the name (argv[2]) with a socket of the kind argv[1] (bind: a stream socket that
# does not listen; listen; dgram), says so, and holds it until it is ended.
HOLDER = """
import socket, sys, time
how, name = sys.argv[1], sys.argv[2]
kind = socket.SOCK_DGRAM if how == "dgram" else socket.SOCK_STREAM
s = socket.socket(socket.AF_UNIX, kind)
s.bind("\\0" + name)
if how == "listen":
    s.listen(1)
print("ready", flush=True)
time.sleep(600)
"""


def one_copy_name():
    """The name a copy of this user listens on, in the abstract socket namespace."""
    lines = [line for line in NAME_FILE.read_text().splitlines() if not line.startswith("#")]
    return f"{lines[0].strip()}-{os.getuid()}"


def bus(session):
    """A session bus of its own; its address (the check's own environment keeps none)."""
    start_session_bus(session)
    return os.environ.pop("DBUS_SESSION_BUS_ADDRESS")


def on_bus(session, address, name):
    """A copy of the game on the session bus at address (None: without a bus)."""
    return Game(session, env={"DBUS_SESSION_BUS_ADDRESS": address}, name=name)


def kill(*games):
    for game in games:
        game.process.signal(signal.SIGKILL)
        game.process.wait_end(10)


def twenty_at_once(session, bus_a):
    """Twenty at once, the odd ones with a session bus, the even ones without."""
    games = [on_bus(session, bus_a if i % 2 else None, f"copy{i}") for i in range(1, 21)]

    def running():
        return [game for game in games if not game.ended()]
    # The copies that find another running end at once.
    try:
        wait_for("at most one copy to run", 10, lambda: len(running()) <= 1)
    except CheckFailed:
        raise CheckFailed(f"{len(running())} copies are still running") from None
    if not running():
        raise CheckFailed("no copy is running: " +
                          "; ".join(f"status {g.process.status}" for g in games))
    left = running()[0]
    left.window()
    # Its window is up: it is past its check, and still the only one.
    if len(running()) != 1:
        raise CheckFailed(f"{len(running())} copies are running")
    for game in games:
        if game is left:
            continue
        if game.process.status != 0:
            raise CheckFailed(f"a second copy ended with status {game.process.status}")
    for game in games:
        if game.output():
            raise CheckFailed(f"a copy wrote: {game.output()}")
    print("ok: one copy of twenty, half with a session bus, runs; the others ended with "
          "status 0 and wrote nothing")
    kill(left)


def second_start(session, first_bus, second_bus, what):
    """A first copy on the one bus and, once its window is up, a second on the other: the
    second ends at once, silently, with status 0, and the first runs on."""
    first = on_bus(session, first_bus, "first")
    first.window()
    took = second_copy_ends(session, what, env={"DBUS_SESSION_BUS_ADDRESS": second_bus})
    if first.ended():
        raise CheckFailed(f"{what}: the first copy ended (status {first.process.status})")
    shown = x11.visible_windows(first.pid)
    if len(shown) != 1:
        raise CheckFailed(f"{what}: the first copy shows {len(shown)} windows, not its own alone")
    kill(first)
    print(f"ok: {what}: one window; the second copy ended in {took:.0f} ms with status 0")


def silent_bus(session):
    """A session bus whose socket takes connections and never answers them."""
    path = session.work / "silent-bus"
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(str(path))
    listener.listen(64)
    held = []

    def take():
        while True:
            try:
                held.append(listener.accept()[0])  # taken, never answered
            except OSError:
                return
    threading.Thread(target=take, daemon=True).start()
    return f"unix:path={path}"


def never_answers(session):
    address = silent_bus(session)
    started = now_ms()
    game = on_bus(session, address, "silent")
    try:
        game.window()
    except CheckFailed as failure:
        raise CheckFailed(f"with a session bus that never answers, the game shows no window: "
                          f"{failure}") from None
    print(f"a session bus that never answers: the first window came {now_ms() - started:.0f} ms "
          "after the start")
    took = second_copy_ends(session, "with the silent bus",
                            env={"DBUS_SESSION_BUS_ADDRESS": address})
    if game.ended():
        raise CheckFailed("with the silent bus, the first copy ended")
    print(f"ok: a session bus that never answers holds no start; the second ended in "
          f"{took:.0f} ms")
    return game


def hold_name(session, how, who, prefix=()):
    """A process that holds the game's socket name with a socket of the kind `how`, run
    through the command prefix; returned once it holds the name."""
    holder = session.start("holder", [*prefix, "/usr/bin/python3", "-c", HOLDER, how,
                                      one_copy_name()])

    def holds():
        if "ready" in holder.output():
            return True
        if holder.ended():
            raise CheckFailed(f"{who} did not start: {holder.output()}")
        return False
    wait_for(f"{who} to take the name", 5, holds)
    return holder


def starts_beside(session, holder, what):
    """The game starts and shows its window while the holder holds the name."""
    game = Game(session, name="beside")
    try:
        game.window()
    except CheckFailed as failure:
        raise CheckFailed(f"with {what} on the name, the game shows no window: {failure}") \
            from None
    kill(game)
    holder.stop()
    print(f"ok: {what} on the name does not stop the game")


def check(program_dir):
    for program in ("dbus-daemon", "setpriv"):
        if shutil.which(program) is None:
            raise CheckFailed(f"{program} is missing")
    if os.getuid() == STRANGER:
        raise CheckFailed(f"the check needs a user other than {STRANGER}")
    with Session(program_dir, "one-copy") as session:
        start_xvfb(session)
        bus_a, bus_b = bus(session), bus(session)
        twenty_at_once(session, bus_a)
        second_start(session, bus_a, None, "a copy with a session bus, then one without")
        second_start(session, None, bus_a, "a copy without a session bus, then one with")
        second_start(session, bus_a, bus_b, "two copies under two session buses")
        kill(never_answers(session))

        # A copy killed with SIGKILL leaves nothing that stops the next.
        game = Game(session, name="after-kill")
        game.window()
        print("ok: the copy after a SIGKILL starts")
        kill(game)

        # Another user's process binds the name a copy of this user listens on, first.
        for how in ("bind", "listen", "dgram"):
            squatter = hold_name(session, how, f"the squatter ({how})",
                                 ["setpriv", f"--reuid={STRANGER}", f"--regid={STRANGER}",
                                  "--clear-groups"])
            starts_beside(session, squatter, f"another user's socket ({how})")

        # A socket of this user on the name that never listens is no copy: the game asks
        # again for half a second (a copy between its bind and its listen), then runs.
        holder = hold_name(session, "bind", "this user's socket")
        starts_beside(session, holder, "this user's socket that never listens")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
