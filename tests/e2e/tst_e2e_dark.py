#!/usr/bin/env python3
"""End-to-end test of the real serolis binary on a dark desktop: the GTK 3 platform theme in
Adwaita-dark (set by the caller: QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark). After the "T21"
profile, chosen by keyboard, every finding and action text and every caption must reach a
contrast of 4.5:1 against what it is drawn on, judged from the screenshot's pixels. The screenshot is kept (--shots) to be looked at.

Run under script/xvfb-exec (ctest does): tst_e2e_dark.py --program <serolis> --probe <e2e_probe> [--shots DIR]
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serolis_e2e import (  # noqa: E402
    READABLE, RESULT_PANELS, Probe, Program, Shot, caption_bar_rect, caption_text_rect, check, hex_colour,
    key_name, luminance, readability, run_checks, wait_for)

EFFECT_TIMEOUT = 10.0
# The texts that hold something after "T21" (the obstetric panel holds nothing then).
T21_TEXTS = ["fauxpo", "chromo", "malfo"]


def finding_rect(panel):
    """The finding's line: the top of the panel's child area, below its caption bar."""
    x, y, w, _ = RESULT_PANELS[panel]
    return (x + 4, y + 27, w - 8, 15)


def action_rect(panel):
    """The action's line, at the bottom of the child area."""
    x, y, w, h = RESULT_PANELS[panel]
    return (x + 4, y + h - 19, w - 8, 15)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--shots", help="folder for the screenshot")
    args = parser.parse_args()

    program = Program(args.program)

    def checks():
        probe = Probe(args.probe, program.env)
        program.start()
        path = probe.path("T21")
        keys = ["alt+" + key_name(Probe.accelerator(probe.menus[path[0]][1]))] + \
               [key_name(Probe.accelerator(probe.menus[e][1])) for e in path[1:]]
        program.keys(*keys)
        wait_for(lambda: program.title() == "T21", EFFECT_TIMEOUT, "the T21 profile")
        wait_for(lambda: not program.others(), EFFECT_TIMEOUT, "the menus to close")
        program.settle()
        shot = Shot()
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            w = program.window
            shot.save(os.path.join(args.shots, "dark-T21.png"), crop=(w.x, w.y, w.width, w.height))

        # The theme took: the menu bar's free right end is dark.
        w = program.window
        bar = shot.pixel(w.x + w.width - 10, w.y + program.menubar_height // 2)
        check(luminance(bar) < 0.1, f"the menu bar is {hex_colour(bar)}: the dark theme did not load")

        measured = []
        for panel in T21_TEXTS:
            measured.append((f"{panel} finding", readability(shot, program.screen_rect(finding_rect(panel)))))
            measured.append((f"{panel} action", readability(shot, program.screen_rect(action_rect(panel)))))
        # Every caption: after T21 the estriol panel's value is normal (its bar is the desktop's
        # caption colour), the other input panels alert, the result panels keep their blue.
        for panel in ("triplo", "afp", "hcg", "e3") + tuple(RESULT_PANELS):
            measured.append((f"{panel} caption", readability(shot, program.screen_rect(caption_text_rect(panel)))))
        for name, (ink, ground, ratio) in measured:
            print(f"{name}: {hex_colour(ink)} on {hex_colour(ground)}, {ratio:.2f}:1")
        short = [name for name, (_, _, ratio) in measured if ratio < READABLE]
        check(not short, "unreadable on the dark desktop: " + ", ".join(short))
        bar_colour = shot.colours(program.screen_rect(caption_bar_rect("e3"))).most_common(1)[0][0]
        check(bar_colour == probe.normal["e3"],
              f"the estriol bar is {hex_colour(bar_colour)}, not its normal colour {hex_colour(probe.normal['e3'])}")

    return run_checks(program, checks)


if __name__ == "__main__":
    sys.exit(main())
