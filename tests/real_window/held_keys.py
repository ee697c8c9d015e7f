"""Keys held down under a window manager (openbox), with the X server repeating them as a
player's keyboard does: a key belongs to the box it was pressed in.
  - Esc held for 1.2 s on the box of F2 closes the box; its repeats and its release do not
    reach the window, and the game goes on.
  - Enter held for 1.5 s on the box «В слове N букв» of a second word closes the box and
    gives up no further word: 10 bucks at the start, no fine for the first word, 50 for
    giving up the first unsolved one: -40.
  - A key pressed in the window afterwards acts as usual: Enter on the focused «новое
    слово» gives up the word (-90), and Esc ends the game with status 0."""
import re
import sys

from kvarlin_harness import CheckFailed, Session, main, wait_for
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.keys import check_key_repeat, hold
from kvarlin_harness.desktops import start_window_manager

MOVES_BOX = re.compile(r"^label: Ход: [0-9]+$")


def after_the_repeats(game, hold_named):
    """F2 pressed in the window: the game takes keys in the order they came, so once F2's box
    «Ход: N» is up, every repeat of the hold before it has been handled, and what it did
    shows. That box, the only one open, is closed again."""
    if game.ended():
        raise CheckFailed(f"{hold_named} ended the game (status {game.process.status})")
    game.take_keyboard()
    game.keys("F2")
    try:
        box = game.box(after=f"F2 after {hold_named}")
    except CheckFailed as failure:
        if game.ended():
            raise CheckFailed(f"{hold_named} ended the game") from failure
        raise

    def only_moves_box():
        return (any(MOVES_BOX.match(line) for line in game.texts())
                and len(game.boxes()) == 1)
    try:
        wait_for(f"F2's box alone after {hold_named}", 10, only_moves_box)
    except CheckFailed as failure:
        raise CheckFailed(f"{failure}: a box is open after {hold_named} besides F2's: "
                          f"{game.texts()}") from failure
    box.take_keyboard()
    game.keys("Return")
    box.wait_closed(10, f"Return to close F2's box after {hold_named}")


def bucks_are(game, bucks, when):
    expected = f"у вас {bucks} буксов"
    try:
        wait_for(f"the bucks line to read «{expected}»", 10,
                 lambda: game.line("bucks") == expected)
    except CheckFailed as failure:
        raise CheckFailed(f"{when}: the bucks line is «{game.line('bucks')}», not "
                          f"«{expected}»") from failure


def box_up(game, after):
    box = game.box(after=after)
    box.take_keyboard()
    return box


def check(program_dir, *_tools):
    with Session(program_dir, "held-keys") as session:
        start_desktop(session)
        # The repeat is the X server's own: xev's window takes the keyboard straight from
        # the server, before openbox starts.
        check_key_repeat(session, manager=False)
        start_window_manager(session, "openbox")
        game = Game(session, managed=True)
        game.frame()
        game.take_keyboard()

        game.keys("F2")
        box = box_up(game, "F2")
        hold("Escape", 1.2)
        box.wait_closed(10, "the box of F2 to close on Esc")
        game.no_box(10, "every box to close after Esc")
        after_the_repeats(game, "Esc held on the box of F2")
        print("ok: Esc held on the box of F2 closed the box, and the game goes on")

        game.click("новое слово")
        box = box_up(game, "«новое слово»")
        game.keys("Return")
        box.wait_closed(10, "Return to close the box of the first word")
        game.click("новое слово")
        box = box_up(game, "«новое слово» on the first word")
        bucks_are(game, -40, "the first word given up")
        hold("Return", 1.5)
        game.no_box(10, "every box to close after Enter held on the length box")
        after_the_repeats(game, "Enter held on the length box")
        bucks_are(game, -40, "Enter held on the length box")
        print("ok: Enter held on the length box gave up no further word")

        game.take_keyboard()
        game.keys("Return")  # «новое слово» has the focus since its click
        box = box_up(game, "Return on «новое слово»")
        bucks_are(game, -90, "Return on «новое слово» in the window")
        game.keys("Return")
        box.wait_closed(10, "Return to close the box of the third word")
        game.take_keyboard()
        game.keys("Escape")
        game.wait_end(10, "the game to end on Esc pressed in the window", expect=0)
        print("ok: keys pressed in the window act as usual")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
