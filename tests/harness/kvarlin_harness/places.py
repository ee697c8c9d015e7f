"""Where the parts of the game's window are, read from the window itself on the
accessibility bus: the client area, and boxes (x, y, width, height) made from controls'
extents."""
import pyatspi

from . import reader
from .waiting import CheckFailed

NEW_WORD = "новое слово"


def client_area(game):
    """The window's client area: the filler that holds «новое слово» (beside it are the menu
    bar and, under Wayland, the title bar the game draws)."""
    area = game.control(NEW_WORD).parent
    if area is None or area.getRole() != pyatspi.ROLE_FILLER:
        raise CheckFailed(f"«{NEW_WORD}» lies in no client area of the window")
    return reader._fresh(area)


def menu_bar(game):
    found = [n for n in reader.children(game.frame()) if n.getRole() == pyatspi.ROLE_MENU_BAR]
    if len(found) != 1:
        raise CheckFailed(f"the window has {len(found)} menu bars, not one")
    return found[0]


def union(boxes, margin=0):
    """The smallest box holding all the boxes, grown by margin on every side."""
    left = min(b[0] for b in boxes) - margin
    top = min(b[1] for b in boxes) - margin
    right = max(b[0] + b[2] for b in boxes) + margin
    bottom = max(b[1] + b[3] for b in boxes) + margin
    return left, top, right - left, bottom - top


def inside(box, outer):
    x, y, width, height = box
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + width <= ox + ow and y + height <= oy + oh


def sized(node):
    """The control's extents, failing if it has no size (hidden)."""
    box = reader.extents(node)
    if box[2] <= 0 or box[3] <= 0:
        raise CheckFailed(f"«{node.name}» has no size on the screen ({box[2]}×{box[3]})")
    return box
