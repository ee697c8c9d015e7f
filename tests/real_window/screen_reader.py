# Listens on the accessibility bus (AT-SPI) to what the game tells a screen reader, and
# reads back the game's window: what Orca would be told, and what the window shows.
#
# usage: screen_reader.py listen SECONDS   -- prints each description change of the game's
#                                             controls as "ROLE|NAME|DESCRIPTION", one a line
#        screen_reader.py read             -- prints the application's name, then
#                                             "ROLE|NAME|TEXT" for each control of the window
import sys

import pyatspi
from gi.repository import GLib


def game():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is not None and frame.name == '"Кварлин слов"':
                return app, frame
    return None, None


def controls(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from controls(child)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def listen(seconds):
    def told(event):
        source = event.source
        print(f"{source.getRoleName()}|{source.name}|{source.description}", flush=True)

    pyatspi.Registry.registerEventListener(told, "object:property-change:accessible-description")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()


def read():
    app, frame = game()
    if app is None:
        print("no game on the accessibility bus")
        sys.exit(1)
    print(app.name)
    for control in controls(frame):
        role = control.getRoleName()
        print(f"{role}|{control.name}|{text_of(control) if role == 'text' else control.name}")


if sys.argv[1] == "listen":
    listen(float(sys.argv[2]))
else:
    read()
