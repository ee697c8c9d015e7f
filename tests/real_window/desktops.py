"""The game under a desktop's window manager on a private X server: GNOME's mutter with the
GNOME session's own setting (attach-modal-dialogs=true, from a private schema folder), KDE's
kwin_x11, Xfce's xfwm4 and openbox.
  - the Motif hints: the window may be moved, minimised and closed, not resized or
    maximised; a box may be moved and closed only;
  - the length box, the letter box and the boxes of a purchase open where the word field
    and the three status lines stay in sight, above the window; while one is open, a click
    on the window opens nothing;
  - a fullscreen asked through the window manager leaves the window at its fixed size;
  - a second start ends at once, silently, with status 0, and leaves the running window as
    it was (its state, its place in the stacking order, the active window), behind another
    window and minimised;
  - under KWin a box cannot be minimised; minimised by force (should KWin grant it), a
    click on the window brings it back; the click gives it the keyboard; the game goes on;
  - under openbox a box can be neither minimised nor maximised, and a minimise asked of
    it is refused; minimised with its window, it comes back,
    above the window and with the keyboard, on the window's activation and on a close
    request to the window;
  - the window closes at the window manager's request;
  - without words.dat the start-up's box stands in the middle of the screen (within 30 px:
    the window managers' frames and shadows).
Without the window manager's program the check is skipped (status 77).

usage: desktops.py PROGRAM_DIR SEND_CLOSE mutter|kwin|openbox|xfwm4 [SHOT.png]"""
import shutil
import subprocess
import sys

import pyatspi

from kvarlin_harness import CheckFailed, Session, holds_for, main, need_programs
from kvarlin_harness import managed, reader, x11
from kvarlin_harness.buses import start_accessibility_bus
from kvarlin_harness.copies import second_copy_ends
from kvarlin_harness.desktops import PROGRAMS, gnome_schemas, start_window_manager
from kvarlin_harness.game import LINES, WORD_FIELD, Game
from kvarlin_harness.waiting import WaitedInVain, wait_for
from kvarlin_harness.xserver import screenshot, start_xvfb

# The Motif hints' functions and decorations.
RESIZE, MOVE, MINIMISE, MAXIMISE, CLOSE = 2, 4, 8, 16, 32
TITLE_BAR, MINIMISE_BUTTON, MAXIMISE_BUTTON = 8, 32, 64

# A session bus as in a desktop session that starts no service but the accessibility bus:
# the window managers would ask it for KDE's and GNOME's daemons.
BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={work}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# What follows each box of a purchase when it is answered with Return (Yes to the price,
# nothing to the letter's position, which buys nothing): the next box's text, or None.
PURCHASE = {"Буква стоит 30 буксов.": ("У вас не хватает буксов.", "какую букву открыть?"),
            "У вас не хватает буксов.": None, "Вы банкрот!": None, "какую букву открыть?": None}


def desktop_bus(session):
    services = session.work / "services"
    services.mkdir()
    shutil.copy("/usr/share/dbus-1/services/org.a11y.Bus.service", services)
    config = session.work / "bus.conf"
    config.write_text(BUS_CONFIG.format(work=session.work, services=services))
    return start_accessibility_bus(session, config)


class Desk:
    """The game's window under the window manager, and the part of it a box must not hide."""

    def __init__(self, session, desktop, game):
        self.session = session
        self.desktop = desktop
        self.program = PROGRAMS[desktop]
        self.game = game
        self.window = game.window()
        managed.wait_managed(self.window, 10, f"{self.program} to manage the window")

    def in_sight(self):
        """The status lines and the word field, in screen pixels (left, top, right, bottom),
        as the toolkit places them."""
        frame = self.game.frame()
        parts = [self.game.control(WORD_FIELD, role=pyatspi.ROLE_TEXT)]
        for description in LINES.values():
            found = reader.find(frame, role=pyatspi.ROLE_LABEL, description=description)
            if len(found) != 1:
                raise CheckFailed(f"{len(found)} status lines are described as «{description}»")
            parts += found
        boxes = [reader.extents(part) for part in parts]
        for (x, y, width, height), part in zip(boxes, parts):
            if width <= 0 or height <= 0:
                raise CheckFailed(f"«{part.name}» has no size on the screen")
        return (min(x for x, _, _, _ in boxes), min(y for _, y, _, _ in boxes),
                max(x + w - 1 for x, _, w, _ in boxes), max(y + h - 1 for _, y, _, h in boxes))

    def box(self, after, seconds=10):
        """The box that opens after `after`, once the window manager has placed it."""
        box = self.game.box(after=after, seconds=seconds)
        managed.wait_managed(self.x_window(box), 10, f"{self.program} to manage {box}")
        return box

    def x_window(self, box):
        """The box's X window, once the X server shows it (it may follow the box's showing
        on the accessibility bus)."""
        def shown():
            try:
                return box.x_window()
            except CheckFailed:
                self.alive(f"while {box} had no X window")
                return None
        return wait_for(f"the X window of {box}", 10, shown)

    def alive(self, when):
        if self.game.ended():
            raise CheckFailed(f"the game ended {when} (status {self.game.process.status}): "
                              f"{self.game.process.last_lines()}")

    def check_box(self, box, what):
        """Fails when the box covers the word field or a status line, or lies under the
        window."""
        window = self.x_window(box)
        left, top, right, bottom = managed.framed(window)
        keep_left, keep_top, keep_right, keep_bottom = self.in_sight()
        if right >= keep_left and left <= keep_right and bottom >= keep_top and top <= keep_bottom:
            raise CheckFailed(f"{what} ({left},{top} to {right},{bottom}) covers the word or the "
                              f"status lines ({keep_left},{keep_top} to {keep_right},{keep_bottom})")
        order = managed.stacking()
        if self.window not in order or window not in order or \
                order.index(window) < order.index(self.window):
            raise CheckFailed(f"{what} is not above the window in the stacking order")
        print(f"ok: {what} at {left},{top} to {right},{bottom} leaves the word and the status "
              "lines in sight")

    def click_opens_nothing(self, box):
        """The window takes no input while the box is open: «новое слово» again opens
        nothing. That nothing comes shows only over a time: half a second, cut short by a
        second box."""
        button = self.game.control("новое слово")
        x, y = reader.centre(button)
        left, top, right, bottom = managed.framed(box.x_window())
        if left <= x <= right and top <= y <= bottom:
            raise CheckFailed(f"{box} covers «новое слово»: a click there would not reach the "
                              "window")
        self.game.click("новое слово")
        if not holds_for(0.5, lambda: len(self.game.boxes()) <= 1):
            raise CheckFailed(f"a click on the window opened another box beside {box}")

    def answer(self, box, expected):
        """Answers the box with Return; `expected`: the texts of the box that may follow."""
        window = box.x_window()
        text = box.text()
        box.take_keyboard()
        x11.press("Return")
        box.wait_closed(15, f"{box}, answered with Return, to close")
        wait_for(f"the X window of {box}, answered, to go", 10,
                 lambda: window not in x11.visible_windows(self.game.pid))
        if expected is None:
            return None
        # A refusal's box comes after its cue: 1.5 s of sound.
        follow = self.game.box(after=f"the answer to «{text}»", seconds=10)
        if follow.text() not in expected:
            raise CheckFailed(f"after «{text}» the box says «{follow.text()}», not one "
                              f"of {expected}")
        managed.wait_managed(self.x_window(follow), 10, f"{self.program} to manage {follow}")
        return follow


def motif(window, what):
    flags, functions, decorations = managed.motif_hints(window)
    if flags & 3 != 3:
        raise CheckFailed(f"{what} has no Motif functions and decorations: {flags}")
    return functions, decorations


def check_motif(desk, box):
    functions, decorations = motif(desk.window, "the window")
    if functions & (MOVE | MINIMISE | CLOSE) != MOVE | MINIMISE | CLOSE or \
            functions & (RESIZE | MAXIMISE) or decorations & MAXIMISE_BUTTON or \
            not decorations & TITLE_BAR:
        raise CheckFailed("the window's Motif hints offer more or less than move, minimise, "
                          f"close: {functions}, {decorations}")
    functions, decorations = motif(box.x_window(), "the length box")
    if functions & (MOVE | CLOSE) != MOVE | CLOSE or functions & (RESIZE | MINIMISE | MAXIMISE) \
            or decorations & (MINIMISE_BUTTON | MAXIMISE_BUTTON) or not decorations & TITLE_BAR:
        raise CheckFailed("the length box's Motif hints offer more or less than move and "
                          f"close: {functions}, {decorations}")
    print("ok: the Motif hints: the window moves, minimises and closes; the box moves and closes")


def box_closes_only(box, refused):
    """The box may be closed, and the window manager offers none of the actions whose names
    hold one of `refused` (MINIMIZE, MAXIMIZE)."""
    allowed = managed.allowed_actions(box.x_window())
    if "CLOSE" not in allowed:
        raise CheckFailed(f"the length box cannot be closed: {sorted(allowed)}")
    offered = [action for action in allowed if any(word in action for word in refused)]
    if offered:
        raise CheckFailed(f"the length box can be {offered}: {sorted(allowed)}")
    print(f"ok: the length box can be closed, not {refused} ({sorted(allowed)})")


def kwin_box(desk, box):
    """The box offers no minimise; minimised anyway, a click on the window brings it back,
    and a click on the window gives the box the keyboard."""
    box_closes_only(box, ("MINIMIZE",))
    window = box.x_window()
    # Minimised by force (a minimise that KWin grants, should it): the window manager's
    # state shows it within 2 s, or it was refused.
    managed.minimise(window)
    try:
        wait_for("KWin to minimise the length box", 2,
                 lambda: "HIDDEN" in managed.net_state(window))
    except WaitedInVain:
        print("ok: KWin refused to minimise the length box")
    else:
        desk.game.click("новое слово")
        wait_for("the length box to come back on a click on the window", 10,
                 lambda: "HIDDEN" not in managed.net_state(window))
        print("ok: the length box, minimised, came back on a click on the window")
    # KWin gives the keyboard straight to the box the window holds: nothing to wait for.
    managed.activate(desk.window, seconds=0)
    desk.game.click("новое слово")
    wait_for("the length box to have the keyboard after a click on the window", 5,
             lambda: managed.active_window() == window)
    print("ok: a click on the window gave the length box the keyboard")


def openbox_box(desk, box):
    """Openbox reads no Motif hint for minimise or maximise: the box, a toolbar to it,
    offers neither. A minimise asked of the box (as a pager would) is refused then; the
    window has its minimise, and takes its box along (openbox minimises a window with the
    boxes it holds), so there is no window left to click on. The window's activation (as a
    task bar's entry asks it) and a close request on it each bring both back, the box above
    the window and with the keyboard, and the game goes on."""
    box_closes_only(box, ("MINIMIZE", "MAXIMIZE"))
    window = box.x_window()

    def both_iconic():
        return managed.iconic(window) and managed.iconic(desk.window)

    def back():
        return not managed.iconic(window) and not managed.iconic(desk.window) and \
            managed.active_window() == window and managed.viewable(window)

    requests = {"the window's activation": lambda: managed.activate(desk.window),
                "a close request to the window": lambda: managed.request_close(desk.window)}
    for request, ask in requests.items():
        managed.minimise(window)
        # A refusal shows only over a time: 2 s without the box minimised.
        if not holds_for(2, lambda: not managed.iconic(window)):
            raise CheckFailed("openbox minimised the length box at a request")
        managed.minimise(desk.window)
        wait_for("openbox to minimise the window with its length box", 5, both_iconic)
        ask()
        try:
            wait_for(f"the minimised length box to come back with the keyboard on {request}",
                     10, back)
        except WaitedInVain as failure:
            raise CheckFailed(f"{failure}: {x11.prop(window, 'WM_STATE')} "
                              f"{managed.net_state(window)}") from None
        desk.check_box(box, f"the length box after {request}")
        desk.alive(f"after {request}")
        print(f"ok: under openbox the minimised length box came back on {request}")


def play_boxes(desk, shot):
    game = desk.game
    # «новое слово»: the box with the word's length.
    game.click("новое слово")
    box = desk.box("a click on «новое слово»")
    desk.check_box(box, "the length box")
    check_motif(desk, box)
    if shot:
        screenshot(shot)
    desk.click_opens_nothing(box)
    if desk.desktop == "kwin":
        kwin_box(desk, box)
    if desk.desktop == "openbox":
        openbox_box(desk, box)
    desk.answer(box, None)
    game.no_box(5, "the length box to close")

    # «ход»: the box that asks for a letter; cancelled with Esc.
    game.click("ход")
    box = desk.box("a click on «ход»")
    desk.check_box(box, "the letter box")
    desk.click_opens_nothing(box)
    box.take_keyboard()
    x11.press("Escape")
    game.no_box(5, "Esc to close the letter box")

    # «куплю букву»: the price question (or the bankruptcy's message), and what follows.
    game.click("куплю букву")
    box = desk.box("a click on «куплю букву»")
    while box is not None:
        text = box.text()
        if text not in PURCHASE:
            raise CheckFailed(f"a purchase's box says «{text}»")
        desk.check_box(box, f"the purchase's box «{text}»")
        box = desk.answer(box, PURCHASE[text])
    game.no_box(5, "the purchase's boxes to close")
    desk.alive("after the purchase's boxes")


def fullscreen(desk):
    """A fullscreen asked through the window manager is undone: the window keeps its size."""
    size = x11.geometry(desk.window)[2:]
    managed.change_state(desk.window, "add", "fullscreen")
    # The window manager handles requests in turn: once the next one has taken, the
    # fullscreen has been taken or refused; if taken, the game undoes it, which is waited for.
    managed.change_state(desk.window, "add", "skip_pager")
    wait_for(f"{desk.program} to take a state after the fullscreen request", 5,
             lambda: "SKIP_PAGER" in managed.net_state(desk.window))
    try:
        wait_for("the window to keep its size after a fullscreen request", 5,
                 lambda: x11.geometry(desk.window)[2:] == size and
                 "FULLSCREEN" not in managed.net_state(desk.window))
    except WaitedInVain:
        raise CheckFailed(f"after a fullscreen request the window is "
                          f"{x11.geometry(desk.window)[2:]} ({managed.net_state(desk.window)}), "
                          f"not {size}") from None
    print(f"ok: a fullscreen request left the window at {size[0]}x{size[1]}")


def wm_view(desk):
    return {"state": managed.net_state(desk.window), "stacking": managed.stacking(),
            "active": managed.active_window()}


def second_start(desk, other, what):
    """A second start leaves the running window alone: its _NET_WM_STATE, its place in the
    stacking order and the active window read the same before and after."""
    before = wm_view(desk)
    elapsed = second_copy_ends(desk.session, what)
    # «At once» is the behaviour: a copy that found the first ends before it would have
    # shown a window of its own; 3 s is far beyond that even on a loaded machine.
    if elapsed >= 3000:
        raise CheckFailed(f"{what}: the second copy took {elapsed:.0f} ms")
    # Whatever the running copy might do would be asked of the window manager at once; it
    # has handled it once a request made after it has taken.
    managed.round_trip(other)
    after = wm_view(desk)
    if before != after:
        raise CheckFailed(f"{what}: the second start changed the running window's place:\n"
                          f"before: {before}\nafter:  {after}")
    desk.alive(f"{what}, after a second start")
    print(f"ok: {what}: a second start ended after {elapsed:.0f} ms, and left the window's "
          "state, stacking and the active window as they were")


def second_starts(desk):
    # Another client's window, over the game's and active.
    other_client = desk.session.start("other", ["xmessage", "-title", "kvarlin-other",
                                                "-geometry", "300x100+0+0", "another window"])

    def shown():
        if other_client.ended():
            raise CheckFailed(f"xmessage ended: {other_client.last_lines()}")
        found = managed.search_name("^kvarlin-other$")
        return found[0] if found else None
    other = wait_for("xmessage's window", 20, shown)
    managed.wait_managed(other, 10, f"{desk.program} to manage the other window")
    if not managed.activate(other):
        raise CheckFailed("the other window could not be made active")
    second_start(desk, other, "behind another active window")
    managed.minimise(desk.window)
    wait_for("the window to minimise", 5, lambda: "HIDDEN" in managed.net_state(desk.window))
    managed.activate(other)
    second_start(desk, other, "minimised")
    if "HIDDEN" not in managed.net_state(desk.window):
        raise CheckFailed("the window is no longer minimised")
    other_client.stop()


def start_up_box(session):
    """Without words.dat the start-up's box stands in the middle of the screen, the window
    never having shown."""
    folder = session.work / "no-words"
    shutil.copytree(session.program, folder, symlinks=True)
    (folder / "words.dat").unlink()
    game = Game(session, program=folder / "kvarlin", managed=True, name="no-words")
    box = game.window()
    managed.wait_managed(box, 10, "the window manager to manage the start-up box")
    left, top, right, bottom = managed.framed(box)
    width, height = managed.screen_size()
    middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
    if abs(middle_x - width // 2) > 30 or abs(middle_y - height // 2) > 30:
        raise CheckFailed(f"the start-up box's middle is at {middle_x},{middle_y}, not "
                          f"{width // 2},{height // 2}")
    print(f"ok: the start-up box stands in the middle of the screen ({middle_x},{middle_y})")


def check(program_dir, send_close, desktop, shot=None):
    if desktop not in PROGRAMS:
        raise CheckFailed(f"unknown desktop {desktop}")
    need_programs(PROGRAMS[desktop], "wmctrl", "xprop", "xwininfo", "xmessage", "dbus-daemon",
                  "glib-compile-schemas")
    with Session(program_dir, f"desktop-{desktop}") as session:
        start_xvfb(session)
        desktop_bus(session)
        if desktop == "mutter":
            setting = session.run(["gsettings", "get", "org.gnome.mutter", "attach-modal-dialogs"],
                                  env=gnome_schemas(session)).strip()
            if setting != "true":
                raise CheckFailed(f"the GNOME override did not take: {setting}")
        start_window_manager(session, desktop)
        game = Game(session, managed=True)
        desk = Desk(session, desktop, game)
        play_boxes(desk, shot)
        fullscreen(desk)
        second_starts(desk)
        # The window closes at the window manager's request, as its close button would.
        managed.request_close(desk.window)
        game.wait_end(15, "the window to close at the window manager's request", expect=0)
        print("ok: the window closed at the window manager's request")
        start_up_box(session)


if __name__ == "__main__":
    main(check, *sys.argv[1:])
