"""A game's boxes as X windows, for the checks of a machine with no session bus, where no
accessibility bus can be had: a box is a visible window of the game other than its main
window, told apart by its window name (the box's title)."""
from . import x11
from .waiting import CheckFailed, wait_for


def boxes(game):
    main = game.window()
    return [window for window in x11.visible_windows(game.pid) if window != main]


def wait_box(game, title, after, seconds=15):
    """The newest box of that title, waited for; the error names it and what should have
    brought it."""
    def shown():
        if game.ended():
            raise CheckFailed(f"the game ended (status {game.process.status}) waiting for the "
                              f"box «{title}» after {after}: {game.process.last_lines()}")
        for window in reversed(boxes(game)):
            if x11.window_name(window) == title:
                return window
        return None
    return wait_for(f"the box «{title}» after {after}", seconds, shown)


def answer(game, box, reply=None, seconds=15):
    """Types the reply (if any) into the box, presses Return, and waits until it has
    closed."""
    x11.give_keyboard(box, game.managed)
    if reply:
        x11.type_text(reply)
    x11.press("Return")
    wait_for(f"the box answered with «{reply or ''}» to close", seconds,
             lambda: box not in x11.visible_windows(game.pid))
