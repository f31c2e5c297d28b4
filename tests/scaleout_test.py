#!/usr/bin/env python3
"""scripts/scaleout.sh gives the result of one process however the input is cut.

Usage: scaleout_test.py AWK        (exits 77, "skipped", when GNU parallel is missing)

The per-key summary is checked against sums computed here exactly (math.fsum, rounded
once), on data whose plain running sums come out differently when the input is cut into
parts; then part boundaries (lines of a fixed length, a last line without a newline,
several files, an empty file), the stream route, one's own map and merge, and failures.
"""
import collections
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCALEOUT = os.path.join(REPO, "scripts", "scaleout.sh")


def summary(files, key=1, col=2, sep=","):
    """The built-in summary of the records of FILES (each file's lines, the last one
    with or without a newline): key, count, sum, min, max, mean, sorted by key."""
    vals = collections.defaultdict(list)
    for path in files:
        with open(path) as f:
            for line in f.read().splitlines():
                fields = line.split(sep)
                vals[fields[key]].append(float(fields[col]))
    rows = []
    for k in sorted(vals):
        v = vals[k]
        s = math.fsum(v)
        rows.append("%s\t%d\t%.15g\t%.15g\t%.15g\t%.6f\n" % (k, len(v), s, min(v), max(v), s / len(v)))
    return "".join(rows)


def plain_sums_differ(path, parts):
    """How many keys' plain running sums, printed with 15 digits, differ between the
    whole file and the sum of its PARTS parts' sums."""
    with open(path) as f:
        rows = [line.split(",") for line in f.read().splitlines()]
    whole = collections.defaultdict(float)
    for _, k, v in rows:
        whole[k] += float(v)
    merged = collections.defaultdict(float)
    size = (len(rows) + parts - 1) // parts
    for i in range(0, len(rows), size):
        part = collections.defaultdict(float)
        for _, k, v in rows[i:i + size]:
            part[k] += float(v)
        for k, s in part.items():
            merged[k] += s
    return sum("%.15g" % whole[k] != "%.15g" % merged[k] for k in whole)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    if shutil.which("parallel") is None:
        print("GNU parallel is not installed; skipping (install it with: sudo apt-get install -y parallel)")
        sys.exit(77)
    awk = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp()
    try:
        sys.exit(run_all(awk, tmp))
    finally:
        shutil.rmtree(tmp)


def run_all(awk, tmp):
    def path(name):
        return os.path.join(tmp, name)

    def scaleout(args, stdin=None):
        with open(stdin, "rb") if stdin else open(os.devnull, "rb") as f:
            return subprocess.run([SCALEOUT, "-A", awk] + args, stdin=f, capture_output=True,
                                  text=True, cwd=tmp, timeout=120)

    failures = []
    checks = 0

    def check(what, ok, detail=""):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print(f"FAIL: {what}\n{detail}")

    def check_run(what, args, want, stdin=None, route=None, sort=False):
        p = scaleout(args, stdin)
        got = "".join(sorted(p.stdout.splitlines(keepends=True))) if sort else p.stdout
        detail = f"status {p.returncode}, stderr:\n{p.stderr}"
        if got != want:
            diff = [f"- {w!r}\n+ {g!r}" for w, g in zip(want.splitlines(), got.splitlines()) if w != g]
            detail += "first differences:\n" + "\n".join(diff[:4])
        check(what, p.returncode == 0 and got == want, detail)
        if route:
            check(f"{what}: route", route in p.stderr, f"plan: {p.stderr!r}")

    # About 4 MB of "id,key,value" lines: 300 keys of a skewed distribution, values with
    # two decimals, which no double holds exactly.
    rng = random.Random(20261222)
    keys = [f"k{i:03d}" for i in range(300)]
    weights = [1 / (i + 1) for i in range(300)]
    with open(path("sales.csv"), "w") as f:
        for i, k in enumerate(rng.choices(keys, weights, k=200000)):
            f.write(f"{i},{k},{rng.randint(-100000, 9999999) / 100:.2f}\n")
    want = summary([path("sales.csv")])
    cols = ["-F", ",", "-k", "2", "-c", "3"]
    differ = plain_sums_differ(path("sales.csv"), 16)
    check("plain sums of the data depend on the cut", differ > 0, f"{differ} keys differ")

    sales = path("sales.csv")
    check_run("one process", ["-1"] + cols + [sales], want)
    check_run("one process, standard input", ["-1"] + cols, want, stdin=sales)
    for jobs, block in [("4", "256k"), ("7", "100k"), ("1", "64k"), ("8", "32k"), ("15", "1000001")]:
        check_run(f"{jobs} jobs, parts of {block}", ["-v", "-j", jobs, "-b", block] + cols + [sales],
                  want, route="cut in place")
    check_run("part size and jobs chosen", ["-v"] + cols + [sales], want, route="cut in place")
    check_run("standard input in blocks", ["-v", "-j", "4", "-b", "300k"] + cols, want,
              stdin=sales, route="a stream")

    # Part boundaries. fixed.csv has lines of 20 bytes, so parts of 2000 bytes end exactly
    # at a newline; open.csv's last line has no newline and a key of its own, and a key
    # holds a tab, which partial lines also separate fields with; empty.csv is empty. open.csv comes first, so its last line must not join the next file's first.
    with open(path("fixed.csv"), "w") as f:
        for i in range(1000):
            f.write(f"{i:05d},k{i % 7:02d},{rng.randint(0, 999999) / 100:09.2f}\n")
    with open(path("open.csv"), "w") as f:
        for i in range(500):
            key = "a\ttab" if i % 50 == 7 else f"k{i % 5:02d}"
            f.write(f"{i},{key},{rng.randint(-99999, 99999) / 100:.2f}\n")
        f.write("500,last,0.25")
    open(path("empty.csv"), "w").close()
    names = ["open.csv", "fixed.csv", "empty.csv"]
    want_files = summary([path(n) for n in names])
    for args in (["-1"], ["-j", "3", "-b", "2000"], ["-j", "2", "-b", "2001"], ["-j", "4", "-b", "1k"]):
        check_run(f"several files, {' '.join(args)}", args + cols + names, want_files)
    check_run("several files with standard input among them",
              ["-v", "-j", "3", "-b", "2000"] + cols + ["open.csv", "-", "empty.csv"], want_files,
              stdin=path("fixed.csv"), route="a stream")
    check_run("standard input without a final newline", ["-j", "2", "-b", "2000"] + cols,
              summary([path("open.csv")]), stdin=path("open.csv"))

    # One's own map and merge: occurrences per key, and the top paths of an access log
    # with the pair in examples/ (counts with ties, so the order of ties matters).
    with open(path("count.map.awk"), "w") as f:
        f.write('{ c[$2]++ }\nEND { for (k in c) print k "\\t" c[k] }\n')
    with open(path("count.merge.awk"), "w") as f:
        f.write('BEGIN { FS = "\\t" }\n{ n[$1] += $2 }\nEND { for (k in n) print k, n[k] }\n')
    counts = collections.Counter(line.split(",")[1] for line in open(sales).read().splitlines())
    want_counts = "".join(sorted(f"{k} {n}\n" for k, n in counts.items()))
    check_run("own map and merge", ["-j", "3", "-b", "200k", "-F", ",", "-m", "count.map.awk",
                                    "-r", "count.merge.awk", sales], want_counts, sort=True)

    # 400 paths in groups of three with equal counts, so three paths tie for tenth place.
    reqs = [f"/p/{i:03d}.html" for i in range(400) for _ in range(max(1, 200 - i // 3 * 5))]
    rng.shuffle(reqs)
    with open(path("access.log"), "w") as f:
        for i, p in enumerate(reqs):
            f.write(f'192.0.2.{i % 250} - - [22/Dec/2026:06:00:00 +0000] "GET {p} HTTP/1.1" 200 {i % 9000}\n')
    hits = collections.Counter(line.split()[6] for line in open(path("access.log")))
    top = sorted(hits, key=lambda p: (-hits[p], p))[:10]
    want_top = "%4s %8s %6s  %s\n" % ("rank", "requests", "share", "path")
    want_top += "".join("%4d %8d %5.1f%%  %s\n" % (i + 1, hits[p], 100 * hits[p] / len(reqs), p)
                        for i, p in enumerate(top))
    want_top += f"{len(reqs)} requests, {len(hits)} paths\n"
    pair = ["-m", os.path.join(REPO, "examples", "top-urls.map.awk"),
            "-r", os.path.join(REPO, "examples", "top-urls.merge.awk")]
    check("access log has a tie for tenth place", sorted(hits.values())[-11] == hits[top[-1]])
    check_run("top paths, one process", ["-1"] + pair + ["access.log"], want_top)
    check_run("top paths, parts of 64k", ["-j", "4", "-b", "64k"] + pair + ["access.log"], want_top)

    # A failed map job fails the run, and nothing is printed.
    with open(path("fail.map.awk"), "w") as f:
        f.write('$1 == 150000 { exit 3 }\n{ c[$2]++ }\nEND { for (k in c) print k "\\t" c[k] }\n')
    p = scaleout(["-j", "4", "-b", "256k", "-F", ",", "-m", "fail.map.awk", "-r", "count.merge.awk", sales])
    check("failed map job", p.returncode != 0 and p.stdout == "",
          f"status {p.returncode}, {len(p.stdout)} bytes of output")
    p = scaleout(cols + ["no-such.csv"])
    check("missing input", p.returncode == 2 and p.stdout == "" and "cannot read no-such.csv" in p.stderr,
          f"status {p.returncode}, stderr {p.stderr!r}")

    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    main()
