#!/usr/bin/env python3
"""Walks the running Varn as a screen reader receives it, through AT-SPI.

Visits every page of the sidebar, then opens the sign-in and account-creation
dialogs from the Varn Sync card, and fails on any control, field or card that
reaches assistive technology without a name. The password fields are also
checked by name, before and after they take the focus.

Run by run_accessibility_check.sh inside a private D-Bus session with the
accessibility bus, while Varn runs on a virtual display.
"""

import sys
import time

import pyatspi
from gi.repository import Atspi

TIMEOUT_SECONDS = 15
POLL_SECONDS = 0.1

# What a person operates: these must say what they are.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LINK,
}
# Text that is only read (a label) is named by its own text; a text role counts
# as a field when it can be edited.
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_HEADING}


class CheckFailed(Exception):
    pass


def wait_for(what, condition):
    """The first true value of condition() within the time limit."""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    last_error = ""
    while True:
        try:
            value = condition()
        except Exception as error:  # the tree changed under the walk: ask again
            value, last_error = None, f" (last error: {error})"
        if value:
            return value
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out waiting for {what}{last_error}")
        time.sleep(POLL_SECONDS)


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


def shown(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node):
    """The shown nodes below node, node first."""
    if not shown(node):
        return
    yield node
    for child in children(node):
        yield from walk(child)


def operable(node):
    role = node.getRole()
    state = node.getState()
    if role in CONTROL_ROLES:
        return True
    if role in TEXT_ROLES:
        return state.contains(pyatspi.STATE_EDITABLE)
    return state.contains(pyatspi.STATE_FOCUSABLE)


def describe(node):
    trail = []
    parent = node.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION and len(trail) < 4:
        if parent.name:
            trail.append(parent.name)
        parent = parent.parent
    where = " in " + " / ".join(trail) if trail else ""
    return f"a {node.getRoleName()}{where}"


def unnamed_controls(root):
    return [describe(node) for node in walk(root) if operable(node) and not node.name.strip()]


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def click(node):
    """Clicks the middle of a control. (Qt 6.4's bridge lists "Press" for buttons, but the
    action clicks nothing, so the walk moves the pointer as a person would.)"""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise CheckFailed(f"{describe(node)} named {node.name!r} has no place on screen")
    Atspi.generate_mouse_event(extents.x + extents.width // 2, extents.y + extents.height // 2, "b1c")


def click_button(root, name):
    click(wait_for(f'the button "{name}"', lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, name)))


def varn_application():
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for application in children(desktop):
            if application.name == "Varn" and current_page_entry(application):
                return application
        return None

    application = wait_for("Varn on the accessibility bus, with its sidebar", found)
    # Every answer fresh from the application: the pages change under the walk.
    Atspi.Accessible.set_cache_mask(application, Atspi.Cache.NONE)
    return application


def current_page_entry(application):
    """The sidebar's entry of the page on screen (the only selected list item)."""
    for node in walk(application):
        if node.getRole() == pyatspi.ROLE_LIST_ITEM and node.getState().contains(pyatspi.STATE_SELECTED):
            return node
    return None


def page_entries(application):
    """The names of the sidebar's entries: the current page's entry and its siblings."""
    sidebar = current_page_entry(application).parent
    return [entry.name for entry in children(sidebar) if entry.getRole() == pyatspi.ROLE_LIST_ITEM and shown(entry)]


def open_page(application, name):
    def selected():
        entry = current_page_entry(application)
        return entry is not None and entry.name == name

    if not selected():
        click(wait_for(f'the sidebar entry "{name}"', lambda: find(application, pyatspi.ROLE_LIST_ITEM, name)))
    wait_for(f'the page "{name}" selected', selected)


def stable_unnamed(root):
    """Unnamed controls once two walks in a row agree (a page that has just
    loaded may still be placing its items)."""
    previous = None

    def agreed():
        nonlocal previous
        current = unnamed_controls(root)
        settled = current == previous
        previous = current
        return (current,) if settled else None

    return wait_for("the tree to settle", agreed)[0]


def password_fields(root):
    return [node for node in walk(root) if node.getRole() == pyatspi.ROLE_PASSWORD_TEXT]


def check_password_field(application, name, problems):
    """The field of that name is there, and keeps its name once it has the focus."""
    field = find(application, pyatspi.ROLE_PASSWORD_TEXT, name)
    if field is None:
        problems.append(f"no password field is named {name!r}")
        return
    field.queryComponent().grabFocus()
    try:
        wait_for(f'the focus in "{name}"', lambda: any(
            node.getState().contains(pyatspi.STATE_FOCUSED) and node.name == name
            for node in password_fields(application)))
    except CheckFailed as failure:
        problems.append(f"{failure}: the focused password field is not named {name!r}")


def check_dialog(application, opener, fields, problems):
    click_button(application, opener)
    wait_for(f'the dialog opened by "{opener}"', lambda: len(password_fields(application)) == len(fields))
    problems.extend(f'{place} (dialog opened by "{opener}")' for place in stable_unnamed(application))
    for name in fields:
        check_password_field(application, name, problems)
    click_button(application, "Cancel")
    wait_for("the dialog to close", lambda: not password_fields(application))


def main():
    application = varn_application()
    problems = []

    pages = page_entries(application)
    if len(pages) < 2:
        raise CheckFailed(f"the sidebar shows too few pages: {pages}")
    for page in pages:
        open_page(application, page)
        problems.extend(f'{place} (page "{page}")' for place in stable_unnamed(application))
        print(f'page "{page}" visited', flush=True)

    open_page(application, "Settings")
    check_dialog(application, "Sign in", ["Password"], problems)
    print('dialog "Sign in" visited', flush=True)
    check_dialog(application, "Create account", ["Password", "Confirm password"], problems)
    print('dialog "Create account" visited', flush=True)

    if problems:
        print("Controls that reach a screen reader without a name:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print("every control has a name")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CheckFailed as failure:
        print(f"accessibility check failed: {failure}", file=sys.stderr)
        sys.exit(1)
