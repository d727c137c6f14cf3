# SPDX-License-Identifier: MIT
"""A speech server for Orca that plays no sound and writes each utterance, a line each,
to the file GRIDMERE_SPOKEN names: what a listener would hear, for the Orca test.
Orca loads it by the module name given as its speech server factory."""

import os

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "gridmere-test"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._active = None

    def getInfo(self):
        return ["gridmere-test", "gridmere-test"]

    def getVoiceFamilies(self):
        return []

    def _say(self, text):
        with open(os.environ["GRIDMERE_SPOKEN"], "a", encoding="utf-8") as spoken:
            spoken.write(" ".join(str(text).split()) + "\n")

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            self._say(text)

    def speakCharacter(self, character, acss=None):
        self._say(character)

    def speakKeyEvent(self, event, acss=None):
        pass

    def stop(self):
        pass

    def shutdown(self):
        pass
