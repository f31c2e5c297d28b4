#!/usr/bin/env python3
"""Times scripts/scaleout.sh on a large file: one process against parallel parts.

Usage: scaleout.py [--awk PATH] [--script PATH] [--dir DIR] [--mb N] [--runs N] [--jobs LIST]

Writes, once, a sales CSV file of N megabytes (default 2100) to DIR (default /tmp/awkscale),
outside the repository, and reuses it while its size stamp is unchanged. The built-in
summary (sum of the unit price, field 5, per region, field 2) is then run:
  - with -1, one process reading the whole file;
  - with the default plan (parts and jobs chosen from the file size and the cores);
  - with -j J for each J of LIST (default 1,2,4,8 and the number of cores).
Every result must be the same bytes as the -1 run's. Each line gives the median time of
--runs runs (default 3), the throughput in MB/s and the speedup over -1, and, taken just
before it, the 1-minute load average and the cores busy with other work during one second.
Three floors come first, which bound what the interpreter's jobs can reach: reading the
file from the disk (dd with direct I/O, past the page cache), reading it from the page
cache (cat), and cutting it into parts through parallel to jobs that only count bytes.
The file is read once beforehand so that the runs find it in the page cache (that needs
as much free memory as the file's size).
--script times another scaleout.sh (an older one, say) with the same options.
Exit status 1 when a result differs.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import gen  # noqa: E402

SEED = 20261222
SUMMARY = ["-F", ",", "-k", "2", "-c", "5"]


def make_input(folder, mb):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "sales.csv")
    stamp_path = os.path.join(folder, "stamp.json")
    want = {"mb": mb, "seed": SEED}
    try:
        with open(stamp_path) as f:
            if json.load(f) == want and os.path.exists(path):
                return path
    except (OSError, ValueError):
        pass
    print(f"writing {path} ({mb} MB, once)", flush=True)
    gen.sales_csv(path, mb * 1_000_000, random.Random(f"{SEED}-scaleout"))
    with open(stamp_path, "w") as f:
        json.dump(want, f)
    return path


def cpu_times():
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:]]
    return sum(fields), fields[3] + fields[4]     # all, idle + waiting for I/O


def load():
    """The 1-minute load average, and the cores busy with other work over the last second
    (the load average still counts the previous run's jobs for a while)."""
    with open("/proc/loadavg") as f:
        avg = f.read().split()[0]
    total0, idle0 = cpu_times()
    time.sleep(1)
    total1, idle1 = cpu_times()
    busy = (1 - (idle1 - idle0) / max(1, total1 - total0)) * os.cpu_count()
    return f"{avg:>5} {busy:5.1f}"


def timed(cmd, runs, out=subprocess.DEVNULL):
    """Median wall-clock seconds of RUNS runs of CMD, and its output of the last run."""
    times = []
    result = b""
    for _ in range(runs):
        start = time.perf_counter()
        p = subprocess.run(cmd, stdout=subprocess.PIPE if out is None else out,
                           stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C"))
        times.append(time.perf_counter() - start)
        if p.returncode != 0:
            raise SystemExit(f"{' '.join(cmd)} failed ({p.returncode}): {p.stderr.decode()}")
        result = p.stdout
    return statistics.median(times), result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--awk", default=os.path.join(REPO, "build", "awk"))
    ap.add_argument("--script", default=os.path.join(REPO, "scripts", "scaleout.sh"))
    ap.add_argument("--dir", default="/tmp/awkscale")
    ap.add_argument("--mb", type=int, default=2100)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--jobs", default=f"1,2,4,8,{os.cpu_count()}")
    args = ap.parse_args()
    awk = os.path.abspath(args.awk)
    if not os.access(awk, os.X_OK):
        raise SystemExit(f"no interpreter at {awk}; run scripts/build.sh or give --awk")
    path = make_input(args.dir, args.mb)
    mb = os.path.getsize(path) / 1e6
    scaleout = [os.path.abspath(args.script), "-A", awk]
    print(f"{path}: {mb:.0f} MB, {os.cpu_count()} cores, {args.runs} runs each (median)")
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)

    print(f"{'run':<34} {'seconds':>8} {'MB/s':>7} {'speedup':>8}  {'load':>5} {'busy':>5}")

    def row(name, seconds, base):
        speed = f"{base / seconds:8.2f}" if base else f"{'':8}"
        print(f"{name:<34} {seconds:8.3f} {mb / seconds:7.0f} {speed}  {row.load}", flush=True)

    row.load = load()
    try:
        direct = ["dd", f"if={path}", "of=/dev/null", "bs=4M", "iflag=direct", "status=none"]
        row("floor: read from the disk", timed(direct, args.runs)[0], None)
    except SystemExit as e:
        print(f"floor: read from the disk: not measured ({str(e).strip()})")
    row.load = load()
    row("floor: read from the page cache", timed(["cat", path], args.runs)[0], None)
    row.load = load()
    cut = ["parallel", "--will-cite", "--pipepart", "--block", "-3", "wc", "-c", "::::", path]
    row("floor: parts through parallel", timed(cut, args.runs)[0], None)

    row.load = load()
    base, want = timed(scaleout + ["-1"] + SUMMARY + [path], args.runs, out=None)
    row("scaleout.sh -1", base, None)
    runs = [("scaleout.sh (default plan)", [])]
    runs += [(f"scaleout.sh -j {j}", ["-j", j]) for j in args.jobs.split(",")]
    differ = 0
    for name, extra in runs:
        row.load = load()
        seconds, got = timed(scaleout + extra + SUMMARY + [path], args.runs, out=None)
        if got != want:
            differ += 1
            name += " (RESULT DIFFERS)"
        row(name, seconds, base)
    print("results: " + ("identical to -1" if not differ else f"{differ} differ from -1"))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
