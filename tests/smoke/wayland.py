"""Plays the real program under a Wayland compositor, weston's headless backend, through
Qt's Wayland platform (qt6-wayland), the way GNOME and KDE sessions run it by default:
  - the window comes up on Wayland, with its client area on the screen at the fixed size
    the window reports;
  - it has the game's own title bar, as wide as the window: the caption at the left, and at
    the right the minimise and close signs and nothing more (Qt's own draws a maximise);
  - without words.dat its box still shows, placed by the compositor, with a title bar that
    holds its title and no button.
weston runs with --debug, which lets weston-screenshooter take the pictures.

usage: wayland.py --game PROGRAM [--shot FILE.png] [--box-shot FILE.png]"""
import argparse
import os
import shutil
import sys
from pathlib import Path

from kvarlin_harness import CheckFailed, Session, main, need_programs, wait_for
from kvarlin_harness import reader
from kvarlin_harness.buses import start_accessibility_bus
from kvarlin_harness.game import TITLE
from kvarlin_harness.pictures import area_of, marks, outline, pixel, run_of
from kvarlin_harness.places import sized
from kvarlin_harness.wayland import GREY, WaylandGame, start_weston

import pyatspi

BACKGROUND = "rgb(32,48,64)"
# weston on a plain background without a panel, so that only the game's window is grey.
WESTON_INI = """[core]
idle-time=0
[shell]
background-color=0xff203040
panel-position=none
startup-animation=none
close-animation=none
animation=none
"""
GAME_ENV = {"QT_SCALE_FACTOR": None, "QT_QPA_PLATFORMTHEME": None, "XDG_CURRENT_DESKTOP": None}


def note(text):
    print(f"ok: {text}", flush=True)


def check_title_bar(picture, window, buttons):
    """The window (x, y, width, height on the picture), outlined by one pixel, starts with
    a title bar of one ground colour as wide as the inside of the window, with marks in its
    left half (the caption) and `buttons` marks in its right half (the buttons' signs: no
    other marks there). Returns the bar's height."""
    left, top, width, _ = window
    ground = pixel(picture, left + 2, top + 2)
    if ground == pixel(picture, left, top + 2):
        raise CheckFailed(f"no title bar: the colour at the window's top goes on to its edge "
                          f"({ground})")
    # Its height: the ground colour down the inside of the window's left edge.
    height = 0
    while pixel(picture, left + 1, top + 1 + height) == ground:
        height += 1
        if height >= 60:
            raise CheckFailed(f"no title bar: {ground} for 60 rows down the window")
    if height < 12:
        raise CheckFailed(f"the title bar is {height} px high (ground {ground})")
    # Its width: the ground colour along its first row, from inside the window's left edge.
    inside = width - 2
    run = run_of(picture, ground, (left - 10, top + 1, width + 20, 1))
    if run != (11, inside):
        raise CheckFailed(f"the title bar is not the window's {inside} px inside (ground "
                          f"{ground}: {run})")
    half = inside // 2
    if marks(picture, ground, (left + 1, top + 1, half, height)) == 0:
        raise CheckFailed("the title bar shows no caption")
    signs = marks(picture, ground, (left + 1 + half, top + 1, inside - half, height))
    if signs != buttons:
        raise CheckFailed(f"the title bar's right half shows {signs} signs, not {buttons}")
    note(f"title bar: {inside}×{height} in {ground}, a caption and {buttons} button(s)")
    return height


def check_window(session, compositor, shot):
    game = WaylandGame(session, compositor, env=GAME_ENV, cwd=session.work)
    client = game.client()
    width, height = sized(client)[2:]
    area, picture = game.find_on_screen()
    for sign in ("could not connect", "failed to create", "xcb"):
        if sign in game.output().lower():
            raise CheckFailed(f"the game did not run on Wayland: {game.output()}")
    note(f"the window is up on Wayland: client area {width}×{height} at {area[:2]}")
    # The window: the client area and the title bar inside an outline, nothing beside them;
    # as wide as the window says it is.
    window = outline(picture, BACKGROUND)
    frame = reader.extents(game.frame())
    if window is None or window[2] != width + 2 or area[0] != window[0] + 1 \
            or window[2:] != frame[2:]:
        raise CheckFailed(f"the window is {window} on the screen, {frame[2]}×{frame[3]} by "
                          f"its own word; the client area {width} px wide from x {area[0]}")
    bar_height = check_title_bar(picture, window, 2)
    # The bar on the screen is the one the window reports, with its two buttons.
    bars = [n for n in reader.children(game.frame()) if n.getRole() == pyatspi.ROLE_FILLER
            and n != client and reader.find(n, name="закрыть")]
    if len(bars) != 1 or sized(bars[0])[3] != bar_height:
        raise CheckFailed(f"the window reports no title bar {bar_height} px high")
    named = sorted(n.name for n in reader.find(bars[0], role=pyatspi.ROLE_PUSH_BUTTON))
    if named != ["закрыть", "свернуть"]:
        raise CheckFailed(f"the title bar's buttons are {named}, not «свернуть» and «закрыть»")
    if shot:
        Path(shot).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(picture, shot)
        note(f"screenshot in {shot}")
    game.process.stop()
    return width, height


def check_missing_words(session, compositor, client_size, box_shot):
    """Without words.dat the game says so in a box, which the compositor places; the window
    itself never shows."""
    def empty():
        return outline(compositor.screenshot("empty"), BACKGROUND) is None
    wait_for("the screen to show nothing but the background once the game ended", 10, empty)
    program = session.work / "no-words"
    shutil.copytree(session.program, program, symlinks=True)
    (program / "words.dat").unlink()
    game = WaylandGame(session, compositor, env=GAME_ENV, cwd=session.work,
                       program=program / "kvarlin", name="no-words")
    seen = {}

    def box_shown():
        game._alive()
        seen["picture"] = compositor.screenshot("box")
        seen["box"] = outline(seen["picture"], BACKGROUND)
        return seen["box"] is not None and seen["box"][2] > 1
    wait_for("a box about the missing word file", 20, box_shown)
    note("the missing word file's box is up")
    if any(w.name == TITLE for w in reader.windows(game.app())):
        raise CheckFailed("the window showed beside the box")
    check_title_bar(seen["picture"], seen["box"], 0)
    if box_shot:
        Path(box_shot).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(seen["picture"], box_shot)
        note(f"screenshot of the box in {box_shot}")
    grey = area_of(seen["picture"], GREY)
    if grey is not None and grey[2:] == client_size:
        raise CheckFailed("the window showed beside the box")
    game.process.stop()


def check(*argv):
    parser = argparse.ArgumentParser(prog="wayland.py")
    parser.add_argument("--game", required=True)
    parser.add_argument("--shot")
    parser.add_argument("--box-shot")
    args = parser.parse_args(argv)
    need_programs("weston", "weston-screenshooter", "convert", "dbus-daemon")
    program = Path(args.game)
    if not program.is_file():
        raise CheckFailed(f"no program at {program}")
    # No X server at all: the game has Wayland alone.
    os.environ.pop("DISPLAY", None)
    with Session(program.resolve().parent, "wayland") as session:
        # The accessibility bus: the window tells its sizes there.
        start_accessibility_bus(session)
        weston = start_weston(session, backend="headless", config=WESTON_INI, debug=True)
        note(f"weston on {weston.socket}")
        try:
            size = check_window(session, weston, args.shot)
            check_missing_words(session, weston, size, args.box_shot)
        except CheckFailed:
            for process in session.processes:
                if process.name in ("weston", "game", "no-words"):
                    print(f"--- {process.name}'s output:\n{process.last_lines(20)}",
                          file=sys.stderr)
            raise
    print("PASS")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
