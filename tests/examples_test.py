#!/usr/bin/env python3
"""Runs every program in examples/ on its sample input and compares the results.

Usage: examples_test.py AWK [EXAMPLES_DIR]

For examples/NAME.awk the command line is the contents of NAME.args (split as a shell
would) or, without that file, "-f NAME.awk NAME.in". Standard output must equal NAME.out,
standard error NAME.err (empty when that file is absent), and the exit status must be 0.
"""
import os
import shlex
import subprocess
import sys


def run_example(awk, folder, name):
    args_file = os.path.join(folder, name + ".args")
    if os.path.exists(args_file):
        with open(args_file) as f:
            args = shlex.split(f.read())
    else:
        args = ["-f", name + ".awk", name + ".in"]
    env = dict(os.environ, LC_ALL="C")
    try:
        p = subprocess.run([awk] + args, cwd=folder, env=env, capture_output=True,
                           stdin=subprocess.DEVNULL, timeout=30)
    except subprocess.TimeoutExpired:
        return ["timed out"]

    def expected(suffix):
        path = os.path.join(folder, name + suffix)
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as f:
            return f.read()

    problems = []
    if p.returncode != 0:
        problems.append(f"exit status {p.returncode}")
    if p.stdout != expected(".out"):
        problems.append(f"stdout differs:\n--- got\n{p.stdout.decode(errors='replace')}"
                        f"--- expected\n{expected('.out').decode(errors='replace')}")
    if p.stderr != expected(".err"):
        problems.append(f"stderr differs: got {p.stderr!r}, expected {expected('.err')!r}")
    return problems


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    awk = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "examples")
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".awk"))
    if not names:
        raise SystemExit(f"no examples in {folder}")
    failed = 0
    for name in names:
        problems = run_example(awk, folder, name)
        if problems:
            failed += 1
            print(f"FAIL {name}")
            for line in problems:
                print("  " + line)
        else:
            print(f"ok   {name}")
    print(f"{len(names) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
