"""The game takes words.dat from the folder of its program file, whatever bytes that
folder's name holds, and never from the folder it is started in."""
import os
import re
import sys

from kvarlin_harness import CheckFailed, Session, main, x11
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import TITLE
from kvarlin_harness.traced import TracedGame, as_traced

CALLS = "open,openat"
# An open of words.dat by a relative name: in the current folder.
RELATIVE = re.compile(r'open(at)?\((AT_FDCWD, )?"(\./)?words\.dat"')


def looked_in_current_folder(game, here):
    return [line for line in game.trace().splitlines()
            if RELATIVE.search(line) or as_traced(here / "words.dat") in line]


def check(program_dir):
    with Session(program_dir, "program-folder") as session:
        start_desktop(session)
        # «игра» in Windows-1251 and two bytes that no encoding makes a name of: no UTF-8.
        folder = session.work / os.fsdecode(b"\xe8\xe3\xf0\xe0-\xff\xfe")
        session.program.rename(folder)
        here = session.work / "here"
        here.mkdir()
        # A list in the current folder that the game would refuse: an empty one.
        (here / "words.dat").write_bytes(b"")

        game = TracedGame(session, CALLS, program=folder / "kvarlin", cwd=here)
        caption = x11.window_name(game.window())
        if caption != TITLE:
            raise CheckFailed(f"the first window is «{caption}», not the game's: the list was "
                              f"refused; {game.state()}")
        game.press_until_ended("Escape", 3, expect=0)
        beside = as_traced(folder / "words.dat")
        opened = game.opens_of("/words.dat")
        if not any(f'"{beside}"' in line for line in opened):
            raise CheckFailed(f"words.dat was not looked for in the program's folder "
                              f"({beside}): {opened}")
        wrong = looked_in_current_folder(game, here)
        if wrong:
            raise CheckFailed("the game looked for words.dat in the current folder:\n" +
                              "\n".join(wrong))
        print("ok: from a folder whose name is not UTF-8, words.dat beside the program is read")

        # Without its own words.dat, the game says so, and does not take the current folder's.
        (folder / "words.dat").rename(here / "words.dat")
        game = TracedGame(session, CALLS, program=folder / "kvarlin", cwd=here)
        first = x11.window_name(game.window())
        if first != "Игра":
            raise CheckFailed(f"the current folder's words.dat was played: the first window is "
                              f"«{first}», not the box; {game.state()}")
        box = game.box("Игра", after="a start without words.dat beside the program")
        if not box.text().startswith("Не найден файл со словами words.dat."):
            raise CheckFailed(f"the current folder's words.dat was played: {box} says "
                              f"«{box.text()}»; {game.state()}")
        game.press_until_ended("Return", 3, expect=1)
        wrong = looked_in_current_folder(game, here)
        if wrong:
            raise CheckFailed("the game looked for words.dat in the current folder:\n" +
                              "\n".join(wrong))
        print("ok: without words.dat beside it, the game says so and ignores the current "
              "folder's")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
