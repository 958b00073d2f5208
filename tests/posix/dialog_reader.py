"""Reads the dialog that a program shows on the desktop through the
accessibility interface (AT-SPI), as a screen reader would: run with the
system's Python, which has pyatspi, by tests/posix/test_desktop_dialogs.py.

    dialog_reader.py APP_NAME SECONDS

waits at most SECONDS for a showing dialog of the application APP_NAME and
prints it as one JSON object: its accessible name (GTK names an alert by its
kind: "Warning", "Error"), the texts of its labels and the names of its
buttons, in their order. Prints nothing and exits 1 when none appears."""
import json
import sys
import time

import pyatspi


def walk(accessible, found):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        role = child.getRole()
        if role == pyatspi.ROLE_LABEL and child.name:
            found['texts'].append(child.name)
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            found['buttons'].append(child.name)
        walk(child, found)


def showing_dialog(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != app_name:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                found = {'name': window.name, 'texts': [], 'buttons': []}
                walk(window, found)
                return found
    return None


def main():
    app_name, seconds = sys.argv[1], float(sys.argv[2])
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            dialog = showing_dialog(app_name)
        except Exception:  # the application went away while it was read
            dialog = None
        if dialog is not None and dialog['buttons']:
            print(json.dumps(dialog, ensure_ascii=False))
            return 0
        time.sleep(0.05)
    return 1


if __name__ == '__main__':
    sys.exit(main())
