#!/usr/bin/env python3
"""The program on a headless Wayland compositor (weston, its own XDG_RUNTIME_DIR) with Qt's native
Wayland platform, judged by the protocol the program speaks (WAYLAND_DEBUG=1) and by how it ends:

1. the real program creates its window (an xdg toplevel titled "Serolis", with the desktop entry's
   name as application id, its own size as its least, a buffer attached and committed), runs for
   some seconds saying nothing but the protocol, and ends at once on SIGTERM, the session's request
   to end;
2. the driver (the program's start-up, with the menu entries triggered from inside: a headless
   compositor has no seat to type on) loads "T21": the window's title follows, the lamps of the
   profile blink and are painted into frames the compositor takes, the others stay steady. The
   window draws its own title bar, with a close button alone (Qt's own would offer minimise and
   maximise). Asked to be maximised, then fullscreen, it takes what the compositor gives and is
   back at its own size, in the normal state, still showing "T21": nothing is lost, where a window
   that keeps its size while maximised ends the connection on weston, and the program with it. The
   "Quitter" command (Ctrl+Q) then ends it with status 0;
3. the real program ends by itself, without a crash, when the compositor goes away.

tst_wayland.py --program <serolis> --driver <wayland_driver>
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The checks and waits of the end-to-end tests under X11 (nothing of X is used here).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from serolis_e2e import Failure, check, wait_for  # noqa: E402

RUN_SECONDS = 3
START_TIMEOUT = 30.0
END_TIMEOUT = 10.0

# The lamps that blink after "T21" (the others stay lit) and every lamp's blink interval, in s.
T21_BLINKING = {"led_triplo", "led_afp1", "led_hcg", "led_fauxpo", "led_chromo", "led_malfo"}
INTERVAL_S = {"led_triplo": 0.2, "led_afp1": 0.2, "led_afp": 0.2, "led_hcg1": 0.2, "led_hcg": 0.2,
              "led_e31": 0.2, "led_e3": 0.2, "led_fauxpo": 1.5, "led_chromo": 0.5, "led_malfo": 0.5,
              "led_patho": 0.5}

PROTOCOL_LINE = re.compile(r"^\[\s*\d+\.\d+\]\s")


class Compositor:
    """A private headless weston; its socket in a runtime folder of its own."""

    def __init__(self, base):
        self.runtime = tempfile.mkdtemp(prefix="runtime-", dir=base)
        os.chmod(self.runtime, 0o700)
        self.socket = "wayland-serolis"
        self.log = os.path.join(base, "weston.log")
        env = self.environment()
        # Its own session, so that its helper clients go with it.
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280", "--height=1024",
             "--idle-time=0", "--no-config", f"--socket={self.socket}", f"--log={self.log}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        wait_for(lambda: self.process.poll() is not None or os.path.exists(os.path.join(self.runtime, self.socket)),
                 START_TIMEOUT, "weston's socket")
        check(self.process.poll() is None, f"weston ended at start with status {self.process.returncode}:\n"
              + self.weston_log())

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS",
                            "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland",
                   LANG="fr_FR.UTF-8")
        # Under AddressSanitizer: Qt's Wayland platform leaves objects to the end of the process
        # (script/lsan.supp names its libraries); whole stacks reach those names past the frames of
        # libraries built without frame pointers.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        return env

    def weston_log(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return "(no log)"

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(END_TIMEOUT)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


class Client:
    """A program on the compositor, its protocol and messages in a file."""

    def __init__(self, compositor, argv, base, name):
        self.err_path = os.path.join(base, name + ".err")
        self.out_path = os.path.join(base, name + ".out")
        env = compositor.environment()
        env["WAYLAND_DEBUG"] = "1"
        self.workdir = tempfile.mkdtemp(prefix=name + "-", dir=base)
        with open(self.err_path, "wb") as err, open(self.out_path, "wb") as out:
            self.process = subprocess.Popen(argv, cwd=self.workdir, env=env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err)

    def lines(self):
        with open(self.err_path, errors="replace") as f:
            return f.read().splitlines()

    def messages(self):
        """What the program said besides the protocol."""
        return [line for line in self.lines() if line.strip() and not PROTOCOL_LINE.match(line)]

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def running(self):
        check(self.process.poll() is None, f"the program ended with status {self.process.returncode}:\n"
              + "\n".join(self.messages()))
        return True

    def wait(self, timeout=END_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout:g} s") from None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Toplevel:
    """The program's window as its protocol shows it."""

    def __init__(self, lines):
        self.surface = self.toplevel = None
        self.titles, self.app_id, self.min_size, self.max_size = [], None, None, None
        self.geometry = None
        self.requests = []  # the toplevel's requests, by name, in order
        self.acked = self.shown = False
        self.commits = 0
        xdg_surfaces = {}
        for line in lines:
            if m := re.search(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line):
                xdg_surfaces[m[1]] = m[2]
            elif m := re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line):
                if self.toplevel is None:
                    self.surface, self.toplevel = xdg_surfaces.get(m[1]), m[2]
            elif self.toplevel and (m := re.search(rf"-> xdg_toplevel@{self.toplevel}\.(\w+)\((.*)\)", line)):
                request, args = m[1], m[2]
                self.requests.append(request)
                if request == "set_title":
                    self.titles.append(args.strip('"'))
                elif request == "set_app_id":
                    self.app_id = args.strip('"')
                elif request == "set_min_size":
                    self.min_size = args
                elif request == "set_max_size":
                    self.max_size = args
            elif self.toplevel and self.geometry is None and \
                    (m := re.search(r"-> xdg_surface@\d+\.set_window_geometry\(\d+, \d+, (\d+), (\d+)\)", line)):
                self.geometry = f"{m[1]}, {m[2]}"
            elif self.toplevel and re.search(r"-> xdg_surface@\d+\.ack_configure\(", line):
                self.acked = True
            elif self.surface and self.acked and re.search(rf"-> wl_surface@{self.surface}\.attach\(wl_buffer@", line):
                self.shown = True
            elif self.surface and self.shown and re.search(rf"-> wl_surface@{self.surface}\.commit\(\)", line):
                self.commits += 1

    def __repr__(self):
        return (f"toplevel {self.toplevel} titles {self.titles} app id {self.app_id!r} "
                f"min {self.min_size} max {self.max_size} commits {self.commits}")


def window_shown(client):
    client.running()
    window = Toplevel(client.lines())
    return window if window.commits else None


def real_program(compositor, program, base):
    client = Client(compositor, [program], base, "program")
    try:
        window = wait_for(lambda: window_shown(client), START_TIMEOUT, "the window's first frame")
        check(window.titles[:1] == ["Serolis"], f"window titles {window.titles}")
        check(window.app_id == "serolis", f"application id {window.app_id!r}, not the desktop entry's name")
        check(window.min_size and window.min_size == window.geometry,
              f"the window's least size ({window.min_size}) is not its own ({window.geometry})")
        time.sleep(RUN_SECONDS)
        client.running()
        check(not client.messages(), "the program said:\n" + "\n".join(client.messages()))
        client.process.send_signal(signal.SIGTERM)
        status = client.wait()
        check(status in (0, -signal.SIGTERM), f"SIGTERM ended the program with status {status}")
        print(f"PASS the program's window: {window}; ran {RUN_SECONDS} s silent; SIGTERM ended it "
              f"({'status 0' if status == 0 else 'by the signal'})")
    finally:
        client.kill()


def driver_run(compositor, driver, base):
    client = Client(compositor, [driver, str(RUN_SECONDS)], base, "driver")
    try:
        status = client.wait(START_TIMEOUT + RUN_SECONDS)
        messages = client.messages()
        check(status == 0, f"the driver ended with status {status}:\n" + "\n".join(messages))
        check(not messages, "the driver said:\n" + "\n".join(messages))
        window = Toplevel(client.lines())
        check(window.titles == ["Serolis", "T21"], f"window titles {window.titles}, expected Serolis, then T21")
        lamps, exposed, own, kept, title = {}, None, None, {}, None
        for line in client.output().splitlines():
            fields = line.split("\t")
            if fields[0] == "lamp":
                lamps[fields[1]] = (int(fields[2]), int(fields[3]))
            elif fields[0] == "exposed":
                exposed = fields[1] == "1"
            elif fields[0] == "window":
                own = fields[1]
                check(fields[2] == "1", "the window is not frameless: Qt draws its own title bar")
                check(fields[3] == "Fermer", f"the window's title bar has the buttons {fields[3]!r}, not the close button alone")
            elif fields[0] == "kept":
                kept[fields[1]] = fields[2:]
            elif fields[0] == "title":
                title = fields[1]
        check(set(lamps) == set(INTERVAL_S), f"the driver reported the lamps {sorted(lamps)}")
        check(exposed, "the window was not exposed all the time the lamps blinked")
        wrong = []
        for name, (changes, paints) in sorted(lamps.items()):
            if name in T21_BLINKING:
                # Half the changes the interval allows, at least one, each painted: room for a loaded
                # machine, none for lamps that stop or frames that stall.
                least = max(1, int(RUN_SECONDS / INTERVAL_S[name]) // 2)
                if changes < least or paints < changes:
                    wrong.append(f"{name}: {changes} changes (at least {least}), {paints} paints")
            elif changes:
                wrong.append(f"{name}: {changes} changes of a lamp that should stay lit")
        check(not wrong, "after T21:\n  " + "\n  ".join(wrong))
        check(own, "the driver did not report its window")
        for name, request in (("maximised", "set_maximized"), ("fullscreen", "set_fullscreen")):
            check(name in kept, f"the driver did not report the window {name}")
            largest, end, state = kept[name]
            check(largest != own, f"the compositor never gave the window another size when it asked to be {name}")
            check(end == own and state == "0",
                  f"asked to be {name}, the window ended at {end} in the state {state}, not at its own {own}")
            after = window.requests[window.requests.index(request):] if request in window.requests else []
            check("un" + request in after, f"the window did not ask to leave the {name} state: {window.requests}")
        check(title == "T21", f"the window's title is {title!r} after the maximise and fullscreen requests")
        fastest = max(changes for name, (changes, _) in lamps.items() if name in T21_BLINKING)
        check(window.commits >= fastest, f"{window.commits} frames committed for {fastest} changes of a lamp")
        print(f"PASS T21 on Wayland: lamps {lamps}; {window.commits} frames committed; own title bar, close alone; "
              f"maximised to {kept['maximised'][0]} and fullscreen to {kept['fullscreen'][0]}, back at {own} each "
              "time; Quitter ended it with status 0")
    finally:
        client.kill()


def compositor_goes(compositor, program, base):
    client = Client(compositor, [program], base, "orphan")
    try:
        wait_for(lambda: window_shown(client), START_TIMEOUT, "the window's first frame")
        compositor.stop()
        status = client.wait()
        check(status >= 0, f"the program died of signal {-status} when the compositor went away:\n"
              + "\n".join(client.messages()))
        said = " / ".join(client.messages()) or "nothing"
        print(f"PASS the compositor went away: the program ended with status {status}, saying {said}")
    finally:
        client.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    args = parser.parse_args()

    started = time.monotonic()
    base = tempfile.mkdtemp(prefix="serolis-wayland-")
    compositor = None
    failed = True
    try:
        compositor = Compositor(base)
        real_program(compositor, os.path.abspath(args.program), base)
        driver_run(compositor, os.path.abspath(args.driver), base)
        compositor_goes(compositor, os.path.abspath(args.program), base)
        failed = False
    except Failure as failure:
        print(f"FAIL {failure}", file=sys.stderr)
        if compositor:
            print("weston's log:\n" + compositor.weston_log(), file=sys.stderr)
    finally:
        if compositor:
            compositor.stop()
        shutil.rmtree(base, ignore_errors=True)
    print(f"{'FAILED' if failed else 'passed'} in {time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
