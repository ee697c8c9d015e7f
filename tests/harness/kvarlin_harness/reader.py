"""The game as a screen reader sees it on the accessibility bus (AT-SPI): its application,
its window and boxes, and their controls by accessible name. Every question goes to the
game afresh: nothing is cached between two questions."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import pyatspi  # noqa: E402

from .waiting import CheckFailed, wait_for  # noqa: E402

WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW)
TEXT_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)


def _fresh(node):
    try:
        node.clear_cache()
    except Exception:  # an object gone meanwhile
        pass
    return node


def children(node):
    _fresh(node)
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield _fresh(child)


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def application(pid):
    """The application of process pid, or None while it has not joined the bus."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except Exception:
            continue
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def windows(app):
    """The application's windows that are showing, in the order the bus lists them."""
    return [w for w in children(app) if _role(w) in WINDOW_ROLES and showing(w)]


def text_of(node):
    """A text field's text, else the control's name."""
    if node.getRole() in TEXT_ROLES:
        text = node.queryText()
        return text.getText(0, -1)
    return node.name


def find(root, name=None, role=None, description=None):
    """The showing controls under root with that accessible name, role and description."""
    found = []
    for node in descendants(root):
        try:
            if name is not None and node.name != name:
                continue
            if role is not None and node.getRole() != role:
                continue
            if description is not None and node.description != description:
                continue
            if showing(node):
                found.append(node)
        except Exception:
            continue
    return found


def centre(node):
    """The middle of a control on the screen, as the toolkit reports its place."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        raise CheckFailed(f"«{node.name}» has no size on the screen ({box.width}×{box.height})")
    return box.x + box.width // 2, box.y + box.height // 2


def extents(node, coords=pyatspi.DESKTOP_COORDS):
    box = node.queryComponent().getExtents(coords)
    return box.x, box.y, box.width, box.height


def texts(root):
    """What a screen reader is told of the texts under root: «label: …» for each label,
    «field: …» for each text field."""
    lines = []
    for node in descendants(root):
        try:
            role = node.getRole()
            if role == pyatspi.ROLE_LABEL:
                lines.append("label: " + node.name)
            elif role in TEXT_ROLES:
                lines.append("field: " + text_of(node))
        except Exception:
            continue
    return lines


def wait_application(pid, seconds=10):
    return wait_for(f"the application of process {pid} on the accessibility bus", seconds,
                    lambda: application(pid))


def _role(node):
    """The node's role, or None for an object gone meanwhile (a box that has just closed)."""
    try:
        return node.getRole()
    except Exception:
        return None
