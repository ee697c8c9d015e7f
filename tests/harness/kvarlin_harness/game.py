"""A running game, driven as a player drives it: its controls found and clicked by their
accessible names, keys and text typed into what has the keyboard, the status lines, the
word field and the boxes read by name, each state waited for with a deadline in seconds."""
import pyatspi

from . import reader, x11
from .waiting import CheckFailed, WaitedInVain, holds_for, wait_for

TITLE = '"Кварлин слов"'
WORD_FIELD = "слово"
LINES = {"bucks": "буксы", "moves": "оставшиеся ходы", "rank": "звание"}


def typable(reply):
    """True when xdotool types the reply from the keyboard map's own keys."""
    return all(32 < ord(char) < 127 for char in reply)


def path_of(node):
    return node.path


class Box:
    """A box of the game on the screen: a message, a question or an input box."""

    def __init__(self, game, node):
        self.game = game
        self.node = node
        self.path = path_of(node)
        self.title = node.name

    def __repr__(self):
        return f"the box «{self.title}»"

    def labels(self):
        return [n.name for n in reader.find(self.node, role=pyatspi.ROLE_LABEL)]

    def text(self):
        """The box's message: its labels' texts, one a line."""
        return "\n".join(self.labels())

    def buttons(self):
        return [n.name for n in reader.find(self.node, role=pyatspi.ROLE_PUSH_BUTTON)]

    def field(self):
        fields = [n for n in reader.descendants(self.node) if n.getRole() in reader.TEXT_ROLES]
        return reader.text_of(fields[0]) if fields else None

    def is_open(self):
        return any(path_of(w) == self.path for w in self.game.boxes())

    def x_window(self):
        """The box's X window: the newest visible window of the game with the box's title."""
        for window in reversed(x11.visible_windows(self.game.pid)):
            if window != self.game.window() and x11.window_name(window) == self.title:
                return window
        raise CheckFailed(f"{self} has no visible X window")

    def take_keyboard(self):
        x11.give_keyboard(self.x_window(), self.game.managed)

    def press(self, button):
        """Clicks the box's button of that name."""
        self.game.click(button, within=self.node, what=f"the button «{button}» of {self}")

    def wait_closed(self, seconds=15, what=None):
        wait_for(what or f"{self} to close", seconds, lambda: not self.is_open())

    def answer(self, reply=None, seconds=15):
        """Types the reply (if any) into the box, presses Return, and waits until the box
        has closed. xdotool types a letter that the X server's keyboard map lacks (every
        Cyrillic one: Xvfb's map is the US one) by mapping it onto a spare key, pressing
        that key and undoing the map; a game slowed by a loaded machine reads the key after
        the map is undone, and the letter is lost. Such a reply is put into the box's entry
        through the accessibility bus instead (its editable text) and read back from there;
        Return is pressed on the keyboard as a player presses it."""
        if reply and not typable(reply):
            self.set_entry(reply, seconds)
            reply_typed = None
        else:
            reply_typed = reply
        self.take_keyboard()
        if reply_typed:
            x11.type_text(reply_typed)
        x11.press("Return")
        self.wait_closed(seconds, f"{self}, answered with «{reply or ''}», to close")

    def set_entry(self, reply, seconds=15):
        entries = [node for node in reader.descendants(self.node)
                   if node.getRole() in reader.TEXT_ROLES]
        if len(entries) != 1:
            raise CheckFailed(f"{self} has {len(entries)} entries, not one, for «{reply}»")
        if not entries[0].queryEditableText().setTextContents(reply):
            raise CheckFailed(f"the entry of {self} refused the reply «{reply}»")
        wait_for(f"the entry of {self} to read «{reply}»", seconds,
                 lambda: reader.text_of(entries[0]) == reply)


class Game:
    def __init__(self, session, args=(), program=None, env=None, cwd=None, managed=False,
                 name="game"):
        """Starts the session's copy of the game (or `program`) with args. `managed` says a
        window manager runs: it then gives the keyboard to what the player clicks."""
        self.session = session
        self.managed = bool(managed)
        self.process = session.start(name, [program or session.program / "kvarlin", *args],
                                     env=env, cwd=cwd)
        self._window = None
        self._app = None

    # -- the process

    @property
    def pid(self):
        return self.process.pid

    def ended(self):
        return self.process.ended()

    def wait_end(self, seconds=15, what=None, expect=None):
        """Waits for the game's end and returns its exit status; with `expect`, fails unless
        the status is that one."""
        what = what or "the game to end"
        status = self.process.wait_end(seconds, what)
        if expect is not None and status != expect:
            raise CheckFailed(f"exit status {status}, not {expect}, after waiting for {what}")
        return status

    def output(self):
        return self.process.output()

    def _alive(self):
        if self.ended():
            raise CheckFailed(f"the game ended (status {self.process.status}): "
                              f"{self.process.last_lines()}")

    # -- its windows

    def window(self, seconds=20):
        """The game's first visible X window, waited for."""
        if self._window is None:
            def first():
                self._alive()
                shown = x11.visible_windows(self.pid)
                return shown[0] if shown else None
            self._window = wait_for("the game's window", seconds, first)
        return self._window

    def app(self):
        if self._app is None:
            self._app = reader.wait_application(self.pid)
        return self._app

    def frame(self, seconds=10):
        """The main window on the accessibility bus."""
        def main():
            self._alive()
            for w in reader.windows(self.app()):
                if w.name == TITLE:
                    return w
            return None
        return wait_for("the game's window on the accessibility bus", seconds, main)

    def boxes(self):
        return [w for w in reader.windows(self.app()) if w.name != TITLE]

    def box(self, title=None, after=None, seconds=5, saying=None):
        """Waits for a box (with that title, and a line of its text that begins with
        `saying`, or with one of the texts `saying` lists) and returns it; the error names the box and what should have brought it."""
        what = f"the box «{title}»" if title else "a box"
        beginnings = (saying,) if isinstance(saying, str) else tuple(saying or ())
        if beginnings:
            what += " saying " + " or ".join(f"«{b}»" for b in beginnings)
        if after:
            what += f" after {after}"

        def says(box):
            return not beginnings or any(line.startswith(beginnings) for line in box.labels())

        def shown():
            self._alive()
            for node in reversed(self.boxes()):
                if title is None or node.name == title:
                    box = Box(self, node)
                    if says(box):
                        return box
            return None
        try:
            return wait_for(what, seconds, shown)
        except WaitedInVain as failure:
            seen = [f"«{b.name}»: «{Box(self, b).text()}»" for b in self.boxes()]
            raise WaitedInVain(f"{failure}; open: {', '.join(seen) or 'no box'}") from None

    def no_box(self, seconds=5, what="every box to close"):
        wait_for(what, seconds, lambda: not self.boxes())

    def stays_without_box(self, seconds):
        return holds_for(seconds, lambda: not self.boxes())

    def top_window(self):
        """The newest visible X window of the game: the box on top, if one is open."""
        shown = x11.visible_windows(self.pid)
        return shown[-1] if shown else None

    def press_until_ended(self, key, times, seconds=15, expect=None):
        """Presses key up to `times` times into the box on top or the window, until the game
        has ended (each press may first close a box); returns the exit status, which with
        `expect` must be that one."""
        for _ in range(times):
            if self.ended():
                break
            top = self.top_window()
            if top is None:
                break
            try:
                x11.give_keyboard(top, self.managed)
                x11.press(key)
            except CheckFailed:
                continue  # the window went meanwhile
            # The press has acted once the window it went to is gone or the game has ended.
            try:
                wait_for(f"{key} to act", 2,
                         lambda: self.ended() or top not in x11.visible_windows(self.pid))
            except CheckFailed:
                pass
        return self.wait_end(seconds, f"the game to end on {key}", expect)

    # -- its controls

    def control(self, name, role=None, within=None, seconds=10, what=None):
        """The one showing control of that accessible name (and role), waited for."""
        what = what or f"the control «{name}»"

        def one():
            self._alive()
            found = reader.find(within or self.frame(), name=name, role=role)
            if len(found) > 1:
                raise CheckFailed(f"{len(found)} controls are named «{name}»")
            return found[0] if found else None
        return wait_for(what, seconds, one)

    def click(self, name, within=None, what=None, role=None, seconds=10):
        """Clicks the control of that accessible name where it is on the screen."""
        node = self.control(name, role=role, within=within, what=what, seconds=seconds)
        x, y = reader.centre(node)
        x11.click_at(x, y)

    def take_keyboard(self):
        x11.give_keyboard(self.window(), self.managed)

    def keys(self, *keys):
        x11.press(*keys)

    def type(self, text):
        x11.type_text(text)

    def field(self):
        """The word field's text, or None while the field is hidden (no word in play)."""
        found = reader.find(self.frame(), name=WORD_FIELD, role=pyatspi.ROLE_TEXT)
        return reader.text_of(found[0]) if found else None

    def line(self, which):
        """A status line's text: which is bucks, moves or rank."""
        found = reader.find(self.frame(), role=pyatspi.ROLE_LABEL, description=LINES[which])
        if len(found) != 1:
            raise CheckFailed(f"{len(found)} status lines are described as «{LINES[which]}»")
        return found[0].name

    def texts(self):
        """Every label's and text field's text, of the window and its boxes."""
        return reader.texts(self.app())

    def wait_text(self, line, seconds=10):
        """Waits until the window or a box shows the text line («label: …», «field: …»)."""
        return wait_for(f"the text «{line}»", seconds, lambda: line in self.texts())

    def wait_field(self, expected, seconds=10):
        return wait_for(f"the word field to read «{expected}»", seconds,
                        lambda: self.field() == expected)

    def wait_field_shown(self, seconds=10):
        """Waits until the word field shows a word, and returns its text."""
        return wait_for("the word field to show a word", seconds, self.field)

    def wait_active(self, seconds=10, what=None):
        """Waits until no box is open and the window is active again, as a player waits
        for the window to come back before the next click: a click that comes while a
        closing box still holds the program is dropped."""
        def back():
            self._alive()
            return not self.boxes() and self.frame().getState().contains(pyatspi.STATE_ACTIVE)
        wait_for(what or "the window to be active again, with no box open", seconds, back)
