# SPDX-License-Identifier: MIT
"""Starts the real gridmere on the X display and session D-Bus it is given and reads
the names of its controls through AT-SPI, as a screen reader does.

    accessible_names_test.py path/to/gridmere path/to/Xvfb

Run inside dbus-run-session (CTest does); the virtual display is started here, on a
display number Xvfb picks itself, so that no other X server in the way (or a lock
file in another /tmp) can take it. Exit status 0 when every
field, button and radio button has its name and every field its tooltip, the radio
buttons are a group named "Format", each row's label labels its first field under that
field's name, and a conversion's result appears as a notification named with it.""" 

import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

FIELDS = [
    "grid letters", "grid easting", "grid northing",
    "latitude degrees", "latitude minutes", "latitude seconds",
    "latitude decimal minutes", "latitude decimal degrees", "latitude hemisphere",
    "longitude degrees", "longitude minutes", "longitude seconds",
    "longitude decimal minutes", "longitude decimal degrees", "longitude hemisphere",
]
BUTTONS = ["to grid ref", "to lat long"]
RADIOS = ["decimal degrees", "degrees and decimal minutes", "degrees, minutes and seconds"]
# The fields that a row's label labels; the label carries the field's name.
LABELLED = ["grid letters", "latitude degrees", "longitude degrees"]


def walk(node, found, parent=""):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        found.append((child.get_role_name(), child.get_name(), child.get_description(), parent,
                      labels_of(child)))
        walk(child, found, child.get_name())


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def find(node, name):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_name() == name:
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


def announcement(app):
    """Types a reference, presses "to lat long" and waits for what screen readers speak:
    a notification that is shown, named with the result."""
    said = []

    def shown(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            said.append(event.source.get_name())

    listener = Atspi.EventListener.new(shown)
    listener.register("object:state-changed:showing")
    for name, text in [("grid letters", "TG"), ("grid easting", "51409"),
                       ("grid northing", "13177")]:
        Atspi.EditableText.set_text_contents(find(app, name), text)
    button = find(app, "to lat long")
    Atspi.Action.do_action(button, 0)
    expected = "52:39:28.716N 001:42:57.738E"
    deadline = time.monotonic() + 10
    while expected not in said and time.monotonic() < deadline:
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    listener.deregister("object:state-changed:showing")
    return [] if expected in said else [f"the result was not announced: {said!r}"]


def find_application(name, deadline):
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    return None


def start_display(xvfb):
    """Starts Xvfb on a free display it picks and returns its process once it accepts
    connections, with DISPLAY set; None when it does not start."""
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-nolisten", "tcp",
                               "-screen", "0", "1024x768x24"], pass_fds=(write,))
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.wait(10)
        return None
    os.environ["DISPLAY"] = ":" + number
    return server


def main():
    program, xvfb = sys.argv[1], sys.argv[2]
    display = start_display(xvfb)
    if display is None:
        print("Xvfb did not start")
        return 1
    # A runtime and temporary folder of its own, so that no other running copy takes
    # over by the single-instance rule.
    private = tempfile.mkdtemp(prefix="gridmere-atspi-")
    os.environ["XDG_RUNTIME_DIR"] = private
    os.environ["TMPDIR"] = private
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1")
    form = subprocess.Popen([program], env=env)
    failures = []
    try:
        time.sleep(0.5)
        app = find_application("gridmere", time.monotonic() + 20)
        if app is None:
            print("no gridmere application on the accessibility bus")
            return 1
        found = []
        walk(app, found)
        # The rows' labels share their fields' names: the controls are looked up apart.
        controls = [entry for entry in found if entry[0] != "label"]
        by_name = {name: (role, description) for role, name, description, _, _ in controls}
        parents = {name: parent for _, name, _, parent, _ in controls}
        labels = {name: labelled for _, name, _, _, labelled in controls}
        if ("panel", "Format") not in [(role, name) for role, name, _, _, _ in found]:
            failures.append("no group named 'Format'")
        for radio in RADIOS:
            if parents.get(radio) != "Format":
                failures.append(f"{radio!r} is not in the group 'Format'")
        for field in LABELLED:
            if labels.get(field) != [field]:
                failures.append(f"{field!r} is labelled by {labels.get(field)!r}")
        for name in FIELDS:
            if name not in by_name:
                failures.append(f"no control named {name!r}")
            elif by_name[name][0] != "text":
                failures.append(f"{name!r} is a {by_name[name][0]}, not a text field")
            elif not by_name[name][1]:
                failures.append(f"{name!r} has no tooltip")
        for name, role in [(b, "push button") for b in BUTTONS] + [(r, "radio button") for r in RADIOS]:
            if by_name.get(name, ("",))[0] != role:
                failures.append(f"no {role} named {name!r}")
        failures += announcement(app)
    finally:
        form.terminate()
        form.wait(10)
        launcher.terminate()
        launcher.wait(10)
        display.terminate()
        display.wait(10)
        shutil.rmtree(private, ignore_errors=True)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
