"""The frame of an end-to-end test script: its command line, the tools it needs, and one
scenario run in a session with a screenshot and what is known on failure. The scripts in
tests/e2e, tests/e2e/wine and tests/web share it; Python's standard library only.
"""

import os
import sys
import traceback

from session import HarnessError, SessionError


class Failure(Exception):
    """The program did not do what the scenario expects of it."""


class Skipped(Exception):
    """The scenario cannot be played in this session (a browser that lacks what it needs):
    nothing was judged, and the test says so and why."""


# The exit code of a skipped scenario, which CTest shows as skipped (SKIP_RETURN_CODE).
SKIPPED = 77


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
    of details(session) to standard error, and a traceback too when the script itself broke.
    When the desktop did not start, or one of its servers ended during the run, the failure is
    the harness's and says so ("HARNESS FAILED"); it is never tried again. A scenario that
    the session cannot play (Skipped) says why and gives SKIPPED."""
    try:
        session = open_session().__enter__()
    except HarnessError as failure:
        print(f"HARNESS FAILED: the desktop for {name} did not start, the program was not run: "
              f"{failure}", file=sys.stderr)
        return 1
    except Skipped as reason:
        print(f"{name}: skipped: {reason}")
        return SKIPPED
    try:
        play(session)
        # A server that ends once the scenario is done is no finding about the program.
        for server in session.ended_servers():
            print(f"note: the scenario passed; then the harness's {server} ended",
                  file=sys.stderr)
    except Skipped as reason:
        print(f"{name}: skipped: {reason}")
        return SKIPPED
    except Exception as failure:
        shot = os.path.join(artifacts, f"e2e-{name}-failure.png")
        ended = session.ended_servers()
        if not ended:
            session.screenshot(shot)
        if not isinstance(failure, (Failure, SessionError)):
            traceback.print_exc()
        if ended:
            print(f"HARNESS FAILED: {', '.join(ended)} ended during {name}; what the scenario "
                  f"met then: {failure}", file=sys.stderr)
        else:
            print(f"FAILED: {failure}\nscreen: {shot}", file=sys.stderr)
        for line in details(session):
            print(line, file=sys.stderr)
        return 1
    finally:
        session.__exit__(None, None, None)
    print(f"{name}: passed")
    return 0
