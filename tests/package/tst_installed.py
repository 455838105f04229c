#!/usr/bin/env python3
"""The installed program: started as a user starts it from the desktop's menu, it shows its window
with its title, and Ctrl+Q ends it with status 0. Judged on the X server named by DISPLAY.

Run under script/xvfb-exec: tst_installed.py /usr/bin/serolis
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from serolis_e2e import Failure, Program, check  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    started = time.monotonic()
    program = Program(sys.argv[1])
    failed = True
    try:
        window = program.start()
        check(program.title() == "Serolis", f"the window is titled {program.title()!r}")
        print(f"window {window.width}x{window.height}, titled {program.title()!r}")
        program.keys("ctrl+q")
        status = program.wait_exit()
        check(status == 0, f"Ctrl+Q ended the program with status {status}")
        failed = False
    except Failure as failure:
        print(f"FAIL {failure}", file=sys.stderr)
    finally:
        err = program.stderr() if program.process else ""
        program.close()
    if err:
        print("program's output:\n" + err, file=sys.stderr)
        failed = True
    print(f"{'FAILED' if failed else 'passed'} in {time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
