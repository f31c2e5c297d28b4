#!/usr/bin/env python3
# run.py: differential runs of random AWK programs (gen.py): each program runs twice and the
# two runs must agree on standard output, standard error, exit status and the files written.
#
#   run.py AWK [-n COUNT] [--seed FIRST] [-j JOBS] [--ref OTHER] [--timeout SECONDS] [--keep DIR]
#          [--opts OPTIONS]
#
# Without --ref the second run is the same binary with AWK_NOROUTES=1 (the special evaluation
# routes off); with --ref OTHER it is OTHER, another build of this interpreter (an older
# commit, a debug build). Program i of a run is generate(FIRST + i),
# so a seed printed with a difference reproduces it: run.py AWK --seed SEED -n 1.
# On a difference the program is shrunk while the two runs still disagree, and the seed, the
# shrunk program, its input files and both results are printed (and written under --keep DIR).
# Exit status: 0 when every program agreed, 1 on a difference, 2 on a usage error.
# A program that takes longer than the timeout in both runs, or runs out of memory or output
# room in either, is counted as too slow or too big and skipped. A program whose recursion
# runs away ("function call nesting too deep" in either run's messages) is counted as too deep
# and skipped: the two routes use the stack differently, so the depth at which it stops, and
# what it printed before, may differ. --opts gives both runs
# options before -f (--opts -d compares the debug traces; addresses in them are masked).
import argparse
import multiprocessing
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

ADDRESS = re.compile(rb"0x[0-9a-f]{6,}")
MEMORY = 1 << 30
OUTPUT = 16 << 20
TOO_BIG = re.compile(rb"out of (memory|space)|huge string")
TOO_DEEP = re.compile(rb"function call nesting too deep")

OPTS = None      # the parsed options, set in each worker
WORK = None      # this worker's scratch directory


def setup(opts):
    global OPTS, WORK
    OPTS = opts
    WORK = tempfile.mkdtemp(dir=opts.tmp)
    # A program whose strings double on every turn must not take the machine's memory: the
    # runs inherit this limit and end with an out-of-memory message, counted as too big.
    # (A sanitizer build maps a huge shadow area: its allocator is told the limit instead.)
    if not opts.sanitized:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))
    resource.setrlimit(resource.RLIMIT_FSIZE, (OUTPUT, OUTPUT))


def run_one(binary, env, prog_text, program, side, timeout=None):
    """Run the program in a fresh directory; return (status, stdout, stderr, files written)."""
    d = os.path.join(WORK, side)
    shutil.rmtree(d, ignore_errors=True)
    os.mkdir(d)
    for name, data in program.files.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
    with open(os.path.join(d, "prog.awk"), "w") as f:
        f.write(prog_text)
    # the output goes to files, so that the size limit holds for it too
    out = os.path.join(d, ".out")
    err = os.path.join(d, ".err")
    try:
        with open(out, "wb") as fo, open(err, "wb") as fe:
            p = subprocess.run(["awk"] + OPTS.opts + ["-f", "prog.awk"] + program.args,
                               executable=binary,
                               input=program.stdin, stdout=fo, stderr=fe, cwd=d, env=env,
                               timeout=timeout or OPTS.timeout)
    except subprocess.TimeoutExpired:
        return ("timeout",)
    written = {}
    for name in sorted(os.listdir(d)):
        if name not in program.files and name != "prog.awk":
            with open(os.path.join(d, name), "rb") as f:
                written[name] = f.read()
    stdout, stderr = written.pop(".out"), written.pop(".err")
    # an address in a message (or in the traces of -d) differs from run to run; the sign of a
    # NaN made from two NaNs of opposite signs is the compiler's choice, so NaNs print alike
    if OPTS.opts:
        stdout = ADDRESS.sub(b"0x?", stdout)
    stdout, stderr = stdout.replace(b"-nan", b"nan"), stderr.replace(b"-nan", b"nan")
    written = {name: data.replace(b"-nan", b"nan") for name, data in written.items()}
    return (p.returncode, stdout, ADDRESS.sub(b"0x?", stderr), written)


def envs():
    base = dict(os.environ, LC_ALL="C")
    if OPTS.sanitized:
        base["ASAN_OPTIONS"] = ":".join(filter(None, [
            os.environ.get("ASAN_OPTIONS", ""), "allocator_may_return_null=1",
            "soft_rss_limit_mb=%d" % (MEMORY >> 20)]))
    base.pop("AWK_NOROUTES", None)
    if OPTS.ref:
        return (OPTS.awk, base), (OPTS.ref, base)
    return (OPTS.awk, base), (OPTS.awk, dict(base, AWK_NOROUTES="1"))


def signature(r1, r2):
    """Which parts of the two results differ: status, output, messages, files."""
    if ("timeout",) in (r1, r2):
        return ("timeout",)
    return tuple(i for i in range(4) if r1[i] != r2[i])


def compare(program, text, retry=True):
    """'same', 'slow' (both timed out, or either ran out of memory or output room), 'deep'
    (either ended a runaway recursion) or 'differ', with the two results."""
    (b1, e1), (b2, e2) = envs()
    r1 = run_one(b1, e1, text, program, "a")
    r2 = run_one(b2, e2, text, program, "b")
    # one run out of time may only be the machine's load: give it longer once
    if retry and r1 == ("timeout",) and r2 != r1:
        r1 = run_one(b1, e1, text, program, "a", 4 * OPTS.timeout)
    elif retry and r2 == ("timeout",) and r1 != r2:
        r2 = run_one(b2, e2, text, program, "b", 4 * OPTS.timeout)
    if any(r == ("timeout",) or TOO_BIG.search(r[2]) or r[0] == -signal.SIGXFSZ
           for r in (r1, r2)):
        return ("slow" if r1 == r2 or ("timeout",) not in (r1, r2) else "differ"), r1, r2
    if any(TOO_DEEP.search(r[2]) for r in (r1, r2)):
        return "deep", r1, r2
    if r1 == r2:
        return "same", r1, r2
    return "differ", r1, r2


def check(seed):
    program = gen.generate(seed)
    verdict, r1, r2 = compare(program, program.render())
    return seed, verdict, (r1[0] if verdict == "same" else None)


# ---- shrinking

class Shrinker:
    """Cuts a program down while its two runs still differ in the same parts (status, output,
    messages, files) as at first. Statements go first, in halves, quarters and so on of each
    block, then single expressions are replaced by a part of themselves or by a constant, then
    input lines go. budget bounds the runs and seconds the time."""

    def __init__(self, program, budget, seconds=240):
        self.program = program
        self.budget = budget
        self.deadline = time.time() + seconds
        self.seen = {}
        _, r1, r2 = compare(program, program.render())
        self.kind = signature(r1, r2)

    def differs(self):
        text = self.program.render()
        key = (text, tuple(sorted(self.program.files.items())))
        if key not in self.seen:
            if self.budget <= 0 or time.time() > self.deadline:
                return False
            self.budget -= 1
            # a cut that runs out of time is a difference of another kind, unless the
            # difference was a run out of time: no second, longer try
            verdict, r1, r2 = compare(self.program, text, retry=self.kind == ("timeout",))
            self.seen[key] = verdict == "differ" and signature(r1, r2) == self.kind
        return self.seen[key]

    def block(self, b):
        chunk = max(1, len(b) // 2)
        while True:
            i = 0
            while i < len(b):
                keep = b[i:i + chunk]
                fixed = [s for s in keep if s.fixed]
                if len(fixed) == len(keep):
                    i += len(keep)
                    continue
                b[i:i + len(keep)] = fixed      # cut all but the statements kept always
                if self.differs():
                    i += len(fixed)
                else:
                    b[i:i + len(fixed)] = keep
                    i += len(keep)
            if chunk == 1:
                break
            chunk //= 2
        i = 0
        while i < len(b):
            s = b[i]
            for inner in s.blocks():
                b[i:i + 1] = inner
                if self.differs():
                    break
                b[i:i + len(inner)] = [s]
            else:
                for inner in s.blocks():
                    self.block(inner)
                i += 1

    def exprs(self):
        places = []

        def walk(e, holder, i):
            if not e.fixed:
                places.append((holder, i))
            for j, k in enumerate(e.kids):
                walk(k, e.kids, j)

        def block(b):
            for s in b:
                for p in s.parts:
                    if isinstance(p, list):
                        block(p)
                    else:
                        for j, k in enumerate(p.kids):
                            walk(k, p.kids, j)
        block(self.program.body)
        changed = False
        for holder, i in places:
            old = holder[i]
            for new in old.kids + [gen.L("1"), gen.L('""')]:
                if new.render() == old.render():
                    continue
                holder[i] = new
                if self.differs():
                    changed = True
                    break
                holder[i] = old
        return changed

    def files(self):
        for name in list(self.program.files):
            lines = self.program.files[name].split(b"\n")
            i = 0
            while i < len(lines):
                keep = self.program.files[name]
                self.program.files[name] = b"\n".join(lines[:i] + lines[i + 1:])
                if self.differs():
                    del lines[i]
                else:
                    self.program.files[name] = keep
                    i += 1

    def run(self):
        self.block(self.program.body)
        for _ in range(5):
            if not self.exprs():
                break
            self.block(self.program.body)
        self.files()
        return self.program


def show(result):
    def cut(data):
        return repr(data) if len(data) <= 2000 else \
            "%r ... (%d bytes in all)" % (data[:2000], len(data))
    if result == ("timeout",):
        return "  (timed out)\n"
    status, out, err, written = result
    text = "  status %s\n  stdout %s\n  stderr %s\n" % (status, cut(out), cut(err))
    for name, data in written.items():
        text += "  file %s %s\n" % (name, cut(data))
    return text


def report(seed, opts):
    # while shrinking, a cut that makes the program run long is soon given up
    full, OPTS.timeout = OPTS.timeout, min(OPTS.timeout, 3.0)
    program = Shrinker(gen.generate(seed), 3000).run()
    OPTS.timeout = full
    text = program.render()
    _, r1, r2 = compare(program, text)
    msg = ["difference for seed %d; shrunk program (run as awk %s):\n"
           % (seed, " ".join(opts.opts + ["-f", "prog.awk"] + program.args))]
    msg.append(text)
    for name, data in program.files.items():
        if data:
            msg.append("--- file %s\n%s%s" % (name, data.decode("latin-1"),
                                             "" if data.endswith(b"\n") else "\n(no newline at the end)\n"))
    second = "--ref " + opts.ref if opts.ref else "AWK_NOROUTES=1"
    msg.append("first run:\n" + show(r1) + "second run (" + second + "):\n" + show(r2))
    if opts.keep:
        d = os.path.join(opts.keep, "seed-%d" % seed)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "prog.awk"), "w") as f:
            f.write(text)
        for name, data in program.files.items():
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        with open(os.path.join(d, "report.txt"), "w") as f:
            f.write("".join(msg))
    return "".join(msg)


def main():
    ap = argparse.ArgumentParser(description="differential runs of random AWK programs")
    ap.add_argument("awk")
    ap.add_argument("-n", type=int, default=1000, help="number of programs")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first program")
    ap.add_argument("-j", type=int, default=min(8, os.cpu_count() or 1), help="parallel runs")
    ap.add_argument("--ref", help="compare with this binary instead of AWK_NOROUTES=1")
    ap.add_argument("--timeout", type=float, default=10.0)
    ap.add_argument("--keep", help="write each shrunk difference under this directory")
    ap.add_argument("--opts", default="", help="options for both runs, such as -d")
    ap.add_argument("--max-reports", type=int, default=3, help="stop after this many differences")
    opts = ap.parse_args()
    opts.awk = os.path.abspath(opts.awk)
    opts.opts = opts.opts.split()
    if opts.ref:
        opts.ref = os.path.abspath(opts.ref)
    for b in [opts.awk] + ([opts.ref] if opts.ref else []):
        if not os.access(b, os.X_OK):
            print("run.py: cannot run %s" % b)
            sys.exit(2)
    opts.tmp = tempfile.mkdtemp(prefix="awkdiff.")
    opts.sanitized = False
    for b in [opts.awk] + ([opts.ref] if opts.ref else []):
        with open(b, "rb") as f:
            opts.sanitized |= b"__asan_init" in f.read()
    try:
        sys.exit(runall(opts))
    finally:
        shutil.rmtree(opts.tmp, ignore_errors=True)


def runall(opts):
    """Runs the programs, prints the summary and the shrunk differences; the exit status."""
    start = time.time()
    counts = {"same": 0, "slow": 0, "deep": 0, "differ": 0}
    statuses = {}
    bad = []
    with multiprocessing.Pool(opts.j, setup, (opts,)) as pool:
        for seed, verdict, status in pool.imap_unordered(
                check, range(opts.seed, opts.seed + opts.n), chunksize=16):
            counts[verdict] += 1
            if status is not None:
                statuses[status] = statuses.get(status, 0) + 1
            if verdict == "differ":
                print("difference for seed %d" % seed, flush=True)
                bad.append(seed)
                if len(bad) >= opts.max_reports:
                    pool.terminate()
                    break
    print("%d programs (seeds %d to %d): %d agreed, %d differed, %d too slow or too big, "
          "%d too deep; exit statuses %s; %.1fs"
          % (sum(counts.values()), opts.seed, opts.seed + opts.n - 1, counts["same"],
             counts["differ"], counts["slow"], counts["deep"],
             ", ".join("%s: %d" % kv for kv in sorted(statuses.items(), key=lambda kv: str(kv[0]))),
             time.time() - start), flush=True)
    setup(opts)
    for seed in sorted(bad):
        print(report(seed, opts), flush=True)
    return 1 if bad else 0


if __name__ == "__main__":
    main()
