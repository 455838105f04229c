#!/usr/bin/env python3
"""End-to-end test of the real serolis binary under Xvfb: start state, typing (judged as typed), the example
profiles chosen from the menu by keyboard, the report copied (read back with xclip) and its print preview,
caption buttons, the documents handed to the desktop, the manual, the ideas file, and Ctrl+Q. Judged by
screenshot pixels, the window caption, the clipboard and the stand-in opener's record.

Run under script/xvfb-exec (ctest does): tst_e2e.py --program <serolis> --probe <e2e_probe> [--shots DIR]
"""

import argparse
import os
import pathlib
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serolis_e2e import (  # noqa: E402
    ALL_LAMPS, BLACK, BLUE, INPUT_PANELS, LAMP_INTERVAL_S, LAMP_OFF, LIME, ORANGE, RED, REPORT_NOTHING_ENTERED,
    RESULT_PANELS, Failure, Probe, Program, Shot, caption_bar_rect, caption_button_centre, check, edit_point,
    hex_colour, html_lines, key_name, lamp_rect, report_body, run_checks, text_lines, wait_for)

# Waits for an effect of our own input: bounded, and generous for the sanitizer build.
EFFECT_TIMEOUT = 10.0

NORMAL = "normal"  # a panel's bar for a normal value, read by the probe
HELP_TITLE = "Aide de Serolis"

# The example profiles: menu entry, window caption, the input panels' caption colours (triplo, afp,
# hcg, e3) and the lamps that blink afterwards (input panels' alerts, and the result panels that hold
# a finding).
PROFILES = [
    ("Spina1", "DFTN, Rein, Paroi Abdo", (NORMAL, RED, NORMAL, NORMAL),
     {"led_afp", "led_fauxpo", "led_malfo"}),
    ("HTARCIU1", "HTA, TRIPLOIDIE", (NORMAL, NORMAL, RED, NORMAL),
     {"led_hcg", "led_fauxpo", "led_chromo", "led_malfo", "led_patho"}),
    ("MFIURCIUMAPTRIPLOIDIEGG1", "MFIU, RCIU, MAP, TRIPLOIDIE, GG", (NORMAL, RED, RED, NORMAL),
     {"led_afp", "led_hcg", "led_fauxpo", "led_chromo", "led_patho"}),
    ("MFIU1", "MFIU", (NORMAL, RED, ORANGE, NORMAL), {"led_afp", "led_hcg1", "led_patho"}),
    ("RCIUT18T131", "RCIU, T18,T13", (NORMAL, NORMAL, BLACK, NORMAL), {"led_hcg1", "led_chromo", "led_patho"}),
    ("RCIUT18T13TRIPLOIDIE1", "RCIU,T18,T13, TRIPLOIDIE", (NORMAL, ORANGE, ORANGE, NORMAL),
     {"led_afp1", "led_hcg1", "led_chromo", "led_patho"}),
    ("SLO1", "SLO", (NORMAL, NORMAL, NORMAL, ORANGE), {"led_e31", "led_chromo", "led_malfo"}),
    ("T21", "T21", (ORANGE, ORANGE, RED, NORMAL),
     {"led_triplo", "led_afp1", "led_hcg", "led_fauxpo", "led_chromo", "led_malfo"}),
]
# Chosen with the arrow keys and Return instead of its accelerator.
BY_ARROWS = "SLO1"

# The report between its title and date and its closing lines, after the values typed (the
# estriol's low value decides: rule of the low estriol alone) and after the profile "T21".
TYPED_REPORT = [
    "Valeurs",
    "Triplo-Test : 1/100, bas",
    "AFP : 2,46 MoM, normal",
    "Bêta-HCG : 2 MoM, élevé",
    "Estriol : 0,14 MoM, bas",
    "Interprétation",
    "Faux positifs : néant",
    "Aberrations chromosomiques : Ichtyose X",
    "Malformations : Syndrome de Smith-Lemli-Opitz (SLO)",
    "Conduite à tenir : Echographie",
    "Pathologie Obstétricale : néant",
]
T21_REPORT = [
    "Profil d'exemple : T21",
    "Valeurs",
    "Triplo-Test : 1/100, bas",
    "AFP : 0,5 MoM, bas",
    "Bêta-HCG : 2 MoM, élevé",
    "Estriol : 1 MoM, normal",
    "Interprétation",
    "Faux positifs : Déficit congénital en AFP",
    "Conduite à tenir : Pas de conséquence foetale",
    "Aberrations chromosomiques : T21",
    "Conduite à tenir : Caryotype",
    "Malformations : Syndrôme de Williams",
    "Conduite à tenir : Echo Cardio",
    "Pathologie Obstétricale : néant",
]


class Session:
    def __init__(self, program, probe, shots):
        self.p = program
        self.probe = probe
        self.shots = shots
        self.normal = probe.normal

    def colour(self, c, panel):
        return self.normal[panel] if c == NORMAL else c

    def shot(self, name=None):
        shot = Shot()
        if name and self.shots:
            os.makedirs(self.shots, exist_ok=True)
            w = self.p.window
            shot.save(os.path.join(self.shots, name + ".png"), crop=(w.x, w.y, w.width, w.height))
        return shot

    # -- what the window shows --

    def bar_colour(self, shot, panel):
        counts = shot.colours(self.p.screen_rect(caption_bar_rect(panel)))
        colour, n = counts.most_common(1)[0]
        # The bar's own colour fills most of it; the icon, caption text and buttons the rest.
        return colour if n * 2 > sum(counts.values()) else None

    def bars(self, shot):
        return {panel: self.bar_colour(shot, panel) for panel in list(INPUT_PANELS) + list(RESULT_PANELS)}

    def expect_bars(self, inputs, what, timeout=EFFECT_TIMEOUT):
        """Waits until the input panels' bars show `inputs` (triplo, afp, hcg, e3) and the result
        panels' bars their designed blue, which nothing changes."""
        expected = {panel: self.colour(c, panel) for panel, c in zip(INPUT_PANELS, inputs)}
        expected.update({panel: BLUE for panel in RESULT_PANELS})
        last = {}

        def shown():
            last.update(self.bars(self.shot()))
            return last == expected

        try:
            wait_for(shown, timeout, what)
        except Failure:
            raise Failure(f"{what}: caption bars differ\n" + "\n".join(
                f"  {panel:7} shows {hex_colour(last[panel]) if last[panel] else 'no dominant colour'}, "
                f"expected {hex_colour(expected[panel])}" for panel in expected)) from None

    def lamp_state(self, shot, name):
        counts = shot.colours(self.p.screen_rect(lamp_rect(name)))
        lit, off = counts[LIME], counts[LAMP_OFF[name]]
        if lit >= 60 and off == 0:
            return "lit"
        if off >= 60 and lit == 0:
            return "unlit"
        return f"neither (lit {lit} px, unlit {off} px)"

    def expect_lamps(self, blinking, what):
        """Screenshots in a row until every lamp of `blinking` has been seen both lit and unlit, and
        for longer than the blink interval of every other lamp, which must stay lit all along."""
        blinking = set(blinking)
        steady = set(ALL_LAMPS) - blinking
        # A lamp that blinks changes within one interval of its own.
        watch = max(LAMP_INTERVAL_S[n] for n in steady) * 1.3 if steady else 0.0
        limit = max([watch] + [3 * LAMP_INTERVAL_S[n] for n in blinking]) + EFFECT_TIMEOUT
        seen = {n: set() for n in ALL_LAMPS}
        start = time.monotonic()
        shots = 0
        while True:
            shot = self.shot()
            elapsed = time.monotonic() - start
            shots += 1
            for n in ALL_LAMPS:
                seen[n].add(self.lamp_state(shot, n))
            wrong = [n for n in steady if seen[n] != {"lit"}] + \
                    [n for n in blinking if not seen[n] <= {"lit", "unlit"}]
            missing = [n for n in blinking if seen[n] != {"lit", "unlit"}]
            if wrong or (missing and elapsed > limit):
                raise Failure(f"{what}: lamps after {elapsed:.1f} s and {shots} screenshots\n" + "\n".join(
                    f"  {n:11} {'blinks' if n in blinking else 'steady'} expected, seen {sorted(seen[n])}"
                    for n in ALL_LAMPS))
            if not missing and elapsed >= watch:
                return
            time.sleep(0.02)

    def expect_title(self, title, what):
        try:
            wait_for(lambda: self.p.title() == title, EFFECT_TIMEOUT, f"{what}: window caption {title!r}")
        except Failure as failure:
            raise Failure(f"{failure}; it reads {self.p.title()!r}") from None

    def expect_no_popup(self, what):
        wait_for(lambda: not self.p.others(), EFFECT_TIMEOUT, f"{what}: every menu and box to close")

    # -- menus by keyboard --

    def menu_keys(self, entry):
        """Alt and the bar entry's accelerator, then each level's accelerator down to the entry."""
        path = self.probe.path(entry)
        accelerators = [Probe.accelerator(self.probe.menus[e][1]) for e in path]
        check(all(accelerators), f"the menu path {path} has an entry without accelerator")
        return ["alt+" + key_name(accelerators[0])] + [key_name(a) for a in accelerators[1:]]

    def arrow_keys(self, entry):
        """Alt and the bar entry's accelerator, then Down to the entry (the menu opens with its first
        entry selected) and Return."""
        path = self.probe.path(entry)
        check(len(path) == 2, f"{entry} is not an entry of a bar menu")
        siblings = [e for e, (parent, _) in self.probe.menus.items() if parent == path[0]]
        return (["alt+" + key_name(Probe.accelerator(self.probe.menus[path[0]][1]))]
                + ["Down"] * siblings.index(entry) + ["Return"])

    def opened_after(self, count, what):
        calls = wait_for(lambda: len(self.p.opened()) > count and self.p.opened(), EFFECT_TIMEOUT,
                         f"{what}: the desktop opener to be called")
        check(len(calls) == count + 1, f"{what}: the opener was called {len(calls) - count} times:\n{calls[count:]}")
        return calls[-1]

    # -- the report --

    def expect_report(self, body, what):
        """Ctrl+Shift+C, from wherever the keyboard is, puts the report of the window on the clipboard:
        `body` between its title and date and its closing lines, as plain text and the same lines as
        HTML. The report must differ from what the clipboard held before."""
        p = self.p
        before = p.clipboard()
        p.keys("ctrl+shift+c")
        p.settle()
        text = wait_for(lambda: (p.clipboard() or before) != before and p.clipboard(), EFFECT_TIMEOUT,
                        f"{what}: a new report on the clipboard")
        lines = report_body(text)
        check(lines == body, f"{what}: the report says\n" + "\n".join(lines) + "\nexpected\n" + "\n".join(body))
        html = p.clipboard("text/html")
        check(html is not None, f"{what}: the clipboard offers no HTML")
        check(html_lines(html) == text_lines(text), f"{what}: the HTML says\n" + "\n".join(html_lines(html)))
        self.expect_no_popup(what)
        return text

    def report(self):
        """After "T21": the report copied, then its print preview, opened by Ctrl+P and closed by Escape."""
        p = self.p
        p.click(*edit_point("hcg"))
        print("the report of \"T21\":\n" + self.expect_report(T21_REPORT, "Ctrl+Shift+C after \"T21\""), end="")
        title = p.title()
        p.keys("ctrl+p")
        boxes = wait_for(p.others, EFFECT_TIMEOUT, "the print preview")
        check(len(boxes) == 1 and not boxes[0].popup, f"Ctrl+P opened {boxes}")
        print(f"print preview: {p.title(boxes[0].id)!r}, {boxes[0].width}x{boxes[0].height}")
        p.settle()
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            Shot().save(os.path.join(self.shots, "print-preview.png"))
        p.x.focus(boxes[0].id)
        p.keys("Escape")
        self.expect_no_popup("print preview closed by Escape")
        p.x.focus(p.window.id)
        check(p.title() == title, f"the print preview changed the window caption to {p.title()!r}")
        check(os.listdir(p.workdir) == [], f"the program wrote {os.listdir(p.workdir)} in its working directory")

    # -- the test --

    def start_state(self):
        p = self.p
        shot = self.shot("start")
        check(p.title() == "Serolis", f"start: window caption {p.title()!r}")
        w = p.window
        check((w.x, w.y) == ((shot.width - w.width) // 2, (shot.height - w.height) // 2),
              f"start: window at {w.x},{w.y}, not centred on the {shot.width}x{shot.height} screen")
        self.expect_bars((BLUE, BLUE, BLUE, BLUE), "start")
        self.expect_lamps(set(), "start")
        # Nothing entered yet: the report says so, and nothing of the result panels' design texts.
        self.expect_report([REPORT_NOTHING_ENTERED], "Ctrl+Shift+C at start")

    def typing(self):
        p = self.p
        # The first change: the other inputs still hold 0, so AFP and hCG read as both collapsed.
        p.click(*edit_point("triplo"))
        p.type("100")
        self.expect_bars((ORANGE, BLUE, BLUE, BLUE), "denominator typed as 100")
        self.expect_lamps({"led_triplo", "led_chromo", "led_patho"}, "denominator typed as 100")
        self.shot("typed-100")
        # Tab wraps from the denominator's edit to panel_hcg, its slider, then its edit.
        p.keys("Tab", "Tab", "Tab")
        p.type("2")
        self.expect_bars((ORANGE, BLUE, RED, BLUE), "beta-hCG typed as 2 after three tabs")
        self.expect_lamps({"led_triplo", "led_hcg", "led_fauxpo", "led_chromo", "led_malfo"},
                          "beta-hCG typed as 2 after three tabs")
        # What is typed is what is judged: the first 0 of a low estriol stays, and 0,14 is low
        # (the low-estriol findings); 2,46 is a normal AFP, not the 2,5 of the slider's grid.
        # Tab then leaves each edit as it is.
        p.click(*edit_point("e3"))
        p.type("0,14")
        p.keys("Tab")
        self.expect_bars((ORANGE, BLUE, RED, ORANGE), "estriol typed as 0,14")
        self.shot("typed-0,14")
        p.click(*edit_point("afp"))
        p.type("2,46")
        p.keys("Tab")
        self.expect_bars((ORANGE, NORMAL, RED, ORANGE), "AFP typed as 2,46")
        self.expect_lamps({"led_triplo", "led_hcg", "led_e31", "led_chromo", "led_malfo"}, "AFP typed as 2,46")
        self.shot("typed-2,46")
        self.expect_report(TYPED_REPORT, "Ctrl+Shift+C after the typed values")

    def profiles(self):
        p = self.p
        for entry, caption, inputs, blinking in PROFILES:
            what = f"profile {caption!r}"
            before = len(p.opened())
            p.keys(*(self.arrow_keys(entry) if entry == BY_ARROWS else self.menu_keys(entry)))
            self.expect_title(caption, what)
            self.expect_no_popup(what)
            self.expect_bars(inputs, what)
            self.expect_lamps(blinking, what)
            self.shot("profile-" + entry)
            if entry == "SLO1":
                call = self.opened_after(before, what)
                check(call == [self.probe.documents["mnu_SLO"]], f"{what} opened {call}")
            else:
                p.settle()
                check(len(p.opened()) == before, f"{what} handed something to the desktop: {p.opened()[before:]}")

    def caption_buttons(self):
        p = self.p
        # After "T21": the close button puts the denominator back to 700, a normal value.
        p.click(*caption_button_centre("triplo", "close"))
        self.expect_bars((NORMAL, ORANGE, RED, NORMAL), "close button of TRIPLO-TEST")
        self.expect_lamps({"led_afp1", "led_hcg", "led_fauxpo", "led_chromo", "led_malfo"},
                          "close button of TRIPLO-TEST")
        # The help button shows the marker's information in a box of its own, closed by Escape.
        p.click(*caption_button_centre("hcg", "help"))
        boxes = wait_for(p.others, EFFECT_TIMEOUT, "the help box of B-HCG")
        self.shot("help-box")
        check(len(boxes) == 1 and not boxes[0].popup, f"help button of B-HCG opened {boxes}")
        check(p.title(boxes[0].id) == "Bêta-HCG", f"help box titled {p.title(boxes[0].id)!r}")
        p.x.focus(boxes[0].id)
        p.keys("Escape")
        self.expect_no_popup("help box closed by Escape")
        p.x.focus(p.window.id)
        check(p.title() == "T21", f"the help box changed the window caption to {p.title()!r}")

    def documents(self):
        p = self.p
        title = p.title()
        bars = self.bars(self.shot())
        for entry, address in self.probe.documents.items():
            what = f"menu entry {entry}"
            before = len(p.opened())
            p.keys(*self.menu_keys(entry))
            call = self.opened_after(before, what)
            check(call == [address], f"{what} opened {call}, expected [{address!r}]")
            self.expect_no_popup(what)
        check(p.title() == title, f"the documents changed the window caption to {p.title()!r}")
        check(self.bars(self.shot()) == bars, "the documents changed a caption bar")

    def help_manual(self):
        """ "Aide" shows the program's own manual in a window of its own, over the main window, with
        the keyboard; nothing goes to the desktop. The keys scroll it and choose a link, Return opens
        that document through the desktop as its menu entry does, a second "Aide" brings the same
        window forward, and Escape closes it."""
        p = self.p
        title = p.title()
        before = len(p.opened())

        def help_windows():
            return [w for w in p.others() if not w.popup and p.title(w.id) == HELP_TITLE]

        p.keys(*self.menu_keys("Aide1"))
        shown = wait_for(help_windows, EFFECT_TIMEOUT, "the help window")
        check(len(shown) == 1 and len(p.others()) == 1, f"'Aide' opened {p.others()}")
        w = shown[0]
        mx, my = p.window.x + p.window.width // 2, p.window.y + p.window.height // 2
        check(w.x <= mx < w.x + w.width and w.y <= my < w.y + w.height,
              f"the help window {w} is not over the main window {p.window}")
        p.settle()
        check(len(p.opened()) == before, f"'Aide' handed the desktop {p.opened()[before:]}")

        def text_area(shot):
            return shot.colours((w.x + 20, w.y + 20, w.width - 60, w.height - 80))

        top = self.shot("help-top")
        check(len(text_area(top)) > 2, "the help window shows no text")
        # The keyboard is the manual's: the page keys scroll it, Home brings its top back.
        p.keys("Next", "Next")
        p.settle()
        check(text_area(self.shot("help-scrolled")) != text_area(top), "Page Down did not scroll the manual")
        p.keys("Home")
        wait_for(lambda: text_area(self.shot()) == text_area(top), EFFECT_TIMEOUT, "Home to show the manual's top")
        # Tab chooses the first link, Return hands its document to the desktop.
        p.keys("Tab", "Return")
        call = self.opened_after(before, "Return on the manual's first link")
        check(call[0] in self.probe.documents.values(), f"the manual's link opened {call}")
        check(help_windows(), "opening a link closed the help window")
        # "Aide" again from the main window: the same single window, given the keyboard.
        p.x.focus(p.window.id)
        p.keys(*self.menu_keys("Aide1"))
        p.settle()
        again = wait_for(help_windows, EFFECT_TIMEOUT, "the help window again")
        check([x.id for x in again] == [w.id], f"a second 'Aide' left {again}, expected the one window {w}")
        p.keys("Escape")
        self.expect_no_popup("the help window closed by Escape")
        p.x.focus(p.window.id)
        check(p.title() == title, f"the manual changed the window caption to {p.title()!r}")
        check(len(p.opened()) == before + 1, f"the manual handed the desktop {p.opened()[before:]}")

    def ideas_file(self):
        p = self.p
        ideas = pathlib.Path(os.path.realpath(p.workdir), "serolis.txt")
        # From an edit, without opening the "?Aide" menu: the file of the working directory goes to
        # the default plain-text editor, whether it exists or not; nothing is asked or written.
        p.click(*edit_point("afp"))
        opened = len(p.opened())
        for exists in (False, True):
            if exists:
                ideas.write_bytes(b"id\xc3\xa9e 1\n")
            before = len(p.edited())
            p.keys("ctrl+i")
            wait_for(lambda: len(p.edited()) > before, EFFECT_TIMEOUT, "the editor to start on Ctrl+I")
            call = p.edited()[before:]
            check(call == [[str(ideas).encode()]], f"Ctrl+I started the editor with {call}, expected {[str(ideas)]}")
            self.expect_no_popup("Ctrl+I")
            p.settle()
        check(ideas.read_bytes() == b"id\xc3\xa9e 1\n", "Ctrl+I changed the ideas file")
        ideas.unlink()
        check(len(p.opened()) == opened, f"Ctrl+I went to the desktop's opener: {p.opened()[opened:]}")
        check(os.listdir(p.workdir) == [], f"the program wrote {os.listdir(p.workdir)} in its working directory")

    def quit(self):
        p = self.p
        p.click(*edit_point("hcg"))
        p.settle()
        p.keys("ctrl+q")
        status = p.wait_exit()
        check(status == 0, f"Ctrl+Q from an edit ended the program with status {status}")

    def run(self):
        steps = [self.start_state, self.typing, self.profiles, self.report, self.caption_buttons, self.documents,
                 self.help_manual, self.ideas_file, self.quit]
        for step in steps:
            started = time.monotonic()
            step()
            print(f"PASS {step.__name__} ({time.monotonic() - started:.1f} s)", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--shots", help="folder for the screenshots")
    args = parser.parse_args()

    program = Program(args.program)
    sessions = []

    def checks():
        probe = Probe(args.probe, program.env)
        print("normal caption bars: " + ", ".join(f"{p} {hex_colour(c)}" for p, c in probe.normal.items()))
        program.start()
        sessions.append(Session(program, probe, args.shots))
        sessions[0].run()

    return run_checks(program, checks, on_failure=lambda: sessions and sessions[0].shot("failure"))


if __name__ == "__main__":
    sys.exit(main())
