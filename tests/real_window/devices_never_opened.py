"""Nothing in the game's folder is opened before it is known to be a regular file: a
device, a named pipe or a folder under the name of words.dat, of a cue or of the sound
module is only looked at (O_PATH), never opened, and gives what a missing file gives.
A regular file is opened through the descriptor that was looked at (/proc/self/fd)."""
import os
import re
import shutil
import sys

from kvarlin_harness import CheckFailed, Session, main, x11
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.traced import TracedGame

CALLS = "open,openat"
# A game that opened a pipe would hang in it: a box that does not come within this long
# means that. Only a fault waits this long.
SOON = 15


def remove(path):
    if path.is_dir() and not path.is_symlink():
        shutil.rmtree(path)
    elif path.exists() or path.is_symlink():
        path.unlink()


def plant(path, kind):
    """Puts a thing of that kind (device, fifo, folder) at path."""
    remove(path)
    if kind == "device":
        path.symlink_to("/dev/zero")
    elif kind == "fifo":
        os.mkfifo(path)
    else:
        path.mkdir()


def new_word(game, case):
    game.click("новое слово")
    return game.box(after=f"«новое слово» ({case}): the game hangs", seconds=SOON)


def check(program_dir):
    with Session(program_dir, "devices") as session:
        start_desktop(session)
        program = session.program
        words, module = program / "words.dat", program / "kvarlin-sound.so"
        kept_words, kept_module = session.work / "words.dat", session.work / "kvarlin-sound.so"
        words.rename(kept_words)
        module.rename(kept_module)

        # words.dat: the box that says it cannot be read, and exit status 1 once it is
        # answered.
        for kind in ("device", "fifo", "folder"):
            case = f"words.dat a {kind}"
            plant(words, kind)
            game = TracedGame(session, CALLS)
            first = x11.window_name(game.window())
            if first != "Игра":
                raise CheckFailed(f"{case}: the first window is «{first}», not a box; "
                                  f"{game.state()}")
            box = game.box("Игра", after=case)
            if not box.text().startswith("Файл со словами words.dat не читается"):
                raise CheckFailed(f"{case}: {box} says «{box.text()}»")
            status = game.press_until_ended("Return", 3)
            if status != 1:
                raise CheckFailed(f"{case}: exit status {status}, not 1")
            game.only_looked_at("/words.dat")
        remove(words)
        shutil.copy(kept_words, words)
        print("ok: a device, a pipe and a folder as words.dat were only looked at")

        # The cues: the new word's cue a device, the move's a pipe; the game plays on in
        # silence. The sound module: a pipe, a device or a folder in its place is silence
        # at once, and the game answers as before.
        shutil.copy(kept_module, module)
        plant(program / "sound" / "new.wav", "device")
        plant(program / "sound" / "sound.wav", "fifo")
        case = "cues replaced"
        game = TracedGame(session, CALLS)
        game.frame()
        new_word(game, case).answer()  # then new.wav
        game.click("ход")  # sound.wav, then the letter box
        letter_box = game.box(after=f"«ход» ({case}): the game hangs", seconds=SOON)
        letter_box.answer("о")
        status = game.press_until_ended("Escape", 8)
        if status != 0:
            raise CheckFailed(f"{case}: exit status {status}")
        for name in ("/sound/new.wav", "/sound/sound.wav", "/kvarlin-sound.so"):
            game.only_looked_at(name)
        through = re.compile(r'openat\(AT_FDCWD, "/proc/self/fd/[0-9]+", O_RDONLY')
        if not any(through.search(line) for line in game.trace().splitlines()):
            raise CheckFailed("no regular file was opened through the descriptor that was "
                              "looked at")
        print("ok: a device and a pipe as cues were only looked at, and the module loaded "
              "through its descriptor")

        for kind in ("fifo", "device", "folder"):
            case = f"the module a {kind}"
            plant(module, kind)
            game = TracedGame(session, CALLS)
            game.frame()
            new_word(game, case)
            game.press_until_ended("Escape", 6, expect=0)
            game.only_looked_at("/kvarlin-sound.so")
        print("ok: a pipe, a device and a folder as the sound module are silence, and only "
              "looked at")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
