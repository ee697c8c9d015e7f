"""Enter presses the focused button as Space does: at start «новое слово» has the focus, and
Return brings the box with the new word's length."""
import sys

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game


def check(program_dir):
    with Session(program_dir, "enter") as session:
        start_desktop(session)
        game = Game(session)
        game.frame()
        if game.boxes():
            raise CheckFailed("a box is open before any key")
        game.take_keyboard()
        game.keys("Return")
        box = game.box("Игра", after="Return on «новое слово»")
        if not box.text().startswith("В слове "):
            raise CheckFailed(f"the box «Игра» says «{box.text()}», not the word's length")
        game.press_until_ended("Escape", 5, expect=0)
        print("ok: Return pressed «новое слово»")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
