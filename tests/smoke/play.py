"""Plays the real program on a private X server, the way a player would:
  - the window appears with its title, quotes included, and a client area of a fixed size
    below the menu bar (the window reports both, and the X server holds it to that size);
  - a second copy started meanwhile ends at once, with status 0 and no window;
  - a click on «новое слово» shows the box «Игра» with the word's length, and the word's
    cue is heard (the game found words.dat and sound/ beside itself);
  - Return closes the box, Esc ends the program with status 0.

usage: play.py --game PROGRAM [--cwd DIR] [--shot FILE.png] [--window-shot FILE.png]
  --cwd          the working directory the game is started from (default: a fresh empty one)
  --shot         where to write a screenshot of the screen taken while the box is shown
  --window-shot  where to write a picture of the window with the word in play, box closed"""
import argparse
import os
import re
import subprocess
import sys
import time
from pathlib import Path

from kvarlin_harness import CheckFailed, Session, main, need_programs, wait_for
from kvarlin_harness import reader, x11
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import TITLE, Game
from kvarlin_harness.pictures import checksum
from kvarlin_harness.places import client_area, inside, menu_bar, sized
from kvarlin_harness.xserver import screenshot

BOX_TITLE = "Игра"
# The game's own look: no scaling, no platform theme; the server runs at 96 dpi.
PLAIN_QT = {name: None for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                                    "QT_QPA_PLATFORMTHEME")}


def note(text):
    print(f"ok: {text}", flush=True)


def windows_named(title):
    """The visible X windows of that exact title, of any program."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                           f"^{re.escape(title)}$"], capture_output=True, text=True, timeout=30)
    return [int(w) for w in done.stdout.split()]


def sounded(path):
    """Whether the disk driver's file holds any sample that is not silence."""
    try:
        return any(Path(path).read_bytes())
    except OSError:
        return False


def game_env(session, name):
    env = dict(PLAIN_QT, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=str(session.work / f"{name}.raw"))
    return env


def check_size(game, window):
    """The window is its menu bar with the client area below it, both as wide as the
    window, and neither the window manager nor the player may change its size."""
    _, _, width, height = x11.geometry(window)
    frame = reader.extents(game.frame())
    client = sized(client_area(game))
    bar = sized(menu_bar(game))
    if frame[2:] != (width, height):
        raise CheckFailed(f"the window is {width}×{height} on the X server, but reports "
                          f"{frame[2]}×{frame[3]}")
    if client[2] != width or bar[2] != width:
        raise CheckFailed(f"the window is {width} pixels wide, the client area {client[2]}, "
                          f"the menu bar {bar[2]}")
    if not 10 <= bar[3] <= 40 or bar[1] != frame[1] or client[1] != bar[1] + bar[3]:
        raise CheckFailed(f"no menu bar of 10 to 40 pixels above the client area: the bar "
                          f"is {bar}, the client area {client}, the window {frame}")
    if bar[3] + client[3] != height:
        raise CheckFailed(f"the window is {height} pixels high: not a {bar[3]}-pixel menu "
                          f"bar and a {client[3]}-pixel client area")
    # Every control of the client area lies inside it.
    for node in reader.descendants(client_area(game)):
        box = reader.extents(node)
        if box[2] > 0 and reader.showing(node) and not inside(box, client):
            raise CheckFailed(f"«{node.name}» at {box} lies outside the client area {client}")
    hints = x11.prop(window, "WM_NORMAL_HINTS")
    if (f"minimum size: {width} by {height}" not in hints
            or f"maximum size: {width} by {height}" not in hints):
        raise CheckFailed(f"the window can be resized: {hints}")
    # The Motif hints offer moving, minimising and closing (4 + 8 + 32 = 0x2c): no resizing
    # (2) and no maximising (16).
    motif = x11.prop(window, "_MOTIF_WM_HINTS")
    if "= 0x3, 0x2c," not in motif:
        raise CheckFailed(f"the window manager is offered more than it may do: {motif}")
    note(f"client area {client[2]}×{client[3]} below a menu bar of {bar[3]} pixels, "
         "fixed size")


def check_second_copy(session, program, workdir, first):
    """A second copy ends at once, with status 0, before it shows anything."""
    start = time.monotonic()
    second = session.start("second", [program],
                           env=game_env(session, "second"), cwd=workdir)
    status = second.wait_end(10, "the second copy to end")
    # "At once" is the behaviour here: the bound is loose, far above the few milliseconds a
    # second copy takes, and far below the 10 s it would run if it went on to start.
    elapsed_ms = round((time.monotonic() - start) * 1000)
    if status != 0:
        raise CheckFailed(f"the second copy ended with status {status}: {second.last_lines()}")
    if elapsed_ms >= 5000:
        raise CheckFailed(f"the second copy took {elapsed_ms} ms to end")
    if len(windows_named(TITLE)) != 1:
        raise CheckFailed("the second copy left a window")
    if windows_named(BOX_TITLE):
        raise CheckFailed("the second copy left a box")
    if first.ended():
        raise CheckFailed("the first copy ended when the second started")
    note(f"a second copy ended with status 0 after {elapsed_ms} ms, showing nothing")


def overlap(box_window, window):
    """The part of the screen where the box covers the window, as x, y, width, height; None
    if it covers none of it."""
    b = x11.geometry(box_window)
    w = x11.geometry(window)
    left, top = max(b[0], w[0]), max(b[1], w[1])
    right, bottom = min(b[0] + b[2], w[0] + w[2]), min(b[1] + b[3], w[1] + w[3])
    if right <= left or bottom <= top:
        return None
    return left, top, right - left, bottom - top


def check(*argv):
    parser = argparse.ArgumentParser(prog="play.py")
    parser.add_argument("--game", required=True)
    parser.add_argument("--cwd")
    parser.add_argument("--shot")
    parser.add_argument("--window-shot")
    args = parser.parse_args(argv)
    need_programs("Xvfb", "xdotool", "xwininfo", "xprop", "import")
    program = Path(args.game)
    if not program.is_file():
        raise CheckFailed(f"no program at {program}")
    program = Path(program.parent.absolute(), program.name)

    with Session(None, "play") as session:
        try:
            play(session, args, program)
        except CheckFailed:
            for process in session.processes:
                if process.name in ("game", "second") and process.output():
                    print(f"--- the {process.name} copy's output:\n{process.output()}",
                          file=sys.stderr)
            raise
    print("PASS")


def play(session, args, program):
    start_desktop(session, options=("-dpi", "96"))
    note(f"X server on {os.environ['DISPLAY']}")
    workdir = Path(args.cwd) if args.cwd else session.work / "cwd"
    workdir.mkdir(exist_ok=True)
    game = Game(session, program=program, env=game_env(session, "first"), cwd=workdir)

    def window_up():
        game._alive()
        if windows_named(BOX_TITLE):
            raise CheckFailed("a box «Игра» came up instead of the window: words.dat "
                              "not found?")
        return windows_named(TITLE)
    shown = wait_for(f"a window titled {TITLE}", 20, window_up)
    if len(shown) != 1:
        raise CheckFailed(f"{len(shown)} windows titled {TITLE}")
    window = shown[0]
    if x11.window_name(window) != TITLE or game.window() != window:
        raise CheckFailed(f"the game's window is titled «{x11.window_name(window)}»")
    note(f"the window is up (id {window})")
    if windows_named(BOX_TITLE) or game.boxes():
        raise CheckFailed("a box is open at start: words.dat not found?")

    check_size(game, window)
    check_second_copy(session, program, workdir, game)

    # «новое слово»: the box with the word's length, and the cue of a new word.
    cues = session.work / "first.raw"
    if sounded(cues):
        raise CheckFailed("the game sounded before a word was drawn")
    game.click("новое слово")
    box = game.box(BOX_TITLE, after="a click on «новое слово»", seconds=10)
    box_window = wait_for("the box «Игра» on the X server", 10,
                          lambda: windows_named(BOX_TITLE))[0]
    if not re.fullmatch(r"В слове \d+ букв", box.text()):
        raise CheckFailed(f"the box «Игра» says «{box.text()}», not the word's length")
    note(f"the box «Игра» is up (id {box_window}): «{box.text()}»")
    wait_for("the new word's cue to be heard (sound/ not found?)", 5,
             lambda: sounded(cues))
    note("the new word's cue was heard")

    if args.shot:
        shot = Path(args.shot)
        shot.parent.mkdir(parents=True, exist_ok=True)
        screenshot(shot)
        if shot.stat().st_size == 0:
            raise CheckFailed(f"the screenshot {shot} is empty")
        note(f"screenshot in {shot}")

    covered = overlap(box_window, window) if args.window_shot else None
    if covered:
        boxed = checksum(screenshot(session.work / "boxed.ppm"), covered)

    # Return closes the box; the game goes on.
    x11.give_keyboard(box_window, False)
    game.keys("Return")
    wait_for("Return to close the box «Игра»", 5,
             lambda: not windows_named(BOX_TITLE) and not box.is_open())
    if game.ended():
        raise CheckFailed("the game ended when the box was closed")
    note("Return closed the box")

    if args.window_shot:
        picture = Path(args.window_shot)
        picture.parent.mkdir(parents=True, exist_ok=True)
        # The window repaints where the box was: the picture waits until the box is gone
        # from it.
        if covered:
            wait_for("the window to repaint where the box was", 5,
                     lambda: checksum(screenshot(session.work / "now.ppm"), covered)
                     != boxed)
        screenshot(picture, window)
        note(f"picture of the window in {picture}")

    # Esc ends the program with status 0.
    game.take_keyboard()
    game.keys("Escape")
    game.wait_end(10, "the game to end after Esc", expect=0)
    note("Esc ended the game with status 0")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
