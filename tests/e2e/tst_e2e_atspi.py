#!/usr/bin/python3
"""End-to-end test of the real serolis binary as a screen reader meets it: over the desktop's
accessibility bus (AT-SPI), read with pyatspi as Orca would. The tree at start and after the "T21"
profile (names, values, alert words, findings, actions), the change events while a value is typed,
the help and default-value commands operated by keyboard and through their press actions, and the manual.

Debian's pyatspi is for Debian's own interpreter. Run it under a private X server and session bus
with the accessibility bus up (ctest does):
  script/xvfb-exec dbus-run-session -- script/atspi-exec /usr/bin/python3 tst_e2e_atspi.py \\
      --program <serolis> --probe <e2e_probe>
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serolis_e2e import Failure, Probe, Program, check, key_name, run_checks, wait_for  # noqa: E402

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

EFFECT_TIMEOUT = 15.0
HELP, DEFAULT = "Aide : ", "Valeur par défaut : "
MANUAL_WINDOW, MANUAL_TEXT = "Aide de Serolis", "Manuel de Serolis"

# Caption, the marker's name in the buttons, the slider's and edit's name, in the window's order.
INPUTS = [
    ("TRIPLO-TEST", "Triplo-Test", "Triplo-Test, risque 1/N"),
    ("AFP", "AFP", "AFP (MoM)"),
    ("B-HCG", "Bêta-HCG", "Bêta-HCG (MoM)"),
    ("Estriol", "Estriol", "Estriol (MoM)"),
]
RESULTS = ["Faux positifs", "Aberrations chromosomiques", "Malformations", "Pathologie Obstétricale"]

# After "T21" (N = 100, A = 0.5, H = 2.0, E = 1.0): per input panel the alert words, the slider's
# value in words and the edit's text (the panel's value); per result panel the finding, the action
# and the lamp.
T21_INPUTS = [("bas", "100", "100"), ("bas", "0,5 MoM", "0,5"), ("élevé", "2 MoM", "2"), ("normal", "1 MoM", "1")]
UNITS = ["", " MoM", " MoM", " MoM"]
T21_RESULTS = [
    ("Déficit congénital en AFP", "Pas de conséquence foetale", "voyant clignotant"),
    ("T21", "Caryotype", "voyant clignotant"),
    ("Syndrôme de Williams", "Echo Cardio", "voyant clignotant"),
    ("", "", "voyant fixe"),
]


def pump(seconds=0.0):
    """Lets pyatspi take the events the bus has for it."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_until(condition, what, timeout=EFFECT_TIMEOUT):
    def pumped():
        pump()
        return condition()
    return wait_for(pumped, timeout, what)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


class Session:
    def __init__(self, program, probe):
        self.p = program
        self.probe = probe
        self.app = None
        self.events = []

    # -- the tree --

    def find_app(self):
        def app():
            desktop = pyatspi.Registry.getDesktop(0)
            for a in children(desktop):
                try:
                    if a is not None and a.get_process_id() == self.p.process.pid:
                        return a
                except Exception:  # an application that went away meanwhile
                    pass
            return None
        self.app = wait_until(app, "the program on the accessibility bus", timeout=30.0)

    def frame(self):
        frames = [c for c in children(self.app) if c.getRoleName() == "frame" and c.name != ""
                  and any(x.getRoleName() == "menu bar" for x in children(c))]
        check(len(frames) == 1, f"{len(frames)} main windows on the bus")
        return frames[0]

    def count(self):
        """Every object of the program on the bus, and how many have a name."""
        total = named = 0
        pending = [self.app]
        while pending:
            node = pending.pop()
            total += 1
            named += node.name != ""
            pending.extend(c for c in children(node) if c is not None)
        return total, named

    def panels(self):
        frame = self.frame()
        kids = children(frame)
        check([k.getRoleName() for k in kids] == ["menu bar"] + ["panel"] * 8 + ["status bar"],
              f"the window holds {[(k.getRoleName(), k.name) for k in kids]}")
        check([k.name for k in kids[1:9]] == [c for c, _, _ in INPUTS] + RESULTS,
              f"panels named {[k.name for k in kids[1:9]]}")
        return kids[1:5], kids[5:9]

    def check_inputs(self, expected, what):
        inputs, _ = self.panels()
        for panel, (caption, marker, value_name), (words, slider_value, edit_text), unit in zip(
                inputs, INPUTS, expected, UNITS):
            kids = children(panel)
            roles = [(k.getRoleName(), k.name) for k in kids]
            check(roles == [("push button", HELP + marker), ("push button", DEFAULT + marker),
                            ("slider", value_name), ("text", value_name)], f"{what}: {caption} holds {roles}")
            help_button, default_button, slider, edit = kids
            for button, key in ((help_button, "F1"), (default_button, "Ctrl+0")):
                action = button.queryAction()
                check(action.nActions == 1 and action.getName(0).lower() == "press"
                      and action.getKeyBinding(0) == key,
                      f"{what}: {button.name} offers {[(action.getName(i), action.getKeyBinding(i)) for i in range(action.nActions)]}")
            # The panel tells its value and state, the slider its own value and the state (in words:
            # it offers no number for a reader to say its own way), the edit the state.
            for node, description in ((panel, f"{edit_text}{unit}, {words}"), (slider, f"{slider_value}, {words}"),
                                      (edit, words)):
                check(node.description == description, f"{what}: {node.name} ({node.getRoleName()}) described "
                                                       f"{node.description!r}, expected {description!r}")
            for part in (panel, slider, edit):
                action = part.queryAction()
                offered = [(action.getName(i), action.getKeyBinding(i)) for i in range(action.nActions)]
                check(offered[:2] == [(HELP + marker, "F1"), (DEFAULT + marker, "Ctrl+0")],
                      f"{what}: {part.name} ({part.getRoleName()}) offers {offered}")
            check(text_of(edit) == edit_text, f"{what}: edit {value_name} shows {text_of(edit)!r}, expected {edit_text!r}")

    def check_results(self, expected, what):
        _, results = self.panels()
        for panel, (finding, action, lamp) in zip(results, expected):
            kids = children(panel)
            texts = [(k.getRoleName(), k.name, k.description) for k in kids]
            check(texts == [("label", finding, "Diagnostic"), ("label", action, "Conduite à tenir")],
                  f"{what}: {panel.name} shows {texts}")
            check(panel.description == lamp, f"{what}: {panel.name} described {panel.description!r}, expected {lamp!r}")

    def node(self, panel_name, role, name_start=""):
        inputs, results = self.panels()
        for panel in inputs + results:
            if panel.name == panel_name:
                for k in children(panel):
                    if k.getRoleName() == role and k.name.startswith(name_start):
                        return k
        raise Failure(f"no {role} {name_start!r} in {panel_name}")

    # -- events --

    def listen(self):
        def record(event):
            try:
                data = event.detail1 if event.type.startswith("object:state-changed") else event.any_data
                self.events.append((event.type, event.source.name, event.source.getRoleName(), data))
            except Exception:
                self.events.append((event.type, None, None, None))
        self.listener = record
        pyatspi.Registry.registerEventListener(record, "object:property-change:accessible-description",
                                               "object:property-change:accessible-name",
                                               "object:text-changed", "object:state-changed:showing")

    def seen(self, kind, name, role=None):
        return [e for e in self.events if e[0].startswith(kind) and e[1] == name and (role is None or e[2] == role)]

    # -- the test --

    def start_state(self):
        total, named = self.count()
        print(f"accessibility bus at start: {total} objects, {named} named")
        check(self.frame().name == "Serolis", f"window named {self.frame().name!r}")
        self.check_inputs([("non évalué", "500", "0")] + [("non évalué", "1 MoM", "0")] * 3, "start")
        self.check_results([("Dgic", "CAT", "voyant fixe")] * 4, "start")
        # Below the menus every object has a name.
        for panel in self.panels()[0] + self.panels()[1]:
            for node in [panel] + children(panel):
                check(node.name != "", f"an unnamed {node.getRoleName()} in {panel.name}")
        return total, named

    def typing(self):
        p = self.p
        self.listen()
        # The keyboard starts on panel_hcg; four tabs reach the AFP edit (hCG panel, slider, edit,
        # AFP panel, AFP edit).
        p.keys("Tab", "Tab", "Tab", "Tab")
        p.type("3")
        wait_until(lambda: self.panels()[0][1].description == "3 MoM, élevé",
                   "AFP typed as 3: its panel described with its value, as high")
        # Qt's bridge names the object that changed; the reader reads the new description there.
        for role in ("panel", "slider", "text"):
            wait_until(lambda: self.seen("object:property-change:accessible-description",
                                         "AFP" if role == "panel" else "AFP (MoM)", role),
                       f"AFP typed as 3: the {role}'s new description signalled")
        wait_until(lambda: self.seen("object:text-changed", "AFP (MoM)", "text"), "AFP typed: the edit's text change")
        # Once the typing settles, the alert with the value and the changed findings are announced:
        # a notification that shows itself anew.
        wait_until(lambda: [e for e in self.events if e[0] == "object:state-changed:showing" and e[2] == "notification"
                            and e[3] == 1 and e[1].startswith("AFP 3 MoM : élevé.")],
                   "AFP typed: the alert announced")
        # The first change runs the interpretation: the findings change their texts, and say so.
        wait_until(lambda: any(e[2] == "label" for e in self.events
                               if e[0] == "object:property-change:accessible-name"),
                   "AFP typed: a finding's change signalled")
        pyatspi.Registry.deregisterEventListener(self.listener, "object:property-change:accessible-description",
                                                 "object:property-change:accessible-name",
                                                 "object:text-changed", "object:state-changed:showing")
        kinds = sorted({e[0] for e in self.events})
        print(f"events while typing: {len(self.events)} ({', '.join(kinds)})")

    def profile(self):
        p = self.p
        path = self.probe.path("T21")
        keys = ["alt+" + key_name(Probe.accelerator(self.probe.menus[path[0]][1]))] + \
               [key_name(Probe.accelerator(self.probe.menus[e][1])) for e in path[1:]]
        p.keys(*keys)
        wait_until(lambda: self.frame().name == "T21", "the window named after the T21 profile")
        wait_until(lambda: not p.others(), "the menus to close")
        pump(0.5)
        self.check_inputs(T21_INPUTS, "after T21")
        self.check_results(T21_RESULTS, "after T21")
        total, named = self.count()
        print(f"accessibility bus after T21: {total} objects, {named} named")

    def commands(self):
        p = self.p
        # The keyboard is in the AFP edit: F1 shows AFP's help, as its "?" button does.
        p.x.focus(p.window.id)
        p.keys("F1")
        boxes = wait_for(p.others, EFFECT_TIMEOUT, "F1: the help box of AFP")
        check(len(boxes) == 1 and p.title(boxes[0].id) == "AFP", f"F1 opened {[p.title(b.id) for b in boxes]}")
        wait_until(lambda: [c for c in children(self.app) if c.name == "AFP"], "F1: the help box on the bus")
        p.x.focus(boxes[0].id)
        p.keys("Escape")
        wait_for(lambda: not p.others(), EFFECT_TIMEOUT, "the help box to close")
        # Ctrl+0 puts AFP's default value back, as its close button does.
        p.x.focus(p.window.id)
        p.keys("ctrl+0")
        wait_until(lambda: text_of(self.node("AFP", "text")) == "1", "Ctrl+0: AFP back to 1")
        wait_until(lambda: self.panels()[0][1].description == "1 MoM, normal", "Ctrl+0: AFP described as normal")
        # The press action of a button, as a screen reader's command runs it.
        self.node("B-HCG", "push button", DEFAULT).queryAction().doAction(0)
        wait_until(lambda: text_of(self.node("B-HCG", "text")) == "1", "press on 'Valeur par défaut : Bêta-HCG'")
        wait_until(lambda: self.panels()[0][2].description == "1 MoM, normal", "B-HCG described as normal after its press")
        self.node("Estriol", "push button", HELP).queryAction().doAction(0)
        boxes = wait_for(p.others, EFFECT_TIMEOUT, "press on 'Aide : Estriol': its help box")
        check(p.title(boxes[0].id) == "U-E3", f"press on 'Aide : Estriol' opened {p.title(boxes[0].id)!r}")
        p.x.focus(boxes[0].id)
        p.keys("Escape")
        wait_for(lambda: not p.others(), EFFECT_TIMEOUT, "the help box to close")

    def manual(self):
        """ "Aide" opens the manual in a window that a screen reader finds by its name, with the
        keyboard in the manual's text, which it reads whole; Escape closes it."""
        p = self.p
        p.x.focus(p.window.id)
        path = self.probe.path("Aide1")
        p.keys(*(["alt+" + key_name(Probe.accelerator(self.probe.menus[path[0]][1]))] +
                 [key_name(Probe.accelerator(self.probe.menus[e][1])) for e in path[1:]]))
        window = wait_until(lambda: [c for c in children(self.app) if c.name == MANUAL_WINDOW],
                            "the help window on the bus")[0]
        check(window.getRoleName() == "dialog", f"the help window is a {window.getRoleName()}")
        # Qt shows a text browser as a label that has the text interface: Orca speaks the whole
        # text of such a label when it gets the keyboard.
        texts = [c for c in children(window) if c.name == MANUAL_TEXT]
        check(len(texts) == 1 and texts[0].getRoleName() == "label",
              f"the help window holds {[(c.getRoleName(), c.name) for c in children(window)]}")
        text = texts[0]
        wait_until(lambda: text.getState().contains(pyatspi.STATE_FOCUSED), "the manual's text to have the keyboard")
        check(text.getState().contains(pyatspi.STATE_FOCUSABLE), "the manual's text cannot take the keyboard")
        read = text_of(text).replace("\u00a0", " ")
        check(read.startswith("Serolis : manuel") and "la dernière règle vérifiée décide" in read
              and "Ce n'est pas un diagnostic." in read, f"the manual reads {read[:120]!r}...")
        print(f"the manual on the bus: {len(read)} characters")
        p.keys("Escape")
        wait_until(lambda: not p.others(), "Escape to close the help window")

    def run(self):
        self.find_app()
        self.start_state()
        self.typing()
        self.profile()
        self.commands()
        self.manual()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    args = parser.parse_args()
    check(os.environ.get("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") and os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
          "run under dbus-run-session and script/atspi-exec")

    program = Program(args.program)
    # The program meets the accessibility bus through the session bus.
    program.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]

    def checks():
        probe = Probe(args.probe, program.env)
        program.start()
        Session(program, probe).run()

    return run_checks(program, checks)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL {failure}", file=sys.stderr)
        sys.exit(1)
