"""Finds the parts of a file manager's window through the accessibility
interface (AT-SPI), as a screen reader finds them: run with the system's
Python, which has pyatspi, by tests/posix/test_file_managers.py. Each
command waits at most SECONDS and exits 1, with what it saw on standard
error, when what it waits for does not come.

    menu_driver.py cell APP SECONDS NAME
        waits for the item NAME in the file view of the application APP and
        prints the centre of it on the screen: "X Y"
    menu_driver.py selected APP SECONDS NAME...
        waits until every item NAME is selected
    menu_driver.py activate APP SECONDS LABEL
        waits for the one menu item LABEL (in the context menu or one of
        its submenus; a second item of that label is an error) and
        activates it with its "click" action
"""
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def descendants(accessible, roles):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() in roles:
            yield child
        yield from descendants(child, roles)


# The file views name their items by the files' names: a cell of a table or
# an icon of a layered pane.
ITEM_ROLES = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_ICON, pyatspi.ROLE_LIST_ITEM)
MENU_ROLES = (pyatspi.ROLE_MENU_ITEM,)


def items(app, roles):
    return {child.name: child for child in descendants(app, roles) if child.name}


def selected_items(accessible, inside_selected):
    """The names of the selected items: GTK 4 selects a cell of the view
    and names the one inside it."""
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        selected = inside_selected or (child.getRole() in ITEM_ROLES and
                                       child.getState().contains(pyatspi.STATE_SELECTED))
        if selected and child.getRole() in ITEM_ROLES and child.name:
            yield child.name
        yield from selected_items(child, selected)


def wait(seconds, look):
    """Calls look() until it returns something, at most for seconds; the
    application may go away or change while it is read."""
    deadline = time.monotonic() + seconds
    seen = None
    while time.monotonic() < deadline:
        try:
            found, seen = look()
        except Exception as error:  # pylint: disable=broad-except
            found, seen = None, repr(error)
        if found is not None:
            return found
        time.sleep(0.1)
    print("not found; seen: %s" % (seen,), file=sys.stderr)
    sys.exit(1)


def main():
    command, app_name, seconds, names = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]

    if command == "cell":
        def look():
            app = application(app_name)
            if app is None:
                return None, "no application " + app_name
            cells = items(app, ITEM_ROLES)
            cell = cells.get(names[0])
            if cell is None:
                return None, sorted(cells)
            extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if extents.width <= 0 or extents.height <= 0:
                return None, "%s has no place on the screen yet" % names[0]
            return (extents.x + extents.width // 2, extents.y + extents.height // 2), None
        x, y = wait(seconds, look)
        print(x, y)
    elif command == "selected":
        def look():
            app = application(app_name)
            if app is None:
                return None, "no application " + app_name
            selected = sorted(selected_items(app, False))
            return (True if set(names) <= set(selected) else None), selected
        wait(seconds, look)
    elif command == "activate":
        def look():
            app = application(app_name)
            if app is None:
                return None, "no application " + app_name
            menu_items = list(descendants(app, MENU_ROLES))
            labelled = [item for item in menu_items if item.name == names[0]]
            if len(labelled) > 1:
                return None, "%d items %s" % (len(labelled), names[0])
            if not labelled:
                return None, sorted(item.name for item in menu_items)
            item = labelled[0]
            action = item.queryAction()
            clicks = [i for i in range(action.nActions) if action.getName(i) == "click"]
            if not clicks:
                return None, "%s has no click action" % names[0]
            return action.doAction(clicks[0]) or None, None
        wait(seconds, look)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
