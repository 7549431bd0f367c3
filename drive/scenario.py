"""The frame of an end-to-end test script: its command line, the tools it needs, and one
scenario run in a session with a screenshot and what is known on failure. The scripts in
tests/e2e share it; Python's standard library only.
"""

import os
import sys
import traceback

from session import SessionError


class Failure(Exception):
    """The program did not do what the scenario expects of it."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def command_line(argv, usage, scenarios=None):
    """(PROGRAM, ARTIFACT_DIR), or (PROGRAM, SCENARIO, ARTIFACT_DIR) when the script has
    scenarios to choose from; None, with the usage printed, for any other command line."""
    count = 2 if scenarios is None else 3
    if len(argv) != count + 1 or (scenarios is not None and argv[2] not in scenarios):
        print(usage, file=sys.stderr)
        return None
    return argv[1:]


def tools_missing(missing):
    """Says which tools are missing, if any, and how to get them; True when some are."""
    if missing:
        print("missing tools: " + ", ".join(missing) + " (scripts/install-deps.sh test)",
              file=sys.stderr)
    return bool(missing)


def run_scenario(name, artifacts, open_session, play, details=lambda session: []):
    """Runs play(session) in the session open_session() opens; the exit code for the script.

    On a failure the screen goes to ARTIFACT_DIR/e2e-NAME-failure.png, the failure and the lines
    of details(session) to standard error, and a traceback too when the script itself broke."""
    with open_session() as session:
        try:
            play(session)
        except Exception as failure:
            shot = os.path.join(artifacts, f"e2e-{name}-failure.png")
            session.screenshot(shot)
            if not isinstance(failure, (Failure, SessionError)):
                traceback.print_exc()
            print(f"FAILED: {failure}\nscreen: {shot}", file=sys.stderr)
            for line in details(session):
                print(line, file=sys.stderr)
            return 1
    print(f"{name}: passed")
    return 0
