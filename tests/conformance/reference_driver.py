"""The conformance walks on the reference backend, in-process: conformance_reference
(ReferenceSession.cpp) plays the steps so far and tells what follows. Each look starts it afresh
with every step since the start, as the walk is the same every time; in the Windows build it
runs under Wine, in the browser build under Node, through the command that CTest gives."""

import json
import shlex
import subprocess

from scenario import Failure


class ReferenceDriver:
    def __init__(self, command):
        self.command = shlex.split(command)
        self.steps = []
        self.notes = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass

    def _tell(self, what):
        done = subprocess.run(self.command + self.steps + [what], capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=60)
        if done.returncode != 0:
            raise Failure(f"conformance_reference ended with code {done.returncode}: "
                          + done.stderr.decode(errors="replace")[-600:])
        lines = done.stdout.decode(errors="replace").splitlines()
        return json.loads(lines[-1])

    def wait_for_main_window(self):
        pass

    def type_text(self, text):
        self.steps.append("type:" + text)

    def key(self, chord):
        self.steps.append("key:" + chord)

    def paste(self, text):
        raise Failure("the reference backend has no clipboard")

    def boxes(self):
        return self._tell("boxes")

    def copy_box(self):
        return self._tell("copy")

    def focus(self):
        return self._tell("focus")

    def menu(self):
        return None

    def exit_code(self):
        return self._tell("exit")

    def ended_servers(self):
        return []

    def screenshot(self, path):
        pass

    def details(self):
        return ["steps: " + " ".join(shlex.quote(step) for step in self.steps)]
