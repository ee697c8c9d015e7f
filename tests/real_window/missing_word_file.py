"""Without words.dat the game says so in a box, ends with status 1 once the box is closed,
and creates nothing: no words.dat, no other file."""
import sys

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.game import Game
from kvarlin_harness.written import check_nothing_written, listing, start_desktop_apart


def check(program_dir):
    with Session(program_dir, "missing-word-file") as session:
        start_desktop_apart(session)
        (session.program / "words.dat").unlink()
        before = listing(session.program)
        game = Game(session)
        box = game.box("Игра", after="a start without words.dat", seconds=20)
        said = box.text()
        if not said.startswith("Не найден файл со словами words.dat."):
            raise CheckFailed(f"{box} says «{said}», not that words.dat is missing")
        if str(session.program) not in said:
            raise CheckFailed(f"{box} does not name the folder it looked in, {session.program}: "
                              f"«{said}»")
        game.press_until_ended("Return", 3, expect=1)
        check_nothing_written(session, before)
        print("ok: exit 1, nothing created")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
