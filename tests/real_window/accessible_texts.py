#!/usr/bin/python3
"""Prints what a screen reader is told of the texts in process PID's windows and boxes, one
a line, as AT-SPI gives them: "label: " and a label's text, "field: " and a text field's."""
import sys
import time

import pyatspi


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
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit(f"accessible_texts: no application of process {pid} on the accessibility bus")


for line in texts(application(int(sys.argv[1]))):
    print(line)
