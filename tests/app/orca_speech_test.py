# SPDX-License-Identifier: MIT
"""Runs Debian's Orca screen reader on a virtual display with the real gridmere, under
openbox, types into the form with xdotool, and checks what Orca says: each field by its
name as the focus comes to it (empty fields too), and a conversion's result.

    orca_speech_test.py GRIDMERE XVFB OPENBOX ORCA XDOTOOL

Run inside dbus-run-session (CTest does). Orca speaks through orca_silent_speech.py,
which writes each utterance to a file instead of playing it; its debug log is kept
beside that file in the test's folder under the build's Testing directory."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from accessible_names_test import start_display

HERE = os.path.dirname(os.path.abspath(__file__))
RESULT = "52:39:28.716N 001:42:57.738E"


class Listener:
    """What Orca has said, read from the speech server's file."""

    def __init__(self, path):
        self.path = path
        self.heard = 0  # lines taken by wait_for so far

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as spoken:
                return spoken.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_for(self, wanted, seconds=15):
        """The first line from here on that holds wanted, or None after seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            lines = self.lines()
            for index in range(self.heard, len(lines)):
                if wanted in lines[index]:
                    self.heard = index + 1
                    return lines[index]
            time.sleep(0.1)
        return None


def orca_settings(folder):
    """Orca's settings for the test: the silent speech server, no sound or braille."""
    general = {"speechServerFactory": "orca_silent_speech", "speechServerInfo": None,
               "enableSound": False, "enableBraille": False,
               "startingProfile": ["Default", "default"],
               "activeProfile": ["Default", "default"], "profile": ["Default", "default"]}
    settings = {"general": general,
                "profiles": {"default": dict(general, profile=["Default", "default"])},
                "pronunciations": {}, "keybindings": {}}
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "user-settings.conf"), "w", encoding="utf-8") as file:
        json.dump(settings, file)


def main():
    program, xvfb, openbox, orca, xdotool = sys.argv[1:6]
    artefacts = os.path.join(os.getcwd(), "orca_speech")
    shutil.rmtree(artefacts, ignore_errors=True)
    os.makedirs(artefacts)
    display = start_display(xvfb)
    if display is None:
        print("Xvfb did not start")
        return 1
    private = tempfile.mkdtemp(prefix="gridmere-orca-")
    os.environ.update(XDG_RUNTIME_DIR=private, TMPDIR=private, HOME=private,
                      XDG_CONFIG_HOME=os.path.join(private, "config"),
                      XDG_DATA_HOME=os.path.join(private, "data"),
                      GRIDMERE_SPOKEN=os.path.join(artefacts, "spoken.txt"))
    orca_settings(os.path.join(private, "data", "orca"))
    started = [subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])]
    started.append(subprocess.Popen([openbox], stderr=subprocess.DEVNULL))
    started.append(subprocess.Popen(
        [orca, "--debug-file=" + os.path.join(artefacts, "orca-debug.txt")],
        env=dict(os.environ, PYTHONPATH=HERE), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL))
    listener = Listener(os.environ["GRIDMERE_SPOKEN"])
    failures = []

    def key(*keys):
        subprocess.run([xdotool, "key", "--delay", "100", *keys], check=True)

    def expect(wanted, what):
        if listener.wait_for(wanted) is None:
            failures.append(f"{what}: Orca did not say {wanted!r}; it said "
                            f"{listener.lines()[listener.heard:]!r}")

    try:
        if listener.wait_for("Screen reader on", 30) is None:
            print("Orca did not start")
            return 1
        started.append(subprocess.Popen(
            [program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")))
        expect("grid letters", "the field focused at the start")
        key("Tab")
        expect("grid easting", "an empty field tabbed to")
        key("shift+Tab")
        expect("grid letters", "back to the first field")
        subprocess.run([xdotool, "type", "--delay", "60", "TG5140913177"], check=True)
        key("Return")
        expect(RESULT, "the result of to lat long")
        key("Return")
        expect(RESULT, "the same result again")
        spoken = listener.lines()
        for label in ("OS", "lat", "lon"):
            if any(line.startswith(label + " text") for line in spoken):
                failures.append(f"a field was said by its label {label!r}: {spoken!r}")
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        display.terminate()
        display.wait(10)
        shutil.rmtree(private, ignore_errors=True)
    # Orca's own complaints of what the form sent it, once its log is complete.
    with open(os.path.join(artefacts, "orca-debug.txt"), encoding="utf-8",
              errors="replace") as log:
        for line in log:
            if "bad content sent to speak" in line or "Traceback" in line:
                failures.append("Orca's log: " + line.strip())
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
