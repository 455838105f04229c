#!/usr/bin/env python3
"""The installed program: started as a user starts it from the desktop's menu, it shows its window
with its title, Ctrl+P opens the print preview of its report (Qt's print support, from the package's
dependencies) and Escape closes it, and Ctrl+Q ends it with status 0. Judged on the X server named by
DISPLAY.

Run under script/xvfb-exec: tst_installed.py /usr/bin/serolis
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from serolis_e2e import Program, check, run_checks, wait_for  # noqa: E402

PREVIEW_TIMEOUT = 30.0


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = Program(sys.argv[1])

    def checks():
        window = program.start()
        check(program.title() == "Serolis", f"the window is titled {program.title()!r}")
        print(f"window {window.width}x{window.height}, titled {program.title()!r}")
        program.keys("ctrl+p")
        boxes = wait_for(program.others, PREVIEW_TIMEOUT, "the print preview")
        check(len(boxes) == 1 and not boxes[0].popup, f"Ctrl+P opened {boxes}")
        print(f"print preview {boxes[0].width}x{boxes[0].height}, titled {program.title(boxes[0].id)!r}")
        program.settle()
        program.x.focus(boxes[0].id)
        program.keys("Escape")
        wait_for(lambda: not program.others(), PREVIEW_TIMEOUT, "the print preview to close")
        program.x.focus(window.id)
        program.settle()
        program.keys("ctrl+q")
        status = program.wait_exit()
        check(status == 0, f"Ctrl+Q ended the program with status {status}")

    return run_checks(program, checks, output_fails=True)


if __name__ == "__main__":
    sys.exit(main())
