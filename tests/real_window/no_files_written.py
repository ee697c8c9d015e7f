"""A full game in the real window (start, new words, moves, purchases, a said word, exit by
Esc) leaves the program directory as it was and writes nothing of its own into HOME,
TMPDIR or the runtime directory."""
import sys

from kvarlin_harness import CheckFailed, Session, main, wait_for
from kvarlin_harness.game import Game
from kvarlin_harness.written import check_nothing_written, listing, start_desktop_apart

# How long a box that must come may take: the ones after a cue come when it has played, and
# a sanitizer build on a busy machine is slow. Only a fault waits this long.
SOON = 15


class Player:
    """Plays the game by its buttons' names, answering every box it brings."""

    def __init__(self, game):
        self.game = game

    def box(self, after, text=None):
        box = self.game.box(after=after, seconds=SOON)
        if text is not None and not box.text().startswith(text):
            raise CheckFailed(f"{after} brought {box} saying «{box.text()}», not «{text}…»")
        return box

    def solved(self):
        field = self.game.field()
        return field is not None and "*" not in field

    def after_scoring(self, what, bucks):
        """A move or a purchase ends by writing the bucks line (a move pays or takes 10 a
        letter, a purchase takes 30), and then, if the word field shows the whole word,
        brings the congratulation after its cue; the next word is then drawn, since every
        action stops on a solved word. Until the bucks line has changed the opened letters'
        cues may still be playing, and a click meanwhile would be lost under the box."""
        wait_for(f"the bucks line to change after {what}", SOON,
                 lambda: self.game.line("bucks") != bucks)
        if self.solved():
            self.box(f"{what}, which solved the word", "Поздравляю!").answer()
            self.new_word()

    def new_word(self):
        self.game.click("новое слово")
        self.box("«новое слово»", "В слове ").answer()

    def move(self, letter):
        self.game.click("ход")
        bucks = self.game.line("bucks")
        self.box("«ход»", "введите букву").answer(letter)
        self.after_scoring(f"the move «{letter}»", bucks)

    def buy(self, position):
        """The price's question (or the bankruptcy's box); then, but for a bankruptcy, the
        position's box (or the one saying the bucks are short, after its cue)."""
        self.game.click("куплю букву")
        first = self.box("«куплю букву»")
        said = first.text()
        first.answer()
        if said == "Вы банкрот!":
            return
        if not said.startswith("Буква стоит "):
            raise CheckFailed(f"«куплю букву» brought {first} saying «{said}»")
        second = self.box("Yes to the price")
        if second.text() == "У вас не хватает буксов.":
            second.answer()
            return
        if not second.text().startswith("какую букву открыть?"):
            raise CheckFailed(f"Yes to the price brought {second} saying «{second.text()}»")
        bucks = self.game.line("bucks")
        second.answer(position)
        self.after_scoring(f"the purchase of letter {position}", bucks)

    def say_wrong(self):
        """A wrong word in Latin letters, which xdotool types through the keyboard map as it
        is (a Russian word it types by mapping each letter in, which a slow game may read
        after the map is undone). Its box follows its cue."""
        self.game.click("скажу слово")
        self.box("«скажу слово»", "Слово").answer("xyz")
        self.box("the wrong word «xyz»", "Вы ошиблись.").answer()

    def key_box(self, key, text):
        self.game.take_keyboard()
        self.game.keys(key)
        self.box(key, text).answer()


def check(program_dir):
    with Session(program_dir, "no-files-written") as session:
        start_desktop_apart(session)
        before = listing(session.program)
        game = Game(session)
        game.frame()
        player = Player(game)
        player.new_word()
        for letter in "оаеи":
            player.move(letter)
        player.buy("1")
        player.buy("3")
        player.say_wrong()
        player.new_word()
        player.move("к")
        player.buy("2")
        player.new_word()
        player.key_box("F2", "Ход: ")
        player.key_box("F3", "У вас ")
        # Esc ends the game once no box is left open; each press closes one box first.
        game.press_until_ended("Escape", 15, expect=0)
        check_nothing_written(session, before)
        print("ok: nothing written")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
