"""What a screen reader says of the game: Orca itself, on a private session bus and
accessibility bus, speaking through a private speech-dispatcher (its dummy module), under
openbox. What Orca speaks is read from speech-dispatcher's log, where each utterance
lands as Orca sends it:
  - the application is named «Кварлин слов», its menu «?» is named «Справка» (read on the
    accessibility bus);
  - after each action what changed is spoken once: the new word's mask and length; a move
    that opens a letter: how many, the mask, the bucks and the moves; a move that misses:
    that it missed, the bucks and the moves; a bought letter; a wrong word; a word said
    right; the new rank;
  - the word field, given the focus with Ctrl, is read whole;
  - Orca is never sent a changed name of a control of the window, which it cannot speak.
The word list holds one word of the short band, «lemon» (Latin letters, which xdotool
types without remapping the keyboard; its five letters differ). Orca is slow to start and
to speak on a busy machine: every wait polls its log, with a deadline of tens of seconds.
Without Orca, speech-dispatcher or the accessibility packages the check is skipped (77)."""
import os
import re
import sys

try:
    import pyatspi
except ImportError:
    print("SKIP: python3-pyatspi is missing")
    sys.exit(77)

from kvarlin_harness import CheckFailed, Session, main, wait_for
from kvarlin_harness import reader
from kvarlin_harness.cues import LEMON, write_word_list
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game
from kvarlin_harness.desktops import start_window_manager
from kvarlin_harness.orca import Orca, need_orca

# Orca's answer to what it cannot speak, for a control of the window: its status lines
# (labels and the notification), the window itself, its buttons and its word field.
BAD_CONTENT = re.compile(r"\[(notification|label|frame) |"
                         r"\[push button \| (новое слово|ход|скажу слово|куплю букву)\]|"
                         r"\[text \| слово\]")


class Play:
    """The game played with Orca listening: bucks and moves as the rules have them."""

    def __init__(self, game, orca):
        self.game = game
        self.orca = orca
        self.bucks = 10
        self.moves = 10
        self.solved = 0
        self.mask = None
        self.heard_from = None

    def field(self):
        return self.game.field()

    def answer(self, reply, what):
        """Answers the box that comes within 30 s with reply (maybe nothing) and Return, once
        Orca has read the box."""
        since = self.heard_from if self.heard_from is not None else self.orca.mark_at
        box = self.game.box(after=what, seconds=30)
        # Orca reads a box as a dialog, or by what of it has the focus: a button, the field.
        buttons = "|".join(re.escape(name) for name in box.buttons())
        self.orca.caught_up(rf"\bdialog\b|^({buttons}) push button|\btext\.?$", since, what)
        self.heard_from = self.orca.position()  # a box that follows is read after this
        box.answer(reply)

    def mark(self):
        self.orca.mark()
        self.heard_from = None

    def field_changes(self, what):
        before = self.mask
        wait_for(f"{what} to open a letter in «{before}»", 30, lambda: self.field() != before)
        self.mask = self.field()

    def hidden(self):
        """How many letters the mask hides."""
        return self.mask.count("*")

    def first_hidden(self):
        return self.mask.index("*")

    def new_word(self, after):
        self.mark()
        self.game.click("новое слово")
        self.answer("", "the box with the new word's length")
        self.mask = self.field()
        if self.mask is None or len(self.mask) != len(LEMON):
            raise CheckFailed(f"the word field shows «{self.mask}», not a mask of «{LEMON}»")
        lines = "" if self.moves == 10 else "; ход: 10"
        self.moves = 10
        self.orca.expect(f"{self.mask}; букв: 5{lines}", after)

    def say_right(self, rank=""):
        """«скажу слово» with «lemon»: the word, its congratulation, 50 bucks."""
        opened = self.hidden()
        self.mark()
        self.game.click("скажу слово")
        self.answer(LEMON, "the box asking for the word")
        if rank:
            master_box_read(self.orca)
        self.answer("", "the congratulation")
        self.bucks += 50
        self.solved += 1
        self.orca.expect(f"открыто букв: {opened}; {LEMON}; у вас {self.bucks} буксов{rank}",
                         "the fifth word said right" if rank else "the word said right")


def master_box_read(orca):
    """Orca reads the master's box as it comes."""
    text = "Игра dialog Поздравляю! Вы мастер!"
    try:
        wait_for(f"Orca to read «{text}»", 30, lambda: orca.heard(text))
    except CheckFailed as failure:
        raise CheckFailed(f"Orca did not read the master's box: {orca.said_lately()}") from failure
    print("ok: Orca reads the box «Поздравляю! Вы мастер!»")


def names_on_the_bus(game):
    app = game.app()
    if app.name != "Кварлин слов":
        raise CheckFailed(f"the application is named «{app.name}», not «Кварлин слов»")
    items = [n for n in reader.descendants(game.frame())
             if n.getRole() == pyatspi.ROLE_MENU_ITEM]
    if not any(n.name == "Справка" for n in items):
        raise CheckFailed(f"no menu named «Справка»: {[n.name for n in items][:3]}")
    print("ok: the application «Кварлин слов», its menu «Справка»")


def check(program_dir, words_tool):
    need_orca()
    with Session(program_dir, "screen-reader") as session:
        write_word_list(session, words_tool)
        # Orca's own words (roles, keys) in English; the game's are Russian whatever the
        # locale.
        os.environ.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        start_desktop(session)
        start_window_manager(session, "openbox")
        with Orca(session) as orca:
            play_to_master(session, orca)


def play_to_master(session, orca):
    orca.wait_started()
    orca.mark()
    game = Game(session, managed=True)
    game.take_keyboard()
    orca.expect('"Кварлин слов" frame', "the start")
    orca.forget()  # the frame is read again whenever a box closes
    names_on_the_bus(game)
    play = Play(game, orca)

    # «новое слово»: the length box, answered; the mask and its length.
    play.new_word("«новое слово»")

    # The field on focus (Ctrl) is read whole.
    orca.mark()
    game.keys("ctrl")
    orca.expect(play.mask, "Ctrl, which gives the word field the focus,")

    # «ход» with a letter that the mask hides: one letter opens, 10 bucks come.
    hidden = LEMON[play.first_hidden()]
    play.mark()
    game.click("ход")
    play.answer(hidden, "the box asking for a letter")
    play.field_changes(f"«{hidden}»")
    play.bucks += 10
    play.moves -= 1
    orca.expect(f"открыто букв: 1; {play.mask}; у вас {play.bucks} буксов; ход: {play.moves}",
                f"a move with «{hidden}»")

    # «ход» with «q», which «lemon» does not hold: the fine.
    play.mark()
    game.click("ход")
    play.answer("q", "the box asking for a letter")
    play.bucks -= 10
    play.moves -= 1
    orca.expect(f"такой буквы нет; у вас {play.bucks} буксов; ход: {play.moves}",
                "a move with «q»")

    play.say_right()

    # A new word, and a letter bought at a position the mask hides. One purchase in 30 ends
    # in bankruptcy instead: then the next word is said right, which pays for the letter,
    # and the purchase is tried again.
    play.new_word("«новое слово» after a solved word")
    for _ in range(3):
        play.mark()
        game.click("куплю букву")
        price, broke = "label: Буква стоит 30 буксов.", "label: Вы банкрот!"
        shown = wait_for("a box after «куплю букву»", 30,
                         lambda: {price, broke} & set(game.texts()))
        if broke in shown:
            play.answer("", "the bankruptcy's box")
            play.bucks = 0
            orca.expect("у вас 0 буксов", "a bankruptcy")
            play.say_right()
            play.new_word("«новое слово» after a solved word")
            continue
        play.answer("", "the price question")  # «Да»
        position = play.first_hidden() + 1
        play.answer(str(position), "the box asking for the position")
        play.field_changes(f"buying letter {position}")
        play.bucks -= 30
        orca.expect(f"открыто букв: 1; {play.mask}; у вас {play.bucks} буксов",
                    f"a letter bought at {position}")
        break
    else:
        raise CheckFailed("three purchases in a row ended in bankruptcy")

    # «скажу слово» with «xyz»: the wrong word's box, and the fine.
    play.mark()
    game.click("скажу слово")
    play.answer("xyz", "«скажу слово»")
    play.answer("", "the box of the wrong word")
    play.bucks -= 30
    orca.expect(f"у вас {play.bucks} буксов", "a wrong word")

    # Words said right up to the fifth, which makes the player a master.
    play.say_right()
    while play.solved < 4:
        play.new_word("«новое слово» after a solved word")
        play.say_right()
    play.new_word("«новое слово» after a solved word")
    play.say_right("; играет: мастер")

    # Qt's bridge sends a changed name or description without its text, on which Orca
    # fails; the game changes neither of its window's controls to tell a result. (A box's
    # own title, buttons and line are named as Qt builds them, which Orca may take for a
    # change of the focus in the moment the box comes.)
    orca.mark()
    log = orca.end()
    bad = [line for line in log.splitlines()
           if "bad content sent to speak" in line and BAD_CONTENT.search(line)]
    if bad:
        raise CheckFailed("Orca was sent what it cannot speak: " + "\n".join(bad[:3]))
    print("ok: Orca was sent nothing of the window's that it cannot speak")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
