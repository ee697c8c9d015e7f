"""The game reads no command line, and neither does Qt: -qwindowtitle and -reverse change
nothing, and the caption stays "Кварлин слов" in its quotes."""
import sys

import pyatspi

from kvarlin_harness import CheckFailed, Session, main, reader, x11
from kvarlin_harness.desktop import start_desktop
from kvarlin_harness.game import TITLE, Game


def layout(game):
    """Each named control's place and size in the main window (a status line by its
    description), as the toolkit reports them: a right-to-left layout (-reverse) would put
    the menu «Справка» at the right."""
    frame = game.frame()
    left, top, _, _ = reader.extents(frame)
    places = {}
    for node in reader.descendants(frame):
        if node.name and reader.showing(node):
            x, y, width, height = reader.extents(node)
            places[node.name if node.getRole() != pyatspi.ROLE_LABEL else node.description] = \
                (x - left, y - top, width, height)
    return places


def check(program_dir):
    with Session(program_dir, "command-line") as session:
        start_desktop(session)
        plain = Game(session, name="plain")
        expected = layout(plain)
        if "новое слово" not in expected or "Справка" not in expected:
            raise CheckFailed(f"the plain game shows no «новое слово» or «Справка»: "
                              f"{sorted(expected)}")
        if plain.press_until_ended("Escape", 3) != 0:
            raise CheckFailed(f"the game without arguments ended with status "
                              f"{plain.process.status}")

        game = Game(session, args=("-qwindowtitle", "X", "-reverse"))
        caption = x11.window_name(game.window())
        if caption != TITLE:
            raise CheckFailed(f"the caption is «{caption}»")
        shown = layout(game)
        moved = {name: (place, expected.get(name)) for name, place in shown.items()
                 if expected.get(name) != place}
        if moved or shown.keys() != expected.keys():
            raise CheckFailed(f"the command line changed the layout (place, size; then as "
                              f"without it): {moved or (sorted(shown), sorted(expected))}")
        game.press_until_ended("Escape", 3, expect=0)
        print("ok: the command line left the caption and the layout alone")


if __name__ == "__main__":
    main(check, *sys.argv[1:])
