# SPDX-License-Identifier: MIT
"""Starts the real gridmere under a real window manager (openbox) on a virtual display
and reads what the manager offers for its window: it may be moved and closed, not
maximised, as a form of a fixed size. A start text that is refused opens the "Invalid
Entry" box over it.

    window_manager_test.py path/to/gridmere path/to/Xvfb path/to/openbox path/to/xprop
"""
import os
import subprocess
import sys
import tempfile
import time

from accessible_names_test import start_display


def window_property(xprop, name, atom):
    """The text xprop gives for atom of the window called name, or None while there is
    none."""
    run = subprocess.run([xprop, "-name", name, atom], capture_output=True, text=True,
                         check=False)
    return run.stdout if run.returncode == 0 and "not found" not in run.stdout else None


def wait_for(xprop, name, atom):
    for _ in range(100):
        value = window_property(xprop, name, atom)
        if value is not None:
            return value
        time.sleep(0.1)
    return None


def main():
    program, xvfb, openbox, xprop = sys.argv[1:5]
    display = start_display(xvfb)
    if display is None:
        print("Xvfb did not start")
        return 1
    private = tempfile.mkdtemp(prefix="gridmere-wm-")
    env = dict(os.environ, XDG_RUNTIME_DIR=private, TMPDIR=private, QT_QPA_PLATFORM="xcb",
               HOME=private)
    manager = subprocess.Popen([openbox], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    form = None
    failures = []
    try:
        time.sleep(1)
        form = subprocess.Popen([program, "53.3498", "-6.2603"], env=env)
        actions = wait_for(xprop, "Gridmere", "_NET_WM_ALLOWED_ACTIONS")
        if actions is None:
            failures.append("the window manager gave the window no allowed actions")
        else:
            for wanted in ("_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"):
                if wanted not in actions:
                    failures.append(f"{wanted} is not offered: {actions.strip()}")
            if "MAXIMIZE" in actions:
                failures.append(f"maximise is offered: {actions.strip()}")
        # The window's own request: its Motif functions hold no maximise (0x10).
        motif = window_property(xprop, "Gridmere", "_MOTIF_WM_HINTS") or ""
        values = motif.split("=")[-1].split(",")
        if len(values) < 2 or int(values[1], 16) & 0x10:
            failures.append(f"the window asks for maximise: {motif.strip()}")
        if wait_for(xprop, "Invalid Entry", "WM_NAME") is None:
            failures.append("no \"Invalid Entry\" box for a position in Ireland")
    finally:
        for process in (form, manager, display):
            if process is not None:
                process.terminate()
                process.wait(10)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
