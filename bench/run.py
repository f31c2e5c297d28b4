#!/usr/bin/env python3
"""Times our interpreter against Perl, and against Lua 5.4 where a task has a Lua twin.

Usage: run.py [--awk PATH] [--dir DIR] [--mb N] [--runs N] [--small] [TASK...]

Generates the inputs if needed (gen.py: fixed seed, DIR defaults to /tmp/awkbench, N MB
per file, default 100), then for every task in tasks/ (or the ones named):
  1. runs NAME.awk with our interpreter, NAME.pl with perl and, when both NAME.lua and
     lua5.4 (Debian package "lua5.4") are there, NAME.lua with lua5.4, once each, and checks
     that their outputs are the same bytes;
  2. times them in turn, --runs times (default 5; 0 only checks the outputs), with the
     output going to /dev/null;
  3. prints the median wall-clock times, the ratios ours/perl and ours/lua, and the peak
     resident memory of ours and perl's (measured through /usr/bin/time, Debian package
     "time"), and at the end the geometric mean of the ratios of each group of tasks.
A task names its input in a "# input: FILE" line ("none" for a BEGIN-only program), any
extra options for our interpreter in a "# args: ..." line and its group in a "# group: NAME"
line (the tasks without one form the first group). A task without input may give a
smaller size in a "# small: N" line: with --small (the check of the outputs) it gets
"-v size=N" and its twins the argument N. All programs run with LC_ALL=C, also for the
"sort" commands that some tasks pipe their results through.
Exit status 1 when an output differed.
"""
import argparse
import filecmp
import math
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen  # noqa: E402


def read_task(name):
    header = {"input": "none", "args": "", "group": "", "small": ""}
    with open(os.path.join(HERE, "tasks", name + ".awk")) as f:
        for line in f:
            if not line.startswith("#"):
                break
            key, sep, value = line[1:].strip().partition(":")
            if sep and key in header:
                header[key] = value.strip()
    return header


LUA = shutil.which("lua5.4")


def commands(awk, name, header, folder, small):
    """The commands of ours, perl and lua (None without a Lua twin or without lua5.4)."""
    inputs = [] if header["input"] == "none" else [os.path.join(folder, header["input"])]
    size = [header["small"]] if small and header["small"] else []
    ours = [awk] + shlex.split(header["args"]) + [a for s in size for a in ("-v", "size=" + s)] \
        + ["-f", os.path.join(HERE, "tasks", name + ".awk")]
    perl = ["perl", os.path.join(HERE, "tasks", name + ".pl")]
    twin = os.path.join(HERE, "tasks", name + ".lua")
    lua = [LUA, twin] + inputs + size if LUA and os.path.exists(twin) else None
    return ours + inputs, perl + inputs + size, lua


# A child's peak memory as the kernel reports it also counts the memory of the process it
# was started from, so the programs are started through GNU time, a small process, which
# reports their own peak; without it the peak is not measured.
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_once(cmd, out_path, stats_path):
    """Runs cmd with stdout to out_path; returns (seconds, peak KB or None, exit status)."""
    env = dict(os.environ, LC_ALL="C")
    full = [TIME, "-q", "-f", "%M", "-o", stats_path] + cmd if TIME else cmd
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        status = subprocess.run(full, stdout=out, stdin=subprocess.DEVNULL, env=env).returncode
        elapsed = time.perf_counter() - start
    peak = None
    if TIME:
        with open(stats_path) as f:
            lines = f.read().split()
        peak = int(lines[-1]) if lines and lines[-1].isdigit() else None
    return elapsed, peak, status


def same_output(cmds, folder, name):
    """cmds: (who, command) pairs, ours first; None when every output is ours."""
    stats = os.path.join(folder, "out", "time.txt")
    paths = []
    for who, cmd in cmds:
        path = os.path.join(folder, "out", f"{name}.{who}.out")
        _, _, status = run_once(cmd, path, stats)
        if status != 0:
            return f"exit status {status} ({who})"
        paths.append(path)
    for path in paths[1:]:
        if not filecmp.cmp(paths[0], path, shallow=False):
            return f"outputs differ: {paths[0]} {path}"
    return None


def megabytes(kb):
    return f"{kb / 1024:8.1f}" if kb is not None else f"{'-':>8}"


def main():
    ap = argparse.ArgumentParser(description="Times our awk against perl.")
    ap.add_argument("--awk", default=os.path.join(HERE, "..", "build", "awk"))
    ap.add_argument("--dir", default="/tmp/awkbench")
    ap.add_argument("--mb", type=int, default=100)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--small", action="store_true",
                    help="the smaller sizes of the tasks that have one (for the check)")
    ap.add_argument("tasks", nargs="*")
    args = ap.parse_args()
    awk = os.path.abspath(args.awk)
    if not os.access(awk, os.X_OK):
        raise SystemExit(f"no interpreter at {awk}; build it first (scripts/build.sh) or give --awk")
    gen.generate(args.dir, args.mb)
    os.makedirs(os.path.join(args.dir, "out"), exist_ok=True)
    names = args.tasks or sorted(f[:-4] for f in os.listdir(os.path.join(HERE, "tasks"))
                                 if f.endswith(".awk"))

    print(f"{args.mb} MB inputs in {args.dir}, {args.runs} runs each, medians"
          + ("" if LUA else "; lua5.4 is not installed, so no Lua column"))
    print(f"{'task':<16} {'input':<11} {'ours s':>8} {'perl s':>8} {'ratio':>6} "
          f"{'lua s':>8} {'ratio':>6} {'ours MB':>8} {'perl MB':>8}")
    ratios = {}     # group -> {"perl": [...], "lua": [...]}
    bad = 0
    for name in sorted(names, key=lambda n: (read_task(n)["group"], n)):
        header = read_task(name)
        ours, perl, lua = commands(awk, name, header, args.dir, args.small)
        cmds = [("ours", ours), ("perl", perl)] + ([("lua", lua)] if lua else [])
        problem = same_output(cmds, args.dir, name)
        if problem:
            bad += 1
            print(f"{name:<16} {header['input']:<11} {problem}")
            continue
        if args.runs == 0:
            print(f"{name:<16} {header['input']:<11} same output"
                  + (" (ours, perl, lua)" if lua else " (ours, perl)"))
            continue
        times = {who: [] for who, _ in cmds}
        peak = {who: None for who, _ in cmds}
        stats = os.path.join(args.dir, "out", "time.txt")
        for _ in range(args.runs):
            for who, cmd in cmds:
                t, kb, _ = run_once(cmd, os.devnull, stats)
                times[who].append(t)
                if kb is not None:
                    peak[who] = max(peak[who] or 0, kb)
        med = {who: statistics.median(ts) for who, ts in times.items()}
        group = ratios.setdefault(header["group"], {"perl": [], "lua": []})
        row = f"{name:<16} {header['input']:<11} {med['ours']:8.3f}"
        for who in ("perl", "lua"):
            if who in med:
                ratio = med["ours"] / med[who] if med[who] > 0 else float("inf")
                group[who].append(ratio)
                row += f" {med[who]:8.3f} {ratio:6.2f}"
            else:
                row += f" {'-':>8} {'-':>6}"
        print(row + f" {megabytes(peak['ours'])} {megabytes(peak['perl'])}", flush=True)
    for group, rs in ratios.items():
        what = f"the {group} tasks" if group else "the tasks without a group"
        for who in ("perl", "lua"):
            if rs[who]:
                geo = math.exp(sum(math.log(r) for r in rs[who]) / len(rs[who]))
                print(f"geometric mean of ratios ours/{who} over {what}: {geo:.3f} "
                      f"({len(rs[who])} tasks)")
    if bad:
        print(f"{bad} tasks had differing outputs")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
