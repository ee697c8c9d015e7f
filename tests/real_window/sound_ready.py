"""The sound module is loaded and its device opened once the window is on screen, before the
player's first click: the game is left alone, and the module still comes."""
import sys
from pathlib import Path

from kvarlin_harness import CheckFailed, Session, main, wait_for
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game


def check(program_dir):
    with Session(program_dir, "sound-ready") as session:
        start_desktop(session, reader=False)
        game = Game(session)
        game.window()
        maps = Path(f"/proc/{game.pid}/maps")

        def module_loaded():
            try:
                return "kvarlin-sound.so" in maps.read_text()
            except OSError:
                raise CheckFailed(f"the game ended (status {game.process.status}) before its "
                                  f"sound module came: {game.process.last_lines()}") from None
        wait_for("the sound module, with no click, after the window showed", 10, module_loaded)
        print("ok: the sound module is loaded with no click")
        game.press_until_ended("Escape", 3, expect=0)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
