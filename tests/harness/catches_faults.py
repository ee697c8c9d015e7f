"""The harness against faults it must catch:
  - the game with the accessible names of «ход» and «скажу слово» swapped (their captions
    as they were): the check that clicks the buttons by name fails, naming the box it
    waited for after the click on «ход»;
  - a box that never comes: the wait fails with the box's title and text in its message;
  - a control of a name the window does not have: the wait fails naming it.

usage: catches_faults.py PROGRAM_DIR SWAPPED_PROGRAM"""
import subprocess
import sys
from pathlib import Path

from kvarlin_harness import CheckFailed, Session, WaitedInVain, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game

BUTTONS_CHECK = Path(__file__).resolve().parents[1] / "real_window" / "buttons.py"


def expect_waited_in_vain(action, *names):
    try:
        action()
    except WaitedInVain as failure:
        missing = [n for n in names if n not in str(failure)]
        if missing:
            raise CheckFailed(f"the failure «{failure}» does not name {missing}")
        return str(failure)
    raise CheckFailed(f"waiting for {names} did not fail")


def check(program_dir, swapped):
    done = subprocess.run([sys.executable, str(BUTTONS_CHECK), program_dir, swapped],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 1:
        raise CheckFailed(f"the buttons' check passed on the game with two names swapped "
                          f"(status {done.returncode}): {done.stdout}{done.stderr}")
    for words in ("введите букву", "«ход»"):
        if words not in done.stderr:
            raise CheckFailed(f"the buttons' failure does not name {words}: {done.stderr}")
    print(f"ok: names swapped: {done.stderr.strip()}")

    with Session(program_dir, "faults") as session:
        start_desktop(session)
        game = Game(session)
        game.frame()
        told = expect_waited_in_vain(
            lambda: game.box("Игра", saying="Вы ошиблись.", after="no click", seconds=1),
            "«Игра»", "«Вы ошиблись.»")
        print(f"ok: no box: {told}")
        told = expect_waited_in_vain(lambda: game.click("кнопка, которой нет", seconds=1),
                                     "«кнопка, которой нет»")
        print(f"ok: no control: {told}")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
