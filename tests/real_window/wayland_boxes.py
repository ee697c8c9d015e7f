"""The boxes under Wayland, where the compositor places every window itself: GNOME's mutter
nested on a private X server (mutter --nested --wayland, with the GNOME session's
attach-modal-dialogs) and weston on the same kind of server (its X11 backend). A click on
«новое слово» (into the compositor's X window, where the window's client area is on the
screen plus the button's place in it) opens the length box; on the screenshot the word
field and the status lines (their places read from the window) show no pixel of the box's
ground. Under mutter then, in two checks that run side by side, each a game of its own:
  turns: with the letter box open, a click on the window takes the keyboard from the box
    (a client cannot take it back), and a letter typed then still lands in the box; every
    other kind of box leaves the word and the status lines in sight too: the about box,
    F2's, F3's and F5's, «Слово», «Вы ошиблись.», the price question and the box after
    it, a letter already tried, no tries left, no moves left;
  ranks: a game played through to the top rank, box by box: the congratulation, the three
    rank boxes, «Новая игра?» and a position beyond the word (a bankruptcy's box when the
    draw brings one; it cannot be brought on purpose), each clear of the word and the
    status lines too.
The word list is the check's own: one word in each band, «lemon», «pineapple» and
«watermelons» (Latin letters, which xdotool types without remapping the keyboard), so the
word in play is known from the words solved.
Weston places the other kinds in the middle of its screen, over the word: only the length
box is held to it there.
Without the compositor the check is skipped (status 77).

usage: wayland_boxes.py PROGRAM_DIR WORDS_TOOL mutter turns|ranks [SHOT.png]
       wayland_boxes.py PROGRAM_DIR WORDS_TOOL weston [SHOT.png]"""
import sys

from kvarlin_harness import CheckFailed, Session, main, need_programs, wait_for
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.pictures import count_colour, save_png
from kvarlin_harness.places import sized, union
from kvarlin_harness.wayland import (BOX_GROUND, WaylandGame, click_at, need_qt_wayland,
                                     pointer_onto, start_compositor)
from kvarlin_harness import reader

import pyatspi

WORDS = ("lemon", "pineapple", "watermelons")
# Enough for a box to be seen: a box's ground beyond what the window alone shows of it.
BOX_PIXELS = 500
# A box is drawn within this many seconds (a sanitizer build on a busy machine is slow).
SECONDS = 20


def note(text):
    print(f"ok: {text}", flush=True)


class Boxes:
    """The game on the compositor, its boxes seen on screenshots."""

    def __init__(self, game, compositor):
        self.game = game
        self.compositor = compositor
        self.place, self.alone_picture = game.find_on_screen()
        self.alone = count_colour(self.alone_picture, BOX_GROUND)
        self.guarded = None
        self.extra = 0

    def guard(self):
        """The part of the screen that no box may cover: the status lines and the word
        field, as the window places them, and the pixel round them."""
        lines = [sized(n) for n in reader.find(self.game.frame(), role=pyatspi.ROLE_LABEL)
                 if n.description in ("буксы", "оставшиеся ходы", "звание")]
        field = self.game.control("слово", role=pyatspi.ROLE_TEXT)
        if len(lines) != 3:
            raise CheckFailed(f"{len(lines)} status lines show, not 3")
        x, y, width, height = union([*lines, sized(field)], margin=1)
        cx, cy, _, _ = reader.extents(self.game.client())
        left, top = self.place[:2]
        self.guarded = (left + x - cx, top + y - cy, width, height)
        return self.guarded

    def shown(self):
        """True while a screenshot shows a box: more of the boxes' ground than the window
        alone shows."""
        self.now = self.compositor.screenshot("now")
        self.extra = count_colour(self.now, BOX_GROUND) - self.alone
        return self.extra > BOX_PIXELS

    def wait_shown(self, what):
        wait_for(f"{what} on the screen ({self.extra} pixels of a box's ground)", SECONDS,
                 self.shown)

    def wait_gone(self, what):
        wait_for(f"{what} to go from the screen ({self.extra} pixels of a box's ground)",
                 SECONDS, lambda: not self.shown())

    def check_clear(self, what):
        """The box is open and on the screen, clear of the word and the status lines."""
        def open_():
            self.game._alive()
            return self.game.boxes()
        wait_for(f"{what} on the accessibility bus", SECONDS, open_)
        self.wait_shown(what)
        guarded = self.guarded or self.guard()
        covered = count_colour(self.now, BOX_GROUND, guarded)
        if covered:
            raise CheckFailed(f"under {self.compositor.name} {what} covers the word or the "
                              f"status lines ({covered} pixels of {guarded})")
        note(f"under {self.compositor.name} {what} leaves the word and the status lines in "
             "sight")

    def answer(self, what):
        """Return answers the box on the screen; then it is gone."""
        self.game.keys("Return")
        self.wait_gone(what)

    def answer_before_another(self, what):
        """Return answers the box on the screen, which another box may follow after a cue:
        then the screen may show no box for too short a time to be seen on a loaded
        machine, so the answer is seen when the texts the game shows a screen reader
        change."""
        before = self.game.texts()
        self.game.keys("Return")
        wait_for(f"Return to answer {what}", SECONDS, lambda: self.game.texts() != before)

    def box_with(self, text):
        """Waits for the box that shows the text."""
        self.game.wait_text(f"label: {text}", SECONDS)

    def text_box(self, text):
        """A box with the text is on the screen, clear of the word and the status lines;
        Return answers it, and no box follows."""
        self.box_with(text)
        self.check_clear(f"the box «{text}»")
        self.answer(f"the box «{text}»")

    def key_box(self, key, what):
        """A click on the window's ground gives it the keyboard; then the key opens a box."""
        self.game.click_ground()
        self.game.keys(key)
        self.check_clear(what)
        self.answer(what)

    def move_with(self, letter):
        """The input box of «ход»: the letter and Return."""
        self.game.click("ход")
        self.wait_shown("the letter box after «ход»")
        self.type_into_box(letter, "the letter box")
        self.answer_before_another(f"the letter box with «{letter}»")

    def box_field(self, what):
        """The open box's text field, once the box has the keyboard."""
        def field():
            self.game._alive()
            for box in reversed(self.game.boxes()):
                for node in reader.descendants(box):
                    if node.getRole() in reader.TEXT_ROLES:
                        return node
            return None
        node = wait_for(f"the field of {what}", SECONDS, field)
        wait_for(f"{what} to have the keyboard", SECONDS,
                 lambda: reader._fresh(node).getState().contains(pyatspi.STATE_FOCUSED))
        return node

    def type_into_box(self, text, what):
        """Types into the open box's field once the box has the keyboard, and waits until the
        field reads what was typed: keys typed before the compositor gives the box the
        keyboard would go to the window instead."""
        node = self.box_field(what)
        self.game.type(text)
        wait_for(f"the field of {what} to read «{text}»", SECONDS,
                 lambda: reader.text_of(reader._fresh(node)) == text)

    def has(self, text):
        return f"label: {text}" in self.game.texts()


def open_length_box(boxes, shot):
    """The first click, on «новое слово»: the length box, clear of the word and the status
    lines."""
    game, compositor = boxes.game, boxes.compositor
    x, y = game.point_of("новое слово")
    pointer_onto(compositor, x, y, boxes.alone_picture)
    click_at(x, y)
    boxes.check_clear("the length box")
    if shot:
        save_png(boxes.now, shot)


def turns(boxes):
    game = boxes.game
    # The length box has the keyboard: Return answers it.
    boxes.answer("the length box")
    # «ход»: the letter box. A click on the window, on its ground below the buttons; then «q»
    # (which no word of the list holds) and Return: the move misses, the bucks go from 10
    # to 0 and the moves to 9.
    game.click("ход")
    boxes.wait_shown("the letter box after «ход»")
    boxes.box_field("the letter box")
    game.click_ground()
    game.type("q")
    game.keys("Return")
    try:
        game.wait_text("label: у вас 0 буксов", SECONDS)
    except CheckFailed:
        raise CheckFailed("after a click on the window, «q» and Return did not reach the "
                          f"letter box: {game.texts()}") from None
    if not boxes.has("ход: 9"):
        raise CheckFailed(f"the move did not take its turn: {game.texts()}")
    note(f"under {boxes.compositor.name} a letter typed after a click on the window lands in "
         "the letter box")

    # More kinds of box, each on its screenshot clear of the word and the status lines.
    boxes.key_box("F1", "the about box")
    boxes.key_box("F2", "F2's box")
    boxes.key_box("F3", "F3's box")
    boxes.key_box("F5", "F5's box")
    game.click("скажу слово")
    boxes.check_clear("the box «Слово»")
    boxes.type_into_box("xyz", "the box «Слово»")
    boxes.answer_before_another("the box «Слово»")
    boxes.box_with("Вы ошиблись.")
    boxes.check_clear("the box «Вы ошиблись.»")
    boxes.answer("the box «Вы ошиблись.»")
    # The price question and what follows it (with no bucks left: «Не хватает буксов», or a
    # bankruptcy's box).
    game.click("куплю букву")
    boxes.check_clear("the price question")
    boxes.answer_before_another("the price question")  # «Да», or a bankruptcy's «ОК»
    if wait_for_or_none(10, boxes.shown):
        boxes.check_clear("the box after the price question")
        boxes.answer("the box after the price question")

    # «ход» with «q» again: it was tried (the first move). The letter box comes back after
    # the box, and takes «a», a miss: moves 8.
    boxes.move_with("q")
    boxes.box_with("эта буква уже использована!")
    boxes.check_clear("the box «эта буква уже использована!»")
    boxes.answer_before_another("the box «эта буква уже использована!»")
    boxes.box_with("введите букву")
    boxes.type_into_box("a", "the letter box again")
    boxes.answer("the letter box again")
    game.wait_text("label: ход: 8", SECONDS)

    # «скажу слово» a second time (a wrong word again), then a third: no tries are left.
    game.click("скажу слово")
    boxes.box_with("Слово")
    boxes.type_into_box("xyz", "the box «Слово» of the second try")
    boxes.answer_before_another("the box «Слово» of the second try")
    boxes.box_with("Вы ошиблись.")
    boxes.answer("the second «Вы ошиблись.»")
    game.click("скажу слово")
    boxes.text_box("Вы исчерпали количество попыток.")

    # Eight more misses spend the moves; the next «ход» finds none left.
    moves = 8
    for letter in "bcdfghij":
        boxes.move_with(letter)
        moves -= 1
        game.wait_text(f"label: ход: {moves}", SECONDS)
    game.click("ход")
    boxes.text_box("Вы исчерпали количество ходов.")


def word_of(solved):
    """Below 5 words solved the word is «lemon», below 11 «pineapple», then «watermelons»."""
    return WORDS[0] if solved < 5 else WORDS[1] if solved < 11 else WORDS[2]


def buy_beyond_word(boxes, letters):
    """«куплю букву» and position 99, beyond the word; True unless the draw made a
    bankruptcy instead, whose box is checked then."""
    game = boxes.game
    game.click("куплю букву")
    asked = wait_for("a price question after «куплю букву»", SECONDS,
                     lambda: (boxes.has("Буква стоит 30 буксов.") and "price")
                     or (boxes.has("Вы банкрот!") and "bankrupt"))
    if asked == "bankrupt":
        boxes.text_box("Вы банкрот!")
        return False
    boxes.answer_before_another("the price question with money enough")
    boxes.box_with("какую букву открыть?")
    boxes.check_clear("the box «какую букву открыть?»")
    boxes.type_into_box("99", "the box «какую букву открыть?»")
    boxes.answer_before_another("the box «какую букву открыть?»")
    boxes.text_box(f"В слове всего {letters} букв!")
    return True


def ranks(boxes):
    """Words solved one after another, each said right: «новое слово», its length box,
    «скажу слово» and the word. The 1st brings the congratulation, the 5th the rank
    «мастер», the 11th «знаток», the 18th the top rank and the question of a new game."""
    game = boxes.game
    beyond_checked = False
    for solved in range(18):
        word = word_of(solved)
        if solved:  # the first word's length box is open already
            game.click("новое слово")
        boxes.box_with(f"В слове {len(word)} букв")
        boxes.answer("the length box")
        # From the 12th word the purse holds enough for a letter.
        if solved >= 11 and not beyond_checked and buy_beyond_word(boxes, len(word)):
            beyond_checked = True
        game.click("скажу слово")
        boxes.box_with("Слово")
        boxes.type_into_box(word, f"the box «Слово» for «{word}»")
        boxes.answer_before_another(f"the box «Слово» with «{word}»")
        rank_box = {1: "Поздравляю! вы угадали!", 5: "Поздравляю! Вы мастер!",
                    11: "Поздравляю! Вы знаток!"}.get(solved + 1)
        if rank_box:
            boxes.text_box(rank_box)
        elif solved + 1 == 18:
            top = "Поздравляю! Вы стали кварлином слов!"
            boxes.box_with(top)
            boxes.check_clear(f"the box «{top}»")
            boxes.answer_before_another(f"the box «{top}»")
            boxes.box_with("Новая игра?")
            boxes.check_clear("the question «Новая игра?»")
            boxes.answer("the question «Новая игра?»")  # «Да»: a new game
            try:
                game.wait_text("label: играет: новичок", SECONDS)
            except CheckFailed:
                raise CheckFailed("«Да» to «Новая игра?» started no new game: "
                                  f"{game.texts()}") from None
        else:
            boxes.box_with("Поздравляю! вы угадали!")
            boxes.answer(f"the congratulation for «{word}»")
    if not beyond_checked:
        print("note: every «куплю букву» brought a bankruptcy; no position beyond the word "
              "was asked")


def wait_for_or_none(seconds, probe):
    """probe's first true answer within the seconds, or None: for a box that may or may not
    follow."""
    try:
        return wait_for("a box that may follow", seconds, probe)
    except CheckFailed:
        return None


def check(program_dir, words_tool, compositor_name, *rest):
    need_programs(compositor_name, "convert", "import", "dbus-daemon", "glib-compile-schemas")
    need_qt_wayland()
    # Under mutter the part of the check (turns or ranks) comes first; the screenshot last.
    part = None
    if compositor_name == "mutter":
        if not rest or rest[0] not in ("turns", "ranks"):
            raise CheckFailed("under mutter say which part: turns or ranks")
        part, rest = rest[0], rest[1:]
    shot = rest[0] if rest else None
    with Session(program_dir, f"wayland-{compositor_name}") as session:
        # The X screen is wider than the compositor's window: a strip beside it, where the
        # pointer comes in from (pointer_onto).
        start_desktop(session, screen="1124x768x24")
        words = session.work / "words.txt"
        words.write_text("\n".join([*WORDS, "кот", "дом", "лес", "сад", "мир"]) + "\n")
        session.run([words_tool, "encode", words, session.program / "words.dat"])
        compositor = start_compositor(session, compositor_name)
        game = WaylandGame(session, compositor)
        try:
            boxes = Boxes(game, compositor)
            open_length_box(boxes, shot)
            if compositor_name == "mutter":
                {"turns": turns, "ranks": ranks}[part](boxes)
            if game.ended():
                raise CheckFailed(f"the game ended: {game.output()}")
        except CheckFailed:
            if not game.ended():
                print("--- the game's texts:\n" + "\n".join(game.texts()), file=sys.stderr)
            print(f"--- the game's output:\n{game.output()}\n--- {compositor.name}'s:\n"
                  f"{compositor.process.last_lines(10)}", file=sys.stderr)
            raise


if __name__ == "__main__":
    main(check, *sys.argv[1:])
