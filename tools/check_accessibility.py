"""Starts Quillon in a fresh folder with AT-SPI on and walks its accessible tree.

Run by tools/check_accessibility.sh inside a virtual X server and a session bus.
"""
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

CONTROLS = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON,
    Atspi.Role.COMBO_BOX, Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.SPIN_BUTTON,
    Atspi.Role.LIST, Atspi.Role.IMAGE,
}


def find_app(deadline):
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name().lower() == "quillon":
                return app
        time.sleep(0.2)
    return None


def walk(node, path, found):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        here = f"{path}/{child.get_role_name()}"
        showing = child.get_state_set().contains(Atspi.StateType.SHOWING)
        if showing and child.get_role() in CONTROLS:
            name = child.get_name()
            found.append((here, name, child.get_description()))
        walk(child, here, found)


def press_buttons(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == Atspi.Role.PUSH_BUTTON:
            Atspi.Action.do_action(child, 0)
            return
        press_buttons(child)


def main():
    subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    folder = tempfile.mkdtemp()
    program = subprocess.Popen(["build/src/quillon", "--workdir", folder], env=env)
    try:
        app = find_app(time.time() + 30)
        if app is None:
            print("check_accessibility: Quillon never showed up on the accessibility bus")
            return 1
        # The first start in a fresh folder tells in a message box that it made a new
        # macro library; its OK is pressed as a screen reader user would press it.
        time.sleep(2)
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and window.get_role() == Atspi.Role.ALERT:
                press_buttons(window)
        time.sleep(2)
        found = []
        walk(app, "quillon", found)
        unnamed = [path for path, name, _ in found if not name.strip()]
        for path, name, description in found:
            print(f"{path}: {name!r}" + (f" ({description})" if description else ""))
        print(f"{len(found)} controls, {len(unnamed)} without a name")
        return 1 if unnamed or not found else 0
    finally:
        program.kill()


sys.exit(main())
