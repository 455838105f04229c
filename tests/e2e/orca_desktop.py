"""A screen reader's desktop for the end-to-end tests: PulseAudio with a null sink, a private
speech-dispatcher on a socket of its own, openbox as window manager and Orca itself, in French,
each started here in a private home and stopped by its process id.

What Orca says is what its debug file records as "SPEECH OUTPUT" lines. Orca writes that file with
Python's default block buffering; it is started here through a two-line shim that opens the same
file line-buffered, so that every line can be read as soon as Orca has spoken it. Orca itself runs
unchanged (/usr/bin/orca, Debian's package).

Meant inside a private X server and session bus with the accessibility bus up:
  script/xvfb-exec dbus-run-session -- script/atspi-exec /usr/bin/python3 <test>
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from serolis_e2e import Failure, check, wait_for

ORCA = "/usr/bin/orca"
START_TIMEOUT = 60.0
STOP_TIMEOUT = 15.0

# /usr/bin/orca with its debug file opened line-buffered; everything else as Orca does it.
ORCA_SHIM = """
import builtins, runpy, sys
log, real_open = sys.argv[1], builtins.open
builtins.open = lambda f, mode="r", buffering=-1, *a, **k: real_open(f, mode, 1 if f == log else buffering, *a, **k)
sys.argv = ["orca", "--debug-file", log]
runpy.run_path(%r, run_name="__main__")
""" % ORCA

# "12:00:00.000000 - SPEECH OUTPUT: 'text'{voice}" or "... 'text' {voice}" (key echo).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{.*\}\s*$")


def _end_with_parent():
    """Run in the child before it starts: should the test itself be killed, the child gets SIGTERM
    (PR_SET_PDEATHSIG) instead of living on."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM, 0, 0, 0)


def _window_manager_running(env):
    """The window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK)."""
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout
    return b"window id" in out


class OrcaDesktop:
    """The sound server, the speech server, the window manager and Orca, started in that order."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="serolis-orca-")
        self.home = os.path.join(self.dir, "home")
        self.runtime = os.path.join(self.dir, "runtime")
        for d in (self.home, self.runtime):
            os.mkdir(d)
        os.chmod(self.runtime, 0o700)
        self.pulse_socket = os.path.join(self.dir, "pulse")
        self.speech_socket = os.path.join(self.dir, "speechd")
        self.log = os.path.join(self.dir, "orca.log")
        self.processes = []  # (name, Popen), in the order started
        # Orca refuses to start while another Orca of the same user runs anywhere on the machine
        # (it asks pgrep): this one has a desktop of its own (X server, session and accessibility
        # buses), so its pgrep finds none, and test runs side by side do not stop each other.
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        with open(os.path.join(self.bin, "pgrep"), "w") as f:
            f.write("#!/bin/sh\n# No other Orca on this test's own desktop.\nexit 1\n")
        os.chmod(os.path.join(self.bin, "pgrep"), 0o755)
        self.env = self.environment()

    def environment(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, LANG="fr_FR.UTF-8",
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   PULSE_SERVER="unix:" + self.pulse_socket,
                   SPEECHD_ADDRESS="unix_socket:" + self.speech_socket,
                   PATH=self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"))
        return env

    def _start(self, name, args):
        out = open(os.path.join(self.dir, name + ".out"), "wb")
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                   cwd=self.home, preexec_fn=_end_with_parent)
        out.close()
        self.processes.append((name, process))
        return process

    def _running(self, name, process):
        if process.poll() is not None:
            raise Failure(f"{name} ended with status {process.returncode}:\n" + self.output(name))
        return True

    def output(self, name):
        try:
            with open(os.path.join(self.dir, name + ".out"), "rb") as f:
                return f.read().decode(errors="replace")[-4000:]
        except OSError:
            return ""

    def start(self):
        # Without a sound server speech-dispatcher blocks Orca after a few utterances.
        pulse = self._start("pulseaudio", [
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-n",
            "--load=module-null-sink sink_name=silence",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + self.pulse_socket])
        wait_for(lambda: self._running("pulseaudio", pulse) and os.path.exists(self.pulse_socket),
                 START_TIMEOUT, "PulseAudio's socket")
        speech = self._start("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
            "--socket-path", self.speech_socket, "--pid-file", os.path.join(self.dir, "speechd.pid"),
            "--log-dir", self.dir])
        wait_for(lambda: self._running("speech-dispatcher", speech) and os.path.exists(self.speech_socket),
                 START_TIMEOUT, "speech-dispatcher's socket")
        # Without a window manager the focus does not come back to the window when a box closes.
        openbox = self._start("openbox", ["openbox", "--sm-disable"])
        wait_for(lambda: self._running("openbox", openbox) and _window_manager_running(self.env), START_TIMEOUT,
                 "openbox to manage the screen")
        orca = self._start("orca", ["/usr/bin/python3", "-c", ORCA_SHIM, self.log])
        # Orca says so once it listens.
        self.wait_said(lambda s: "Lecteur d’écran activé" in s, 0, START_TIMEOUT, "Orca to start",
                       running=lambda: self._running("orca", orca))
        for name, process in self.processes:
            self._running(name, process)

    def stop(self):
        """Ends Orca first (cleanly: it flushes and says goodbye), then the rest, newest first."""
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(STOP_TIMEOUT)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def close(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- what Orca says --

    def said(self, since=0):
        """Everything Orca has said so far (from the utterance numbered `since` on), in order."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
        except FileNotFoundError:
            return []
        spoken = []
        # The last line may still be being written.
        for line in lines[:-1]:
            m = SPOKEN.search(line)
            if m:
                spoken.append(m.group(1).strip())
        return spoken[since:]

    def mark(self):
        """The number of the next utterance: what Orca says from now on starts there."""
        return len(self.said())

    def wait_said(self, condition, since, timeout, what, running=None):
        """Waits until one utterance from `since` on satisfies `condition`; returns it."""
        def found():
            if running:
                running()
            return next((s for s in self.said(since) if condition(s)), None)
        try:
            return wait_for(found, timeout, what)
        except Failure as failure:
            raise Failure(f"{failure}; Orca said: {self.said(since)}") from None


def contains(*parts):
    """An utterance condition: every part in it."""
    return lambda s: all(p in s for p in parts)


def check_said(condition, utterances, what):
    check(any(condition(s) for s in utterances), f"{what}; Orca said: {utterances}")
