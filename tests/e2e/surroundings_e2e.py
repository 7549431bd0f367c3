#!/usr/bin/env python3
"""The built Knobelwix takes nothing from its command line or its surroundings.

usage: surroundings_e2e.py PROGRAM SCENARIO ARTIFACT_DIR

Scenarios:
  arguments   Qt's own command-line options (-qwindowtitle, -geometry, -reverse, -style,
              -stylesheet, -platform ...) change nothing: each start shows the same caption, at the
              same place, with the same pixels as a start without arguments, opens no listening
              socket, starts no other process and ends with code 0 on Alt+F4.
  no-bus      a start without a session bus and without a runtime folder, with a fresh home and
              temporary folder: the window shows, nothing is written to either folder, no other
              process is started (dbus-launch, dbus-daemon) and none is left behind.
  hanging-bus DBUS_SESSION_BUS_ADDRESS names a socket that takes connections and never answers:
              the window shows all the same, well within the time a hang would take, the
              program keeps no connection to that bus (accessibility is off) and ends with code 0
              on Alt+F4.
  no-display  starts where no window system can be reached: exit code 1, one German line on
              standard error that names DISPLAY and WAYLAND_DISPLAY, no abort; with a
              QT_QPA_PLATFORM that names no platform, one German line that names it instead.
  few-colours a display of 8 bits a pixel, on which Qt cannot paint: exit code 1 and one German
              line on standard error that names the display and its depth, no crash; on one of
              16 bits the window shows and Alt+F4 ends the program with code 0.
  quiet       a runtime folder that others may read (mode 0755), and one that belongs to another
              user, about which Qt warns in English: the window shows, Alt+F4 ends the program
              with code 0, and nothing at all reaches standard error or standard output.
  display-ends
              the X server of a running program ends: exit code 1 and one German line on
              standard error that names the display, none of Qt's English.
  title       the executable copied to a name in UTF-8 gives boxes and the taskbar entry the
              title of its characters: W\u00fcrfel gives "W\u00fcrfel", \u00dcBER\u00d6L.EXE
              "\u00dcber\u00f6l", \u4e2d\u6587ABC "??abc"; to a name that is not UTF-8 (K,
              0xFF 0xFE, NOB), the title of its bytes read as Windows-1252, "K\u00ff\u00fenob";
              copied to .HIDDEN, the title is empty and so is the boxes' caption.

On failure the screen goes to ARTIFACT_DIR/e2e-SCENARIO-failure.png.
"""

import os
import pwd
import socket
import subprocess
import sys
import tempfile
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drive"))

from driver import MAIN_TITLE, MAIN_WINDOW, expect_clean_exit  # noqa: E402
from scenario import Failure, check, command_line, run_scenario, tools_missing  # noqa: E402
from session import copy_program  # noqa: E402
from xsession import SessionError, XSession, missing_tools  # noqa: E402

# The caret blinks; beyond it the window must look the same pixel for pixel.
CARET_PIXELS = 64
MARKER = "KNOBELWIX_E2E_RUN"
TCP_LISTEN = "0A"


# --- what a process leaves in the system ---------------------------------------------------------

def marked_processes(marker):
    """Pids of all processes whose environment carries the marker, wherever they hang now."""
    found = []
    needle = f"{MARKER}={marker}".encode() + b"\0"
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if needle in environ.read() + b"\0":
                    found.append(int(entry))
        except OSError:
            pass
    return found


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def listening_sockets(pid):
    """"address:port" of every TCP socket of the process that listens for connections."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    listening = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                if fields[3] == TCP_LISTEN and fields[9] in inodes:
                    address, port = fields[1].split(":")
                    listening.append(f"{address}:{int(port, 16)}")
    return listening


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, dirs, files in os.walk(folder) for name in dirs + files)


# --- windows -----------------------------------------------------------------------------------

def window_name(session, window):
    return subprocess.run(["xdotool", "getwindowname", str(window)], env=session.env,
                          capture_output=True, timeout=10).stdout.decode(errors="replace").rstrip("\n")


def icon_name_of(session, window):
    """The window's name for a taskbar (_NET_WM_ICON_NAME, UTF-8) as text; empty when the window
    has none."""
    out = subprocess.run(["xprop", "-id", str(window), "-notype", "-len", "4096", "-f",
                          "_NET_WM_ICON_NAME", "8u", "=$0", "_NET_WM_ICON_NAME"],
                         env=dict(session.env, LC_ALL="C.UTF-8"), capture_output=True,
                         timeout=10).stdout.decode(errors="replace").strip()
    value = out[len("_NET_WM_ICON_NAME="):]
    if not value.startswith('"'):
        return ""  # "<field not available>", "not found."
    return value[1:-1]


def window_place(session, window):
    """(x, y, width, height) of the window on the screen."""
    out = session.run(["xdotool", "getwindowgeometry", str(window)])
    position = out.split("Position:")[1].split()[0]
    size = out.split("Geometry:")[1].split()[0]
    x, y = (int(v) for v in position.split(","))
    width, height = (int(v) for v in size.split("x"))
    return x, y, width, height


def differing_pixels(first, second):
    if len(first) != len(second):
        return max(len(first), len(second)) // 3
    return sum(1 for i in range(0, len(first), 3) if first[i:i + 3] != second[i:i + 3])


def other_visible_window(session, process, main, timeout=20.0):
    """The first visible window of the process that is not its main window."""
    deadline = time.monotonic() + timeout
    while True:
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                              env=session.env, capture_output=True, timeout=10)
        others = [int(word) for word in done.stdout.split() if int(word) != main]
        if others:
            return others[0]
        if process.poll() is not None:
            raise Failure(f"the program ended with code {process.returncode} before its box showed")
        if time.monotonic() > deadline:
            raise Failure(f"no box within {timeout:g} s")
        time.sleep(0.05)


def quit_with_alt_f4(session, process, what):
    session.key("alt+F4")
    expect_clean_exit(process, "Alt+F4", what)


def focus_on(session, window, what):
    session.wait_until(lambda: session.focused_window() == window, 10,
                       f"{what}: the main window to take the focus")


# --- scenarios ---------------------------------------------------------------------------------

class Start:
    """One start of the program with a marker in its environment."""

    def __init__(self, session, argv, env=None, name="knobelwix"):
        self.marker = uuid.uuid4().hex
        env = dict(session.env if env is None else env)
        env[MARKER] = self.marker
        self.session = session
        self.process = session.start(argv, name=name, env=env)

    def extra_processes(self):
        return [f"{pid} {command_of(pid)}" for pid in marked_processes(self.marker)
                if pid != self.process.pid]


def arguments(session, program, work):
    stylesheet = os.path.join(work, "look.qss")
    with open(stylesheet, "w") as sheet:
        sheet.write("* { background: #ff00ff; color: #00ff00; font-size: 30px; }\n")
    table = [
        ["-qwindowtitle", "X"],
        ["-geometry", "10x10+0+0"],
        ["-qwindowgeometry", "400x300+5+5"],
        ["-reverse"],
        ["-style", "windows"],
        ["-stylesheet", stylesheet],
        ["-platform", "offscreen"],
        ["-platform", "vnc"],
        ["-title", "X", "-name", "other", "-display", ":9999"],
    ]

    def start(argv, what, timeout):
        run = Start(session, [program] + argv)
        main = session.wait_for_window(".", run.process, timeout=timeout)
        focus_on(session, main, what)
        return run, main

    plain, main = start([], "a start without arguments", 30)
    expected_place = window_place(session, main)
    expected_pixels = session.settled_pixels(main)
    check(window_name(session, main) == MAIN_TITLE, "a start without arguments: wrong caption")
    quit_with_alt_f4(session, plain.process, "a start without arguments")

    for argv in table:
        what = "Knobelwix " + " ".join(argv)
        try:
            run, main = start(argv, what, 10)
        except SessionError as error:
            raise Failure(f"{what}: {error}") from None
        name = window_name(session, main)
        check(name == MAIN_TITLE, f"{what}: the caption is {name!r}")
        place = window_place(session, main)
        check(place == expected_place, f"{what}: the window stands at {place}, not {expected_place}")
        differing = differing_pixels(session.settled_pixels(main), expected_pixels)
        check(differing <= CARET_PIXELS,
              f"{what}: {differing} pixels differ from a start without arguments")
        sockets = listening_sockets(run.process.pid)
        check(not sockets, f"{what}: the program listens on {sockets}")
        extra = run.extra_processes()
        check(not extra, f"{what}: other processes run: {extra}")
        quit_with_alt_f4(session, run.process, what)
        print(f"{what}: unchanged")


def no_bus(session, program, work):
    home = os.path.join(work, "home")
    temporary = os.path.join(work, "tmp")
    os.mkdir(home)
    os.mkdir(temporary)
    env = {key: value for key, value in session.env.items()
           if key not in ("XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")}
    env.update(HOME=home, TMPDIR=temporary)
    # Qt's fallback runtime folder goes to TMPDIR; /tmp itself is only watched for that name.
    runtime_in_tmp = f"/tmp/runtime-{pwd.getpwuid(os.geteuid()).pw_name}"
    had_runtime = os.path.exists(runtime_in_tmp)

    started = time.monotonic()
    run = Start(session, [program], env=env)
    main = session.wait_for_window(MAIN_WINDOW, run.process)
    shown = time.monotonic() - started
    focus_on(session, main, "a start without a session bus")
    print(f"without a session bus the window showed after {shown * 1000:.0f} ms "
          "(xdotool looks twice a second)")
    extra = run.extra_processes()
    check(not extra, f"other processes run beside the program: {extra}")
    quit_with_alt_f4(session, run.process, "a start without a session bus")
    time.sleep(0.3)
    left = run.extra_processes()
    check(not left, f"processes outlive the program: {left}")
    check(files_under(home) == [], f"files written under HOME: {files_under(home)}")
    check(files_under(temporary) == [], f"files written under TMPDIR: {files_under(temporary)}")
    check(had_runtime or not os.path.exists(runtime_in_tmp), f"{runtime_in_tmp} was made")


def connections_kept(listener):
    """How many of the connections made to the listening socket are still open: each is taken,
    read to its end if its peer has hung up."""
    kept = 0
    listener.setblocking(False)
    while True:
        try:
            connection, _ = listener.accept()
        except BlockingIOError:
            return kept
        connection.setblocking(False)
        with connection:
            try:
                while connection.recv(4096):
                    pass
            except BlockingIOError:
                kept += 1


def hanging_bus(session, program, work):
    # A socket that listens and never takes a connection: the kernel still completes each
    # connect, so a client that sends its greeting waits for an answer that never comes.
    path = os.path.join(work, "bus")
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as listener:
        listener.bind(path)
        listener.listen(16)
        env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=f"unix:path={path}")
        started = time.monotonic()
        run = Start(session, [program], env=env)
        try:
            main = session.wait_for_window(MAIN_WINDOW, run.process, timeout=10)
        except SessionError as error:
            raise Failure(f"with a session bus that never answers: {error}") from None
        shown = time.monotonic() - started
        focus_on(session, main, "a start with a session bus that never answers")
        print(f"with a session bus that never answers the window showed after "
              f"{shown * 1000:.0f} ms (xdotool looks twice a second)")
        kept = connections_kept(listener)
        check(kept == 0, f"the program keeps {kept} connection(s) to the bus that never answers")
        quit_with_alt_f4(session, run.process, "a start with a session bus that never answers")


def no_display(session, program, work):
    unused = next(n for n in range(4242, 4342) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    bare = {key: value for key, value in session.env.items()
            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
    cases = [
        ("nothing set", {}),
        (f"DISPLAY=:{unused} without a server", {"DISPLAY": f":{unused}"}),
        ("Wayland asked for without a compositor",
         {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "knobelwix-no-compositor"}),
    ]
    for what, extra in cases:
        env = dict(bare, **extra)
        done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=30, cwd=work)
        err = done.stderr.decode(errors="replace")
        check(done.returncode == 1,
              f"{what}: exit code {done.returncode} instead of 1; standard error:\n{err}")
        lines = err.splitlines()
        check(len(lines) == 1, f"{what}: {len(lines)} lines on standard error:\n{err}")
        check("Anzeige" in err and "DISPLAY" in err and "WAYLAND_DISPLAY" in err,
              f"{what}: the line does not say in German what was tried: {err!r}")
        check(not os.path.exists(os.path.join(work, "core")), f"{what}: a core dump")
        print(f"{what}: {err.strip()}")
    unknown_platform(program, bare, work)


def unknown_platform(program, bare, work):
    env = dict(bare, DISPLAY=os.environ.get("DISPLAY", ":0"), QT_QPA_PLATFORM="knobelwix-none")
    done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=30, cwd=work)
    err = done.stderr.decode(errors="replace")
    what = "QT_QPA_PLATFORM=knobelwix-none"
    check(done.returncode == 1, f"{what}: exit code {done.returncode}; standard error:\n{err}")
    check(len(err.splitlines()) == 1, f"{what}: not one line on standard error:\n{err}")
    check("QT_QPA_PLATFORM=knobelwix-none" in err and "Plattform" in err and "xcb" in err,
          f"{what}: the line does not say in German that there is no such platform: {err!r}")
    check("Anzeige" not in err, f"{what}: reported as a missing display: {err!r}")
    print(f"{what}: {err.strip()}")


def display_ends(session, program, work):
    # A server of the scenario's own, which it ends; the session's stays for the harness.
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-noreset", "-nolisten", "tcp"],
                              pass_fds=(writer,), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    try:
        with os.fdopen(reader, "rb") as numbers:
            display = ":" + numbers.readline().decode().strip()
        check(display != ":", "the scenario's own Xvfb did not start")
        env = dict(session.env, DISPLAY=display)
        run = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=work)
        try:
            session.wait_until(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", MAIN_WINDOW], env=env,
                capture_output=True, timeout=10).returncode == 0 or run.poll() is not None, 30,
                "the window to show on the scenario's own display")
            check(run.poll() is None, f"the program ended with code {run.returncode} at start")
            server.terminate()
            server.wait(timeout=10)
            try:
                out, err = run.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                raise Failure("the program still runs 10 s after its display ended") from None
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
    err = err.decode(errors="replace")
    check(run.returncode == 1, f"exit code {run.returncode} after the display ended; standard "
                               f"error:\n{err}")
    check(len(err.splitlines()) == 1, f"not one line on standard error:\n{err}")
    check("Anzeige" in err and display in err and "X11" not in err,
          f"the line does not say in German that the display ended: {err!r}")
    print(f"the display ended: {err.strip()}")


def own_display(depth):
    """An Xvfb of the scenario's own with a screen of that depth: (process, display name)."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-noreset", "-nolisten", "tcp",
                               "-screen", "0", f"1024x768x{depth}"],
                              pass_fds=(writer,), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    with os.fdopen(reader, "rb") as numbers:
        display = ":" + numbers.readline().decode().strip()
    check(display != ":", "the scenario's own Xvfb did not start")
    return server, display


def few_colours(session, program, work):
    server, display = own_display(8)
    try:
        env = dict(session.env, DISPLAY=display)
        try:
            done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=20, cwd=work)
        except subprocess.TimeoutExpired:
            raise Failure("on an 8-bit display the program still runs after 20 s") from None
    finally:
        server.kill()
        server.wait()
    err = done.stderr.decode(errors="replace")
    check(done.returncode == 1, f"on an 8-bit display: exit code {done.returncode} instead of "
                                f"1; standard error:\n{err}")
    check(len(err.splitlines()) == 1, f"on an 8-bit display: not one line on standard error:\n"
                                      f"{err}")
    check("Anzeige" in err and display in err and "8 Bit" in err,
          f"the line does not say in German which display has too few colours: {err!r}")
    check(not os.path.exists(os.path.join(work, "core")), "on an 8-bit display: a core dump")
    print(f"an 8-bit display: {err.strip()}")

    # 16 bits are enough: the program runs there as anywhere.
    server, display = own_display(16)
    try:
        env = dict(session.env, DISPLAY=display)
        run = Start(session, [program], env=env)
        session.wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", MAIN_WINDOW], env=env,
            capture_output=True, timeout=10).returncode == 0 or run.process.poll() is not None,
            30, "the window to show on a 16-bit display")
        check(run.process.poll() is None,
              f"on a 16-bit display the program ended with code {run.process.returncode}:"
              + session.output_of(run.process))
        subprocess.run(["xdotool", "key", "alt+F4"], env=env, capture_output=True, timeout=10)
        expect_clean_exit(run.process, "Alt+F4", "on a 16-bit display")
    finally:
        server.kill()
        server.wait()
    print("a 16-bit display: the window showed")


def quiet(session, program, work):
    others = pwd.getpwnam("nobody")
    cases = [("a runtime folder of mode 0755", 0o755, None)]
    if os.geteuid() == 0:
        cases.append(("a runtime folder of another user's", 0o700, others))
    for what, mode, owner in cases:
        runtime = os.path.join(work, what.replace(" ", "-").replace("'", ""))
        os.mkdir(runtime)
        os.chmod(runtime, mode)
        if owner:
            os.chown(runtime, owner.pw_uid, owner.pw_gid)
        env = dict(session.env, XDG_RUNTIME_DIR=runtime)
        run = Start(session, [program], env=env)
        main = session.wait_for_window(MAIN_WINDOW, run.process)
        focus_on(session, main, what)
        session.key("Return")  # the error report for the empty field, and back
        box = other_visible_window(session, run.process, main)
        session.key("Escape")
        session.wait_until(lambda: session.focused_window() == main, 10,
                           f"{what}: the focus to come back after the box {box}")
        quit_with_alt_f4(session, run.process, what)
        output = session.output_of(run.process)
        check(not output.strip(), f"{what}: the program wrote to its output:{output}")
        print(f"{what}: nothing on standard error")


def title(session, program, work):
    cases = [
        ("a name in UTF-8", "Würfel".encode(), "Würfel"),
        ("a name in UTF-8 in capitals", "ÜBERÖL.EXE".encode(), "Überöl"),
        ("a name with letters Windows-1252 lacks", "中文ABC".encode(), "??abc"),
        ("a name that is not UTF-8", b"K\xff\xfeNOB", "K\u00ff\u00fenob"),
        ("a name that begins with a full stop", b".HIDDEN", ""),
    ]
    for what, name, expected in cases:
        folder = os.path.join(work, what.replace(" ", "-")).encode()
        os.mkdir(folder)
        copy = os.path.join(folder, name)
        copy_program(program.encode(), copy)
        run = Start(session, [copy])
        main = session.wait_for_window(MAIN_WINDOW, run.process)
        focus_on(session, main, what)
        icon_name = icon_name_of(session, main)
        check(icon_name == expected,
              f"{what}: the taskbar names the window {icon_name!r}, not {expected!r}")
        session.key("Return")  # the empty field does not convert: the error report
        box = other_visible_window(session, run.process, main)
        caption = window_name(session, box)
        check(caption.strip() == expected,
              f"{what}: the box's caption is {caption!r}, not {expected!r}")
        session.key("Escape")
        session.wait_until(lambda: session.focused_window() == main, 10,
                           f"{what}: the focus to come back after the box")
        quit_with_alt_f4(session, run.process, what)
        print(f"{what}: box caption {caption!r}")


SCENARIOS = {"arguments": arguments, "no-bus": no_bus, "hanging-bus": hanging_bus,
             "no-display": no_display, "few-colours": few_colours, "quiet": quiet,
             "display-ends": display_ends, "title": title}


def main(argv):
    given = command_line(argv, __doc__, SCENARIOS)
    if given is None:
        return 2
    program, scenario, artifacts = given
    program = os.path.abspath(program)
    if tools_missing(missing_tools()):
        return 1

    def play(session):
        with tempfile.TemporaryDirectory(prefix="knobelwix-e2e-") as work:
            SCENARIOS[scenario](session, program, work)

    return run_scenario(scenario, artifacts, XSession, play)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
