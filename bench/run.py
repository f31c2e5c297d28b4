#!/usr/bin/env python3
"""Times our interpreter against Perl on the benchmark tasks.

Usage: run.py [--awk PATH] [--dir DIR] [--mb N] [--runs N] [TASK...]

Generates the inputs if needed (gen.py: fixed seed, DIR defaults to /tmp/awkbench, N MB
per file, default 100), then for every task in tasks/ (or the ones named):
  1. runs NAME.awk with our interpreter and NAME.pl with perl once each and checks that
     their outputs are the same bytes;
  2. times both, alternately, --runs times (default 5; 0 only checks the outputs), with
     the output going to /dev/null;
  3. prints the median wall-clock times, the ratio ours/perl, and the peak resident memory
     of each (measured through /usr/bin/time, Debian package "time"), and at the end the
     geometric mean of the ratios.
A task names its input in a "# input: FILE" line ("none" for a BEGIN-only program) and
any extra options for our interpreter in a "# args: ..." line. Both programs run with
LC_ALL=C, also for the "sort" commands that some tasks pipe their results through.
Exit status 1 when an output differed.
"""
import argparse
import filecmp
import math
import os
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen  # noqa: E402


def read_task(name):
    header = {"input": "none", "args": ""}
    with open(os.path.join(HERE, "tasks", name + ".awk")) as f:
        for line in f:
            if not line.startswith("#"):
                break
            key, sep, value = line[1:].strip().partition(":")
            if sep and key in header:
                header[key] = value.strip()
    return header


def commands(awk, name, header, folder):
    inputs = [] if header["input"] == "none" else [os.path.join(folder, header["input"])]
    ours = [awk] + shlex.split(header["args"]) + ["-f", os.path.join(HERE, "tasks", name + ".awk")]
    perl = ["perl", os.path.join(HERE, "tasks", name + ".pl")]
    return ours + inputs, perl + inputs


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


def same_output(ours, perl, folder, name):
    a = os.path.join(folder, "out", name + ".awk.out")
    b = os.path.join(folder, "out", name + ".pl.out")
    stats = os.path.join(folder, "out", "time.txt")
    _, _, sa = run_once(ours, a, stats)
    _, _, sb = run_once(perl, b, stats)
    if sa != 0 or sb != 0:
        return f"exit status {sa} (ours) / {sb} (perl)"
    if not filecmp.cmp(a, b, shallow=False):
        return f"outputs differ: {a} {b}"
    return None


def megabytes(kb):
    return f"{kb / 1024:8.1f}" if kb is not None else f"{'-':>8}"


def main():
    ap = argparse.ArgumentParser(description="Times our awk against perl.")
    ap.add_argument("--awk", default=os.path.join(HERE, "..", "build", "awk"))
    ap.add_argument("--dir", default="/tmp/awkbench")
    ap.add_argument("--mb", type=int, default=100)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("tasks", nargs="*")
    args = ap.parse_args()
    awk = os.path.abspath(args.awk)
    if not os.access(awk, os.X_OK):
        raise SystemExit(f"no interpreter at {awk}; build it first (scripts/build.sh) or give --awk")
    gen.generate(args.dir, args.mb)
    os.makedirs(os.path.join(args.dir, "out"), exist_ok=True)
    names = args.tasks or sorted(f[:-4] for f in os.listdir(os.path.join(HERE, "tasks"))
                                 if f.endswith(".awk"))

    print(f"{args.mb} MB inputs in {args.dir}, {args.runs} runs each, medians")
    print(f"{'task':<16} {'input':<11} {'ours s':>8} {'perl s':>8} {'ratio':>6} "
          f"{'ours MB':>8} {'perl MB':>8}")
    ratios = []
    bad = 0
    for name in names:
        header = read_task(name)
        ours, perl = commands(awk, name, header, args.dir)
        problem = same_output(ours, perl, args.dir, name)
        if problem:
            bad += 1
            print(f"{name:<16} {header['input']:<11} {problem}")
            continue
        if args.runs == 0:
            print(f"{name:<16} {header['input']:<11} same output")
            continue
        times = {"ours": [], "perl": []}
        peak = {"ours": None, "perl": None}
        stats = os.path.join(args.dir, "out", "time.txt")
        for _ in range(args.runs):
            for who, cmd in (("ours", ours), ("perl", perl)):
                t, kb, _ = run_once(cmd, os.devnull, stats)
                times[who].append(t)
                if kb is not None:
                    peak[who] = max(peak[who] or 0, kb)
        mo, mp = statistics.median(times["ours"]), statistics.median(times["perl"])
        ratio = mo / mp if mp > 0 else float("inf")
        ratios.append(ratio)
        print(f"{name:<16} {header['input']:<11} {mo:8.3f} {mp:8.3f} {ratio:6.2f} "
              f"{megabytes(peak['ours'])} {megabytes(peak['perl'])}", flush=True)
    if ratios:
        geo = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
        print(f"geometric mean of ratios ours/perl: {geo:.3f} over {len(ratios)} tasks")
    if bad:
        print(f"{bad} tasks had differing outputs")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
