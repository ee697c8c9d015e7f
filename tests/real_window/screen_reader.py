# Reads the game's window on the accessibility bus (AT-SPI), as a screen reader reads it:
# the names Orca would speak, and what the window and its boxes show.
#
# usage: screen_reader.py read             -- prints the application's name, then
#                                             "ROLE|NAME|TEXT" for each control of the window
#        screen_reader.py texts PID        -- prints the texts of process PID's windows and
#                                             boxes, one a line: "label: " and a label's
#                                             text, "field: " and a text field's
import sys
import time

import pyatspi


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


def read():
    app, frame = game()
    if app is None:
        print("no game on the accessibility bus")
        sys.exit(1)
    print(app.name)
    for control in controls(frame):
        role = control.getRoleName()
        print(f"{role}|{control.name}|{text_of(control) if role == 'text' else control.name}")


def texts(node):
    if node is None:
        return
    role = node.getRole()
    if role == pyatspi.ROLE_LABEL:
        yield "label: " + node.name
    elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        yield "field: " + node.queryText().getText(0, -1)
    for child in node:
        yield from texts(child)


def application(pid):
    """The application of process PID, waited for up to 10 s while it joins the bus."""
    deadline = time.monotonic() + 10
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        if time.monotonic() > deadline:
            sys.exit(f"screen_reader: no application of process {pid} on the accessibility bus")
        time.sleep(0.1)


if sys.argv[1] == "texts":
    for line in texts(application(int(sys.argv[2]))):
        print(line)
else:
    read()
