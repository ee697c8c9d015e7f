"""A close request that comes while a wrong word's cue (slwhist.wav) plays waits for the cue:
the box «Вы ошиблись.» that follows the cue opens, and refuses it as it refuses every close
of the window while it is open; the game goes on. A close with no box open then ends the
program with status 0. (A close during a cue that no box follows: end_during_long_cue.py.)"""
import sys

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game


def check(program_dir, send_close):
    with Session(program_dir, "close-during-cue") as session:
        start_desktop(session)
        game = Game(session)
        game.frame()
        game.click("новое слово")
        game.box(after="«новое слово»").answer()

        game.click("скажу слово")
        # Never a word of the list: once its box has closed, the wrong word's cue plays.
        game.box(after="«скажу слово»").answer("xyz")
        # The cue lasts about two seconds; the close comes at its start.
        session.run([send_close, game.window()])
        box = game.box(after="the close request during the cue", seconds=10)
        if "Вы ошиблись." not in box.labels():
            raise CheckFailed(f"the box after the cue says «{box.text()}», not «Вы ошиблись.»")
        if game.ended():
            raise CheckFailed("the game ended")
        box.answer()
        if game.ended():
            raise CheckFailed("the game ended after «Вы ошиблись.»")
        print("ok: a close during the cue waited for it, and the box that followed refused it")

        session.run([send_close, game.window()])
        game.wait_end(10, "the game to end after the close request", expect=0)
        print("ok: a close with no box open ended the game, status 0")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
