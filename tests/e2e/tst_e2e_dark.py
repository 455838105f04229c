#!/usr/bin/env python3
"""End-to-end test of the real serolis binary on a dark desktop: the GTK 3 platform theme in
Adwaita-dark (set by the caller: QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark). After the "T21"
profile, chosen by keyboard, every finding and action text and the caption of a panel whose value
is normal must reach a contrast of 4.5:1 against what it is drawn on, judged from the screenshot's
pixels. The screenshot is kept (--shots) to be looked at.

Run under script/xvfb-exec (ctest does): tst_e2e_dark.py --program <serolis> --probe <e2e_probe> [--shots DIR]
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serolis_e2e import (  # noqa: E402
    RESULT_PANELS, Probe, Program, Shot, caption_bar_rect, check, hex_colour, key_name,
    run_checks, wait_for)

EFFECT_TIMEOUT = 10.0
READABLE = 4.5
# The texts that hold something after "T21" (the obstetric panel holds nothing then).
T21_TEXTS = ["fauxpo", "chromo", "malfo"]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readability(shot, rect):
    """(ink, ground, ratio): the ground is the commonest colour of the rectangle, the ink the pixel
    that stands out most from it (glyph stems carry the full text colour)."""
    counts = shot.colours(rect)
    ground = counts.most_common(1)[0][0]
    ink = max(counts, key=lambda c: contrast(c, ground))
    return ink, ground, contrast(ink, ground)


def finding_rect(panel):
    """The finding's line: the top of the panel's child area, below its caption bar."""
    x, y, w, _ = RESULT_PANELS[panel]
    return (x + 4, y + 27, w - 8, 15)


def action_rect(panel):
    """The action's line, at the bottom of the child area."""
    x, y, w, h = RESULT_PANELS[panel]
    return (x + 4, y + h - 19, w - 8, 15)


def caption_text_rect(panel):
    """The caption text, after the panel's icon; short of the caption buttons."""
    x, y, w, h = caption_bar_rect(panel)
    return (x + 26, y + 2, 60, h - 4)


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
        # After T21 the estriol panel's value is normal: its bar is the desktop's caption colour.
        measured.append(("e3 caption", readability(shot, program.screen_rect(caption_text_rect("e3")))))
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
