"""A whole game without XDG_RUNTIME_DIR and without a session bus, under strace: no folder,
file, link or socket is made anywhere, by the game or by anything it starts (Qt's
fallback runtime folder, a bus that libdbus would launch), and nothing is renamed or
removed. The same with XDG_RUNTIME_DIR relative, and naming a folder that is not there:
Qt would make either.

With no session bus there is no accessibility bus either: the buttons are pressed from the
keyboard, in the window's tab order, the boxes are known by their X window names, and the
cue each press must play, seen in the trace, shows that the press reached its button."""
import re
import sys

from kvarlin_harness import CheckFailed, Session, main, wait_for
from kvarlin_harness import x_boxes
from kvarlin_harness.traced import TracedGame, as_traced
from kvarlin_harness.written import check_nothing_written, listing
from kvarlin_harness.xserver import start_xvfb

CALLS = ("creat,open,openat,openat2,mkdir,mkdirat,mknod,mknodat,link,linkat,symlink,"
         "symlinkat,rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,bind,execve")
FAILED = re.compile(r"= -1 ")
CREATING_OPEN = re.compile(r"^[0-9]+ +(creat|open|openat|openat2)\(.*O_CREAT")
NAMING = re.compile(r"^[0-9]+ +(mkdir|mkdirat|mknod|mknodat|link|linkat|symlink|symlinkat|"
                    r"rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate)\(")
# A socket bound to a file, not to an abstract name (@...).
FILE_SOCKET = re.compile(r'^[0-9]+ +bind\(.*sun_path="[^@]')
EXECVE = re.compile(r"^[0-9]+ +execve\(")
# Messages of the game's boxes, by their window names: the input box of a move bears the
# application's title, every other box «Игра».
GAME_BOX, LETTER_BOX = "Игра", "Кварлин слов"


def press(game, *keys):
    game.take_keyboard()
    game.keys(*keys)


def cue_played(game, cue, count, after):
    """Waits until the cue has been looked at `count` times in all: the press that plays it
    reached its button."""
    wait_for(f"the cue {cue} to play after {after}", 15,
             lambda: len(game.opens_of(f"/sound/{cue}")) >= count)


def whole_game(game, case):
    """After the first word: the wrong word said, then two moves. The tab order is «новое
    слово», the word field, «ход», «скажу слово», «куплю букву»; a button keeps the focus
    while its box is open. The moves' letters are Latin ones, in no word of the list, so
    no move can solve the word and bring a box of its own; and they are in the keyboard
    map, which xdotool types without remapping a key (kvarlin_harness.replies)."""
    press(game, "Tab", "Tab", "Tab", "Return")  # «скажу слово»
    box = x_boxes.wait_box(game, GAME_BOX, f"{case}: «скажу слово»")
    x_boxes.answer(game, box, "xyz")
    cue_played(game, "slwhist.wav", 1, f"{case}: the wrong word")
    box = x_boxes.wait_box(game, GAME_BOX, f"{case}: the wrong word's cue")
    x_boxes.answer(game, box)
    press(game, "shift+Tab")  # «ход»
    for count, letter in enumerate(("q", "z"), start=1):
        press(game, "Return")
        cue_played(game, "sound.wav", count, f"{case}: «ход»")
        box = x_boxes.wait_box(game, LETTER_BOX, f"{case}: «ход»")
        x_boxes.answer(game, box, letter)


def made_or_started(game, program):
    """What the trace shows made, moved or removed, and the programs started."""
    lines = game.trace().splitlines()
    made = [line for line in lines
            if (CREATING_OPEN.search(line) or NAMING.search(line) or FILE_SOCKET.search(line))
            and not FAILED.search(line)]
    itself = f'"{as_traced(program)}"'
    started = [line for line in lines
               if EXECVE.search(line) and not FAILED.search(line) and itself not in line]
    return made, started


def one_game(session, case, runtime, here, whole=False):
    before = listing(session.program)
    game = TracedGame(session, CALLS, env={"XDG_RUNTIME_DIR": runtime}, cwd=here)
    try:
        game.window()
    except CheckFailed as failure:
        raise CheckFailed(f"{case}: no window ({failure}); {game.state()}") from None
    # «новое слово» has the focus at start: Return presses it; the first cue.
    press(game, "Return")
    box = x_boxes.wait_box(game, GAME_BOX, f"{case}: «новое слово»")
    cue_played(game, "new.wav", 1, f"{case}: «новое слово»")
    x_boxes.answer(game, box)
    if whole:
        whole_game(game, case)
    game.press_until_ended("Escape", 10, expect=0)

    made, started = made_or_started(game, session.program / "kvarlin")
    if made:
        raise CheckFailed(f"{case}: the game made or changed files:\n" + "\n".join(made))
    if started:
        raise CheckFailed(f"{case}: the game started other programs:\n" + "\n".join(started))
    if "XDG_RUNTIME_DIR" in game.output():
        raise CheckFailed(f"{case}: Qt's note on the runtime folder was shown: {game.output()}")
    check_nothing_written(session, before)
    left = sorted(p.name for p in here.iterdir())
    if left:
        raise CheckFailed(f"{case}: the game made {left} in the current folder")
    if (session.work / "missing-runtime").exists():
        raise CheckFailed(f"{case}: the missing runtime folder was made")
    print(f"ok: a game with {case} and no session bus made nothing")


def check(program_dir):
    with Session(program_dir, "no-runtime-folder") as session:
        start_xvfb(session)
        here = session.work / "here"  # where a relative runtime folder would go
        here.mkdir()
        one_game(session, "no XDG_RUNTIME_DIR", None, here, whole=True)
        # Qt looks at the runtime folder while the application is made: the start and the
        # first cue are enough.
        one_game(session, "XDG_RUNTIME_DIR=reldir (relative)", "reldir", here)
        one_game(session, "XDG_RUNTIME_DIR naming a missing folder",
                 str(session.work / "missing-runtime"), here)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
