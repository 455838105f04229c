#!/usr/bin/env python3
"""The installed program: started as a user starts it from the desktop's menu, it shows its window
with its title, and Ctrl+Q ends it with status 0. Judged on the X server named by DISPLAY.

Run under script/xvfb-exec: tst_installed.py /usr/bin/serolis
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from serolis_e2e import Program, check, run_checks  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = Program(sys.argv[1])

    def checks():
        window = program.start()
        check(program.title() == "Serolis", f"the window is titled {program.title()!r}")
        print(f"window {window.width}x{window.height}, titled {program.title()!r}")
        program.keys("ctrl+q")
        status = program.wait_exit()
        check(status == 0, f"Ctrl+Q ended the program with status {status}")

    return run_checks(program, checks, output_fails=True)


if __name__ == "__main__":
    sys.exit(main())
