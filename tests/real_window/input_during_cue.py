"""What the player does while a cue plays to its end is handled once the cue has ended, where
the same input would go at that moment:
  - F2 pressed during a letter's cue (no box after it) gets its box after the cue: «Ход: 9»;
  - with the focus on «ход», Tab then Return during the letter's cue press «скажу слово»,
    the control the Tab reached: its box «Слово» opens;
  - two clicks during the letter's cue: the first («ход») asks for a letter; the second
    («новое слово») came to the window, which takes no click while that box is open: no
    new word follows once the letter box is cancelled;
  - Return pressed during a wrong word's cue closes the box «Вы ошиблись.» that follows it,
    and the game goes on.
The game's folder holds a word list whose first word, «lemon», has five letters that
differ, so that a letter the mask hides opens one position and plays one cue; the
letter's cue and the wrong word's last 2 s there.

The times here are the behaviour: the input must come inside the cue (0.3 s after it
began, 0.2 s between two clicks as a player's are), and no box may come before 1.8 s of its
2 s have passed. While the cue plays the game answers nobody, the accessibility bus
included: what is clicked then is clicked where the toolkit said the control was before."""
import sys
import time

from kvarlin_harness import CheckFailed, Session, holds_for, main, now_ms, wait_for
from kvarlin_harness import x11
from kvarlin_harness.x11 import click_at
from kvarlin_harness.cues import (LEMON, NewWindows, boxes_shown, hidden_letter, no_box_until,
                                  places, write_silent_cue, write_word_list)
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.desktops import start_window_manager

CUE_S = 2
SURELY_PLAYING_MS = 1800  # of the cue's 2 s


def text_shown(game, line, what, seconds=10):
    """Waits until the window or a box shows the text line; the failure lists the texts."""
    try:
        game.wait_text(line, seconds)
    except CheckFailed as failure:
        raise CheckFailed(f"{what}: {failure}; the texts: {game.texts()}") from failure


def new_word(game):
    """«новое слово»: «lemon» again (the band redraws the longer words), two letters open."""
    game.take_keyboard()
    game.click("новое слово")
    box = game.box(after="«новое слово»")
    box.take_keyboard()
    game.keys("Return")
    box.wait_closed(10, "the length box to close")


def move_with_cue(game):
    """A move with a letter that the field hides: its cue starts as the letter box closes, so
    not before the moment returned (now_ms), when the letter was sent."""
    letter = hidden_letter(game, LEMON)
    game.click("ход")
    box = game.box(after="«ход»")
    box.take_keyboard()
    game.type(letter)
    answered = now_ms()
    game.keys("Return")
    wait_for("the letter box to close", 20, lambda: not boxes_shown(game))
    x11.give_keyboard(game.window(), True)
    return answered


def inside_the_cue(seconds):
    """The input is made inside the cue, which shows no sign of its own while it plays."""
    time.sleep(seconds)


def came_inside(answered, what):
    """Fails unless the input just made came while the cue surely still played: else the
    check would try nothing."""
    late = now_ms() - answered
    if late >= SURELY_PLAYING_MS:
        raise CheckFailed(f"{what} came {late:.0f} ms after the cue began, not inside it")


def box_came_and_went(game, watch):
    """A box came after the cue and went again: a new top-level window of the game was
    made, and no box shows."""
    return watch.of(game.window()) and not boxes_shown(game)


def check(program_dir, _send_close, words_tool):
    with Session(program_dir, "input-during-cue") as session:
        write_word_list(session, words_tool)
        for cue in ("op.wav", "slwhist.wav"):
            write_silent_cue(session.program / "sound" / cue, CUE_S)
        start_desktop(session)
        start_window_manager(session, "openbox")
        game = Game(session, managed=True)
        game.frame()
        game.take_keyboard()

        new_word(game)
        at = places(game)

        answered = move_with_cue(game)
        inside_the_cue(0.3)
        game.keys("F2")
        came_inside(answered, "F2")
        no_box_until(game, answered, SURELY_PLAYING_MS, "F2 got its box while the cue played")
        box = game.box(after="F2 during the cue", seconds=10)
        text_shown(game, "label: Ход: 9", "the box after the cue is not F2's")
        print("ok: F2 pressed during the cue got its box «Ход: 9» after it")
        box.take_keyboard()
        game.keys("Return")
        box.wait_closed(10, "the box of F2 to close")

        # The click on «ход» gave it the focus, and the window has it back once the letter
        # box is gone.
        answered = move_with_cue(game)
        inside_the_cue(0.3)
        game.keys("Tab")
        game.keys("Return")
        came_inside(answered, "Tab and Return")
        no_box_until(game, answered, SURELY_PLAYING_MS, "Tab and Return acted while the cue "
                     "played")
        box = game.box(after="Tab and Return during the cue", seconds=10)
        if box.title != "Игра":
            raise CheckFailed(f"the box after the cue is «{box.title}», not «скажу слово»'s")
        text_shown(game, "label: Слово", "the box after the cue is not «скажу слово»'s")
        print("ok: Tab then Return during the cue pressed «скажу слово», where the Tab had "
              "moved the focus")
        box.take_keyboard()
        game.keys("Escape")  # no word said: the game goes on
        box.wait_closed(10, "Esc to cancel the box of «скажу слово»")

        new_word(game)  # a fresh «lemon»: the two moves above left one letter hidden
        answered = move_with_cue(game)
        inside_the_cue(0.3)
        click_at(*at["ход"])
        inside_the_cue(0.2)  # the second click apart from the first, as a player's are
        click_at(*at["новое слово"])
        came_inside(answered, "the clicks")
        no_box_until(game, answered, SURELY_PLAYING_MS, "a click ran while the cue played")
        box = game.box(after="the clicks during the cue", seconds=10)
        if box.title != "Кварлин слов":
            raise CheckFailed(f"the first box after the cue is «{box.title}», not the letter "
                              "box of «ход»")
        box.take_keyboard()
        game.keys("Escape")  # no letter: the move is given back
        box.wait_closed(10, "Esc to cancel the letter box")
        # Nothing follows: that shows only over a time, a second.
        if not holds_for(1, lambda: not boxes_shown(game)):
            raise CheckFailed("the click on «новое слово» during the cue ran after the letter "
                              f"box: {game.texts()}")
        print("ok: of two clicks during the cue the first ran after it, and the second, on the "
              "window behind its box, was dropped")

        game.take_keyboard()
        game.click("скажу слово")
        box = game.box(after="«скажу слово»")
        # From now on, every window the game makes: a box that opens and closes at once
        # shows there, even if the window manager, slow on a loaded machine, never managed
        # it in between (the box takes a held key once it is up or after a while).
        watch = NewWindows(session)
        box.take_keyboard()
        game.type("xyz")  # never a word of the list: the wrong word's cue plays
        answered = now_ms()
        game.keys("Return")
        wait_for("the word box to close", 20, lambda: not boxes_shown(game))
        x11.give_keyboard(game.window(), True)
        inside_the_cue(0.2)
        game.keys("Return")
        came_inside(answered, "Return")
        no_box_until(game, answered, SURELY_PLAYING_MS, "Return acted while the wrong word's "
                     "cue played")
        try:
            wait_for("«Вы ошиблись.» to come and close after the cue", 10,
                     lambda: box_came_and_went(game, watch))
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}: boxes {boxes_shown(game)}, new windows "
                              f"{watch.of(game.window())}") from failure
        if game.ended():
            raise CheckFailed("the game ended")
        game.take_keyboard()
        game.keys("F2")
        box = game.box(after="F2 after the wrong word")
        text_shown(game, "label: Ход: 9", "the game did not go on")
        print("ok: Return during the wrong word's cue closed «Вы ошиблись.» after the cue, and "
              "the game went on")
        box.take_keyboard()
        game.keys("Return")
        box.wait_closed(10, "the box of F2 to close")
        game.take_keyboard()
        game.keys("Escape")
        game.wait_end(10, "the game to end on Esc", expect=0)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
