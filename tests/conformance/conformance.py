#!/usr/bin/env python3
"""Plays one scenario of scenarios.py on every driver of one platform, and says per driver what
it saw.

usage: conformance.py PLATFORM SCENARIO ARTIFACT_DIR ARGUMENTS...
  reference REFERENCE_PROGRAM          the reference backend in-process (conformance_reference)
  linux PROGRAM                        the Qt program on X11 (openbox) and on Wayland (sway)
  windows PROGRAM PROBE PREFIX         Knobelwix.exe under Wine, its windows read by the probe
  web SITE                             the page in headless Chromium and Firefox ESR
  list                                 prints the scenarios' names (for the build)
  wine-prefix PREFIX [BUILD_PREFIX]    makes the Wine prefix that the walks under Wine copy, as
                                       a copy of BUILD_PREFIX where that is made

Exit code 0 when every driver saw what the scenario expects, 1 when one did not or its desktop
failed, SKIP_CODE when the scenario is marked for the platform (its reason on the output).
"""

import os
import sys
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "drive"))

from scenario import Failure  # noqa: E402
from scenarios import PLATFORMS, SCENARIOS, box_copy  # noqa: E402
from session import HarnessError, SessionError  # noqa: E402

SKIP_CODE = 77
WAIT = 10.0  # for a box, the focus, a menu or the end of the program
SETTLE = 0.8  # after a key that must do nothing: time for what it should not do


def poll(observe, matches, timeout, what):
    """The first observation that matches within timeout; Failure with the last one seen."""
    deadline = time.monotonic() + timeout
    while True:
        seen = observe()
        if matches(seen):
            return seen
        if time.monotonic() > deadline:
            raise Failure(f"{what}: after {timeout:g} s it saw {seen!r}")
        time.sleep(0.05)


def describe(step):
    kind, *arguments = step
    return kind + (" " + ", ".join(repr(a) for a in arguments) if arguments else "")


def play(driver, steps):
    """Plays the steps on a driver whose program shows its main window with the focus."""
    for number, step in enumerate(steps, 1):
        kind, *arguments = step
        where = f"step {number} ({describe(step)})"
        if kind == "type":
            driver.type_text(arguments[0])
        elif kind == "key":
            driver.key(arguments[0])
        elif kind == "paste":
            driver.paste(arguments[0])
        elif kind == "box":
            caption, icon, text = arguments
            want = {"caption": caption, "icon": icon, "text": text}
            poll(driver.boxes, lambda boxes: boxes == [want], WAIT, where)
        elif kind == "still":
            time.sleep(SETTLE)
            _, caption, icon, text = arguments
            boxes = driver.boxes()
            if boxes != [{"caption": caption, "icon": icon, "text": text}]:
                raise Failure(f"{where}: the boxes open are {boxes!r}")
            code = driver.exit_code()
            if code is not None:
                raise Failure(f"{where}: the program ended with code {code}")
        elif kind == "copy":
            want = box_copy(*arguments)
            copy = driver.copy_box()
            if copy != want:
                raise Failure(f"{where}: Ctrl+C copied {copy!r}")
        elif kind == "no-box":
            time.sleep(SETTLE)
            boxes = driver.boxes()
            if boxes:
                raise Failure(f"{where}: a box opened: {boxes!r}")
            code = driver.exit_code()
            if code is not None:
                raise Failure(f"{where}: the program ended with code {code}")
        elif kind == "focus":
            control, field, selected = arguments

            def matches(seen, control=control, field=field, selected=selected):
                if seen["control"] != control or seen["field"] != field:
                    return False
                if selected is None:
                    return True
                whole = seen["selection"] == [0, len(field)] and len(field) > 0
                none = seen["selection"] is not None and seen["selection"][0] == \
                    seen["selection"][1]
                return whole if selected else none

            poll(driver.focus, matches, WAIT, where)
        elif kind == "menu":
            wanted = arguments[0]
            poll(driver.menu, lambda items: items is not None and all(
                item in items for item in wanted), WAIT, where)
        elif kind == "exit":
            poll(driver.exit_code, lambda code: code is not None, WAIT, where)
            code = driver.exit_code()
            if code != arguments[0]:
                raise Failure(f"{where}: the program ended with code {code}")
        else:
            raise ValueError(f"unknown step {step!r}")


class Outcome:
    def __init__(self, driver_name):
        self.driver_name = driver_name
        self.lines = []
        self.passed = False
        self.harness = False


def run_driver(name, open_driver, scenario, artifacts, scenario_name, outcome):
    """Opens the driver's desktop and program, plays the scenario, and notes what it saw."""
    driver = None
    try:
        driver = open_driver(scenario)
        driver.__enter__()
    except HarnessError as failure:
        outcome.harness = True
        outcome.lines.append(f"HARNESS FAILED: the desktop did not start: {failure}")
        return
    except Exception as failure:  # noqa: BLE001 - any way the start fails is reported
        outcome.lines.append(f"FAILED at the start: {failure}")
        if not isinstance(failure, (Failure, SessionError)):
            outcome.lines.append(traceback.format_exc())
        driver = None
        return
    try:
        driver.wait_for_main_window()
        play(driver, scenario["steps"])
        outcome.passed = True
        outcome.lines.append("passed")
    except Exception as failure:  # noqa: BLE001
        ended = driver.ended_servers()
        shot = os.path.join(artifacts, f"conformance-{scenario_name}-{name}-failure.png")
        if not ended:
            driver.screenshot(shot)
        if ended:
            outcome.harness = True
            outcome.lines.append(f"HARNESS FAILED: {', '.join(ended)} ended during the walk; "
                                 f"what it met then: {failure}")
        else:
            outcome.lines.append(f"FAILED: {failure}")
            outcome.lines.append(f"screen: {shot}")
        if not isinstance(failure, (Failure, SessionError)):
            outcome.lines.append(traceback.format_exc())
        outcome.lines.extend(driver.details())
    finally:
        if driver is not None:
            driver.__exit__(None, None, None)
            outcome.lines.extend(driver.notes)


def drivers_of(platform, arguments):
    """(name, open_driver(scenario)) for each driver of the platform."""
    if platform == "reference":
        from reference_driver import ReferenceDriver
        return [("reference", lambda scenario: ReferenceDriver(arguments[0]))]
    if platform == "linux":
        from qt_drivers import WaylandDriver, X11Driver
        return [("x11", lambda scenario: X11Driver(arguments[0], scenario)),
                ("wayland", lambda scenario: WaylandDriver(arguments[0], scenario))]
    if platform == "windows":
        from wine_driver import WineDriver
        return [("wine", lambda scenario: WineDriver(*arguments[:3], scenario))]
    if platform == "web":
        from page_driver import PageDriver
        return [(browser, lambda scenario, browser=browser: PageDriver(arguments[0], browser))
                for browser in ("chromium", "firefox")]
    raise ValueError(platform)


ARGUMENT_COUNTS = {"reference": 1, "linux": 1, "windows": 3, "web": 1}


def main(argv):
    if argv[1:] == ["list"]:
        print(";".join(SCENARIOS))
        return 0
    if len(argv) in (3, 4) and argv[1] == "wine-prefix":
        sys.path.insert(0, os.path.join(HERE, "..", "e2e", "wine"))
        from wine_session import make_prefix
        make_prefix(os.path.abspath(argv[2]), *argv[3:])
        return 0
    if (len(argv) < 4 or argv[1] not in PLATFORMS or argv[2] not in SCENARIOS
            or len(argv) != 4 + ARGUMENT_COUNTS[argv[1]]):
        print(__doc__, file=sys.stderr)
        return 2
    platform, name, artifacts = argv[1:4]
    scenario = SCENARIOS[name]
    print(f"{name}: {scenario['about']}")
    reason = scenario.get("marks", {}).get(platform)
    if reason:
        print(f"SKIPPED on {platform}: {reason}")
        return SKIP_CODE
    os.makedirs(artifacts, exist_ok=True)
    outcomes, threads = [], []
    # Each driver has a desktop of its own, so they walk at the same time.
    for driver_name, open_driver in drivers_of(platform, argv[4:]):
        outcome = Outcome(driver_name)
        outcomes.append(outcome)
        thread = threading.Thread(target=run_driver, args=(driver_name, open_driver, scenario,
                                                           artifacts, name, outcome))
        threads.append(thread)
        thread.start()
    for thread in threads:
        thread.join()
    for outcome in outcomes:
        for number, line in enumerate(outcome.lines):
            print(f"{outcome.driver_name}: {line}" if number == 0 else f"  {line}")
    return 0 if all(outcome.passed for outcome in outcomes) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
