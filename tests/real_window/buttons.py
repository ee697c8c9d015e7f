"""Each of the four buttons, clicked where the window shows it, does its own work: «новое
слово» tells the new word's length, «ход» asks for a letter, «скажу слово» for a word and
«куплю букву» tells the letter's price (or, when its draw says so, the bankruptcy); a box
answered with Esc, «Нет» or «ОК» opens no letter.

usage: buttons.py PROGRAM_DIR [PROGRAM]   (PROGRAM: another build of the game, run from the
                                          program folder in place of kvarlin)"""
import sys

from kvarlin_harness import CheckFailed, Session, main
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import Game


def check(program_dir, program=None):
    with Session(program_dir, "buttons") as session:
        if program:
            session.replace_program(program)
        desktop = start_desktop(session, manager="openbox")
        game = Game(session, managed=desktop.managed)
        game.click("новое слово")
        game.box("Игра", saying="В слове ", after="a click on «новое слово»").answer()
        game.wait_active(what="the window to be active again after the length box")
        field = game.wait_field_shown()
        # «куплю букву» asks the price, unless its draw makes the player bankrupt (one
        # draw in thirty): a message then, with «ОК».
        for button, saying, answer in (("ход", "введите букву", "Escape"),
                                       ("скажу слово", "Слово", "Escape"),
                                       ("куплю букву", ("Буква стоит ", "Вы банкрот!"), "Нет")):
            game.click(button)
            box = game.box(saying=saying, after=f"a click on «{button}»")
            if box.text() == "Вы банкрот!":
                answer = "ОК"
            if answer == "Escape":
                box.take_keyboard()
                game.keys("Escape")
                box.wait_closed(what=f"the box after «{button}» to close on Esc")
            else:
                box.press(answer)
                box.wait_closed(what=f"the box after «{button}» to close on «{answer}»")
            game.wait_active(what=f"the window to be active again after the box of «{button}»")
            if game.field() != field:
                raise CheckFailed(f"«{button}», answered with {answer}, changed the word "
                                  f"«{field}» to «{game.field()}»")
            print(f"ok: «{button}» brought «{box.text()}»")
        game.take_keyboard()
        game.press_until_ended("Escape", 3, expect=0)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
