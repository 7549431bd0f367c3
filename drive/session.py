"""What a private desktop for driving the built program from outside needs whatever the window
system: a folder of its own, programs started there with their output in logs, waiting with a
deadline, and everything it started ended when it closes. XSession (xsession.py) and
WaylandSession (tests/e2e/waylandsession.py) build on it; Python's standard library only.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

POLL_SECONDS = 0.02


class SessionError(Exception):
    """The display, the window manager or a window did not do what was waited for."""


class HarnessError(SessionError):
    """The desktop itself (the display server, the window manager, the compositor) failed to
    start or ended: no finding about the program, which is then not judged."""


def missing(tools):
    """The tools of the list that are not on the PATH."""
    return [tool for tool in tools if shutil.which(tool) is None]


def copy_program(source, target):
    """Copies a program (its mode and times too) to run it from target. A child process writes
    the copy, not this one: a process that another thread forks meanwhile would hold this one's
    open copy until its own exec, and running the copy then fails with ETXTBSY ("Text file
    busy"), as the drivers of a parallel run do."""
    subprocess.run(["cp", "--preserve=mode,timestamps", "--", source, target], check=True)


def end_with_parent():
    # CTest ends a test that overruns its timeout with SIGKILL, which no finally block sees; the
    # kernel then sends SIGTERM to the display, the window manager and the program instead.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


def stop(process, grace=3.0):
    """Ends the process if it still runs: asked first, killed after grace seconds."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def ppm_pixels(ppm):
    """(width, height, RGB bytes) of a binary PPM picture with 8 bits a channel."""
    # "P6", width, height, maximum value, each followed by one white space.
    fields, offset = [], 0
    while len(fields) < 4:
        while ppm[offset:offset + 1].isspace():
            offset += 1
        end = offset
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[offset:end])
        offset = end
    return int(fields[1]), int(fields[2]), ppm[offset + 1:]


class Session:
    """A window system for the lifetime of a with block; everything started is ended on exit.

    A subclass starts its servers in _start() through _serve(), and says in _popen_options()
    how every process of the session is started."""

    def __init__(self, start_timeout, folder_prefix):
        self.start_timeout = start_timeout
        self.env = None
        self._folder_prefix = folder_prefix
        self._dir = None
        self._servers = []
        self._programs = []

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory(prefix=self._folder_prefix)
        try:
            self._start()
        except SessionError as failure:
            self.close()
            raise HarnessError(str(failure)) from failure
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Ends the programs, last started first, then the servers in the same order."""
        for process in reversed(self._programs):
            stop(process)
        for process in reversed(self._servers):
            stop(process)
        self._programs.clear()
        self._servers.clear()
        if self._dir is not None:
            self._dir.cleanup()
            self._dir = None

    def _start(self):
        raise NotImplementedError

    def ended_servers(self):
        """"name (code)" of each of the session's own servers that has ended by now."""
        return [f"{process.server_name} ({process.returncode})" for process in self._servers
                if process.poll() is not None]

    # --- the session's folder -----------------------------------------------------------------

    def scratch_dir(self):
        """A directory of the session's own, removed with it."""
        return self._dir.name

    def _path(self, name):
        return os.path.join(self._dir.name, name)

    def _log(self, name):
        return open(self._path(name + ".log"), "wb")

    def _private_environment(self, runtime, drop_prefixes, drop_names):
        """The caller's environment without the variables named or so begun, with the session's
        own runtime, configuration, cache and data folders: nothing of the caller's desktop
        leaks in."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(drop_prefixes) and key not in drop_names}
        env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self._path("config"),
                   XDG_CACHE_HOME=self._path("cache"), XDG_DATA_HOME=self._path("data"))
        return env

    def _tail(self, name, lines=20):
        try:
            with open(self._path(name + ".log"), "rb") as log:
                text = log.read().decode(errors="replace").splitlines()[-lines:]
        except OSError:
            return ""
        return "".join("\n  " + line for line in text)

    # --- a session bus ------------------------------------------------------------------------

    def start_session_bus(self):
        """Starts a session bus of the session's own (dbus-daemon, which starts the accessibility
        bus when a program asks for it) and puts its address into the session's environment."""
        reader, writer = os.pipe()
        try:
            self._serve(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         f"--print-address={writer}"], "dbus", pass_fds=(writer,))
            os.close(writer)
            writer = None
            address = b""
            deadline = time.monotonic() + self.start_timeout
            while not address.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready = select.select([reader], [], [], max(remaining, 0))[0]
                chunk = os.read(reader, 256) if ready else b""
                if not chunk:
                    raise HarnessError("dbus-daemon gave no address" + self._tail("dbus"))
                address += chunk
        finally:
            os.close(reader)
            if writer is not None:
                os.close(writer)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()
        return self.env["DBUS_SESSION_BUS_ADDRESS"]

    # --- processes ----------------------------------------------------------------------------

    def _popen_options(self):
        """Keyword arguments for every process the session starts, beyond its environment."""
        return {}

    def _popen(self, argv, env=None, child_setup=None, **kwargs):
        """argv started with the session's environment (or env) and nothing on standard input;
        it ends when this script does, however the script ends. child_setup runs in the child
        before the program starts (to put a pipe on the file descriptors it expects)."""

        def prepare_child():
            end_with_parent()
            if child_setup is not None:
                child_setup()

        return subprocess.Popen(argv, env=self.env if env is None else env,
                                stdin=subprocess.DEVNULL, preexec_fn=prepare_child,
                                **self._popen_options(), **kwargs)

    def _serve(self, argv, name, **kwargs):
        """Starts one of the session's own servers, its output to the log name."""
        with self._log(name) as log:
            process = self._popen(argv, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        process.server_name = name
        self._servers.append(process)
        return process

    def _launch(self, argv, name, env=None):
        """Starts a program in the session, its output to a log that output_of() returns."""
        with self._log(name) as log:
            process = self._popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT)
        process.log_name = name
        self._programs.append(process)
        return process

    def output_of(self, process):
        return self._tail(process.log_name, lines=40)

    def _run(self, argv, timeout):
        """The standard output (bytes) of a tool run to its end; SessionError if it fails."""
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, **self._popen_options())
        if done.returncode != 0:
            raise SessionError(f"{' '.join(argv)} failed ({done.returncode}): "
                               + done.stderr.decode(errors="replace").strip())
        return done.stdout

    def wait_until(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise SessionError(f"timed out after {timeout:g} s waiting for {what}")
            time.sleep(POLL_SECONDS)

    # --- what a window shows ------------------------------------------------------------------

    def _grab(self, window):
        """(RGB bytes, number of pixels) of what the window shows now."""
        raise NotImplementedError

    def _settled_pixels(self, window, timeout, what):
        """The window's RGB bytes once it has painted: not one flat colour, same on two grabs."""
        previous = None

        def settled():
            nonlocal previous
            rgb, pixels = self._grab(window)
            painted = rgb != rgb[:3] * pixels
            stable = rgb == previous
            previous = rgb
            return painted and stable

        self.wait_until(settled, timeout, what)
        return previous
