#!/usr/bin/env python3
"""End-to-end test of the real serolis binary under a desktop accent chosen by the user: Qt's qt6ct
platform theme with a colour scheme whose only change is its selection colour (Highlight), as a
user sets a red, orange or dark accent. Four values are typed as a clinician types them, one per
state: the denominator low ("100", orange), AFP normal ("1,2"), beta-hCG very low ("0,1", black)
and estriol high ("2,2", red). Judged from the screenshot's pixels:

- each alert bar shows its own colour, and the normal AFP bar a colour that none of them can be
  taken for: not near black, not a warm hue, well apart from each of them in OKLab;
- an accent that can pass for nothing of the kind (the blue control run) is the one the normal bar
  shows, darkened where its caption needs it: so the scheme did reach the program;
- every caption text reaches 4.5:1 on its bar.

Run under script/xvfb-exec (ctest does):
  tst_e2e_accent.py --program <serolis> --probe <e2e_probe> --accent '#ee0000' [--control] [--shots DIR]
"""

import argparse
import math
import os
import shutil
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serolis_e2e import (  # noqa: E402
    BLACK, ORANGE, READABLE, RED, RESULT_PANELS, Program, Shot, caption_bar_rect, caption_text_rect, check,
    edit_point, hex_colour, oklab, readability, run_checks, wait_for)

EFFECT_TIMEOUT = 10.0
SCHEME = "/usr/share/qt6ct/colors/airy.conf"
HIGHLIGHT = 12  # the colour role's place in each line of a qt6ct scheme
TYPED = [("triplo", "100", ORANGE), ("afp", "1,2", None), ("hcg", "0,1", BLACK), ("e3", "2,2", RED)]
# A normal bar must keep this far from each alert colour in OKLab: ten times the least difference
# it tells (0.02).
APART = 0.2


def parse_rgb(text):
    h = text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hue_and_chroma(rgb):
    _, a, b = oklab(rgb)
    return math.degrees(math.atan2(b, a)) % 360, math.hypot(a, b)


def install_scheme(program, accent):
    """A qt6ct configuration in the program's private XDG_CONFIG_HOME: airy with another accent."""
    folder = os.path.join(program.env["XDG_CONFIG_HOME"], "qt6ct")
    os.makedirs(folder, exist_ok=True)
    scheme = os.path.join(folder, "accent.conf")
    lines = []
    with open(SCHEME) as f:
        for line in f:
            key, sep, value = line.partition("=")
            if sep and key.endswith("_colors"):
                colours = [c.strip() for c in value.split(",")]
                colours[HIGHLIGHT] = "#ff" + accent.lstrip("#")
                line = key + "=" + ", ".join(colours) + "\n"
            lines.append(line)
    with open(scheme, "w") as f:
        f.writelines(lines)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as f:
        f.write(f"[Appearance]\ncolor_scheme_path={scheme}\ncustom_palette=true\n")
    program.env["QT_QPA_PLATFORMTHEME"] = "qt6ct"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--accent", required=True, help="the scheme's selection colour, #rrggbb")
    parser.add_argument("--control", action="store_true", help="the accent must show on the normal bar")
    parser.add_argument("--shots", help="folder for the screenshot")
    args = parser.parse_args()
    check(shutil.which("qt6ct") or os.path.exists(SCHEME), "qt6ct is not installed")

    program = Program(args.program)
    install_scheme(program, args.accent)
    accent = parse_rgb(args.accent)

    def bar(shot, panel):
        return shot.colours(program.screen_rect(caption_bar_rect(panel))).most_common(1)[0][0]

    def checks():
        program.start()
        for panel, text, _ in TYPED:
            program.click(*edit_point(panel))
            program.type(text)
        program.keys("Tab")
        expected = {panel: colour for panel, _, colour in TYPED if colour}
        shot = wait_for(lambda: (lambda s: s if all(bar(s, p) == c for p, c in expected.items()) else None)(Shot()),
                        EFFECT_TIMEOUT, "the alert bars in red, orange and black")
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            w = program.window
            shot.save(os.path.join(args.shots, f"accent-{args.accent.lstrip('#')}.png"),
                      crop=(w.x, w.y, w.width, w.height))

        normal = bar(shot, "afp")
        lightness = oklab(normal)[0]
        hue, chroma = hue_and_chroma(normal)
        print(f"accent {args.accent}: the normal AFP bar is {hex_colour(normal)} "
              f"(OKLab L {lightness:.2f}, chroma {chroma:.3f}, hue {hue:.0f})")
        check(lightness >= 0.40, f"the normal bar {hex_colour(normal)} is near black")
        check(chroma < 0.04 or 115 < hue < 340, f"the normal bar {hex_colour(normal)} has a warm hue ({hue:.0f})")
        for colour in (RED, ORANGE, BLACK):
            apart = math.dist(oklab(normal), oklab(colour))
            check(apart > APART, f"the normal bar {hex_colour(normal)} is {apart:.2f} from {hex_colour(colour)}")
        if args.control:
            accent_hue, _ = hue_and_chroma(accent)
            check(abs((hue - accent_hue + 180) % 360 - 180) < 10,
                  f"the normal bar {hex_colour(normal)} is not the accent {args.accent}: did the scheme load?")

        measured = []
        for panel in ("triplo", "afp", "hcg", "e3") + tuple(RESULT_PANELS):
            ink, ground, ratio = readability(shot, program.screen_rect(caption_text_rect(panel)))
            measured.append(ratio)
            print(f"{panel} caption: {hex_colour(ink)} on {hex_colour(ground)}, {ratio:.2f}:1")
        check(min(measured) >= READABLE, "a caption reads below 4.5:1 on its bar")

    return run_checks(program, checks)


if __name__ == "__main__":
    sys.exit(main())
