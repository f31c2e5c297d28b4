#!/usr/bin/env python3
"""Runs every program in examples/ on its sample input and compares the results.

Usage: examples_test.py AWK [EXAMPLES_DIR]

For examples/NAME.awk the command line is the contents of NAME.args (split as a shell
would) or, without that file, "-f NAME.awk NAME.in". Standard output must equal NAME.out,
standard error NAME.err (empty when that file is absent), and the exit status must be 0.

A pair NAME.map.awk and NAME.merge.awk is a scale-out job: the map program runs on parts of
NAME.in and the merge program on the map's output of all parts. The merged result must equal
NAME.out however NAME.in is cut: whole, in two at every line, one line per part, and with
the parts' output in reverse order.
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


def run_pair(awk, folder, name):
    env = dict(os.environ, LC_ALL="C")
    prog = {half: os.path.join(folder, f"{name}.{half}.awk") for half in ("map", "merge")}

    def run(half, data):
        p = subprocess.run([awk, "-f", prog[half]], input=data, env=env,
                           capture_output=True, timeout=30)
        if p.returncode != 0 or p.stderr:
            raise RuntimeError(f"{half} exited {p.returncode}: {p.stderr!r}")
        return p.stdout

    with open(os.path.join(folder, name + ".in"), "rb") as f:
        lines = f.read().splitlines(keepends=True)
    with open(os.path.join(folder, name + ".out"), "rb") as f:
        want = f.read()
    cuts = {"whole": [b"".join(lines)]}
    for i in range(1, len(lines)):
        cuts[f"cut after line {i}"] = [b"".join(lines[:i]), b"".join(lines[i:])]
    cuts["one line per part"] = lines
    cuts["one line per part, reversed"] = lines[::-1]
    problems = []
    try:
        for what, parts in cuts.items():
            got = run("merge", b"".join(run("map", part) for part in parts))
            if got != want:
                problems.append(f"{what}: merged output differs:\n--- got\n"
                                f"{got.decode(errors='replace')}--- expected\n"
                                f"{want.decode(errors='replace')}")
                break
    except (RuntimeError, subprocess.TimeoutExpired) as e:
        problems.append(str(e))
    return problems


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    awk = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "examples")
    files = os.listdir(folder)
    pairs = {f[:-len(".map.awk")] for f in files if f.endswith(".map.awk")}
    names = sorted(f[:-4] for f in files if f.endswith(".awk")
                   and not f.endswith((".map.awk", ".merge.awk")))
    names += sorted(pairs)
    if not names:
        raise SystemExit(f"no examples in {folder}")
    failed = 0
    for name in names:
        problems = run_pair(awk, folder, name) if name in pairs else run_example(awk, folder, name)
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
