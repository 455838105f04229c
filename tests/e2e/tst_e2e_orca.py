#!/usr/bin/python3
"""End-to-end test of the real serolis binary with the real screen reader: Orca itself, in French,
driven by keyboard as a blind clinician would, judged by what it says (its debug file's "SPEECH
OUTPUT" lines). A panel read with its value; a slider's value read in the locale's format with its
unit; a typed value read whole when the focus comes back to its edit and by "where am I";
an input's alert spoken when it changes, with its value; the findings of the result panels that
changed spoken with their titles, after typing a value, after Ctrl+0 and after "Profils" -> "T21";
the calculator announced when it opens and its result read; fifty Alt+Down and F4 in a row that
open and close the calculator and never the menus.

Run under a private X server and session bus with the accessibility bus up (ctest does):
  script/xvfb-exec dbus-run-session -- script/atspi-exec /usr/bin/python3 tst_e2e_orca.py \\
      --program <serolis> --probe <e2e_probe>
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_desktop import OrcaDesktop, check_said, contains  # noqa: E402
from serolis_e2e import Failure, Probe, Program, check, key_name, run_checks, wait_for  # noqa: E402

# Orca and the program share two cores with the rest of the suite: every wait is for a condition,
# with room for a loaded machine.
SPEECH_TIMEOUT = 20.0
CALCULATOR_SIZE = (137, 127)
TOGGLES = 50


def cut_value(value):
    """An utterance that holds `value` cut of its last character as a word of its own ("2," for
    "2,6")."""
    cut = re.escape(value[:-1])
    return lambda s: re.search(r"(^|\s)" + cut + r"(\s|$|\.)", s) is not None


class Session:
    def __init__(self, program, probe, orca, keep_going):
        self.p = program
        self.probe = probe
        self.orca = orca
        self.keep_going = keep_going
        self.failures = []

    def step(self, name, body):
        """Runs one step and prints what Orca said during it."""
        since = self.orca.mark()
        try:
            body(since)
        except Failure as failure:
            if not self.keep_going:
                print(f"{name}: Orca said {self.orca.said(since)}")
                raise
            self.failures.append(f"{name}: {failure}")
            print(f"{name}: FAILED {failure}")
        print(f"{name}: Orca said {self.orca.said(since)}")

    def wait_said(self, condition, since, what):
        return self.orca.wait_said(condition, since, SPEECH_TIMEOUT, what, running=self.p.check_running)

    def popups(self):
        """The menus and drop-downs shown: windows the window manager does not frame."""
        return [w for w in self.p.x.windows() if w.popup and w.width > 3 and w.height > 3]

    def press(self, combination):
        """Presses a key combination as a user does, modifier first, released last; without
        xdotool's --clearmodifiers, which releases and presses again modifiers it believes held."""
        keys = combination.split("+")
        self.p.xdotool("keydown", "--delay", "40", *keys)
        self.p.xdotool("keyup", "--delay", "40", *reversed(keys))

    def calculator_shown(self):
        return [w for w in self.popups() if (w.width, w.height) == CALCULATOR_SIZE]

    def menus_shown(self):
        return [w for w in self.popups() if (w.width, w.height) != CALCULATOR_SIZE]

    # -- the steps --

    def start(self, since):
        # The first focus: the B-HCG panel, with its value and its state.
        self.wait_said(contains("B-HCG"), since, "the focused panel read")
        self.wait_said(contains("0 MoM, non évalué"), since, "the panel's value and state read")

    def typed_value(self, since):
        p = self.p
        # The keyboard starts on the B-HCG panel; four tabs reach the AFP edit.
        for _ in range(4):
            self.press("Tab")
        self.wait_said(contains("AFP (MoM)"), since, "the AFP edit read when it takes the focus")
        typed = self.orca.mark()
        p.type("2,6")
        # From (0, 0, 0, 0) the first interpretation fills every panel; with A = 2.6 and the rest 0,
        # only the obstetric panel holds a finding.
        self.wait_said(contains("AFP", "2,6", "élevé"), typed, "the AFP alert spoken with its value when it changes")
        self.wait_said(contains("Pathologie Obstétricale", "Mort Foetale in Utéro (MFIU)", "Echographie"), typed,
                       "the obstetric finding and action spoken with the panel's title")

    def value_read_whole(self, since):
        p = self.p
        self.press("Tab")
        self.wait_said(contains("AFP (MoM)", "glissière"), since, "the AFP slider read")
        # Its value in the locale's format with its unit, never as Orca would write a number.
        self.wait_said(contains("2,6 MoM, élevé"), since, "the slider's value read as 2,6 MoM")
        check(not any("2.6" in s for s in self.orca.said(since)), f"a value read 2.6: {self.orca.said(since)}")
        back = self.orca.mark()
        self.press("shift+Tab")
        self.wait_said(contains("AFP (MoM)", "texte"), back, "the AFP edit read again")
        self.wait_said(lambda s: re.search(r"(^|\s)2,6(\s|$|\.)", s) is not None, back,
                       "the typed value read whole")
        check(not any(cut_value("2,6")(s) for s in self.orca.said(back)),
              f"the value read cut: {self.orca.said(back)}")
        where = self.orca.mark()
        self.press("KP_Enter")  # Orca's "where am I" (desktop layout)
        self.wait_said(contains("2,6"), where, "'where am I' reads the value")

    def default_value(self, since):
        self.press("ctrl+0")
        self.wait_said(contains("AFP", "1", "normal"), since, "Ctrl+0: the AFP alert spoken with its value")
        # (0, 1, 0, 0): rules 1, 10 and 11.
        self.wait_said(contains("Malformations", "Syndrome de Smith-Lemli-Opitz (SLO)"), since,
                       "Ctrl+0: the changed findings spoken with their titles")

    def profile(self, since):
        p = self.p
        path = self.probe.path("T21")
        # The menu first, then its entry once it shows.
        self.press("alt+" + key_name(Probe.accelerator(self.probe.menus[path[0]][1])))
        wait_for(self.menus_shown, SPEECH_TIMEOUT, "the profiles' menu")
        for entry in path[1:]:
            self.press(key_name(Probe.accelerator(self.probe.menus[entry][1])))
        wait_for(lambda: p.title() == "T21", SPEECH_TIMEOUT, "the window named after the T21 profile")
        chosen = since
        # From (0, 1, 0, 0) to (100, 0.5, 2, 1): the false positives, chromosomal and malformation
        # panels change; the obstetric one stays empty and is not read.
        for title, finding, action in (("Faux positifs", "Déficit congénital en AFP", "Pas de conséquence foetale"),
                                       ("Aberrations chromosomiques", "T21", "Caryotype"),
                                       ("Malformations", "Syndrôme de Williams", "Echo Cardio")):
            self.wait_said(contains(title, finding, action), chosen, f"T21: {title} spoken with its finding")
        check(not any("Pathologie Obstétricale" in s for s in self.orca.said(chosen)),
              f"T21: an unchanged panel read again: {self.orca.said(chosen)}")

    def calculator(self, since):
        p = self.p
        # The keyboard is back in the AFP edit (0,5).
        self.press("alt+Down")
        wait_for(self.calculator_shown, SPEECH_TIMEOUT, "Alt+Down: the calculator")
        self.wait_said(contains("Calculatrice"), since, "the calculator announced when it opens")
        keyed = self.orca.mark()
        for key in ("2", "asterisk", "3", "Return"):
            self.press(key)
        wait_for(lambda: not self.calculator_shown(), SPEECH_TIMEOUT, "Enter: the calculator to close")
        self.wait_said(contains("6"), keyed, "the calculator's result read")
        # The result is AFP's value now: its alert follows, with the value.
        self.wait_said(contains("AFP 6 MoM", "élevé"), keyed, "the alert of the calculator's result")

    def toggles(self, since):
        p = self.p
        value = p.title()
        # Open with one key, close with the other: each opening must show the calculator and
        # nothing else, each closing leave no window open.
        for i in range(TOGGLES):
            opening, closing = ("alt+Down", "F4") if i % 2 == 0 else ("F4", "alt+Down")
            self.press(opening)
            wait_for(lambda: self.calculator_shown() or self.menus_shown(), SPEECH_TIMEOUT,
                     f"{opening} (#{i + 1}): the calculator")
            check(not self.menus_shown(), f"{opening} (#{i + 1}) opened a menu")
            self.press(closing)
            wait_for(lambda: not self.popups(), SPEECH_TIMEOUT, f"{closing} (#{i + 1}): the calculator to close")
            p.settle()
            check(not self.popups(), f"after {closing} (#{i + 1}) a menu is open")
        p.check_running()
        menus = [s for s in self.orca.said(since) if "menu" in s.lower() or "Fichiers" in s or "Quitter" in s]
        check(not menus, f"Orca read menus during the toggles: {menus}")
        check(p.title() == value, f"the window is named {p.title()!r} after the toggles")

    def run(self):
        self.step("start", self.start)
        self.step("typing 2,6 into AFP", self.typed_value)
        self.step("back to the AFP edit", self.value_read_whole)
        self.step("Ctrl+0", self.default_value)
        self.step("Profils, T21", self.profile)
        self.step("calculator", self.calculator)
        self.step(f"{TOGGLES} Alt+Down and F4", self.toggles)
        check(not self.failures, "; ".join(self.failures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--keep-going", action="store_true", help="go on after a failed step (to see them all)")
    args = parser.parse_args()
    check(os.environ.get("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") and os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
          "run under dbus-run-session and script/atspi-exec")

    orca = OrcaDesktop()
    program = Program(args.program)
    program.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]

    def checks():
        probe = Probe(args.probe, program.env)
        orca.start()
        program.start()
        Session(program, probe, orca, args.keep_going).run()

    try:
        return run_checks(program, checks)
    finally:
        orca.close()


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL {failure}", file=sys.stderr)
        sys.exit(1)
