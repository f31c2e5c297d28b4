#!/usr/bin/env bash
# scaleout.sh: per-key totals of a large input, computed in parallel parts and merged.
#
#   scripts/scaleout.sh [-j JOBS] [-b BLOCK] [-S LOGINS] [-k KEY] [-c COL] [-F FS]
#                       [-m MAP.awk -r MERGE.awk] [-A AWK] [-1] [-v] [FILE...]
#
# The input is cut by GNU parallel into parts at line ends. Regular files are cut in place
# (--pipepart): each job reads its own part of the file, so no single reader limits the
# speed. Standard input and other streams (a "-" operand, a pipe) go through parallel's
# one reader (--pipe). Each part goes to one run of AWK with the map program, which prints
# one partial line per key; a second AWK pass, the merge program, combines the partial
# lines into the final result. Records are lines: a part never cuts one.
#
# The built-in map and merge compute, for each value of field KEY (default 1), the count,
# sum, minimum, maximum and mean of the numeric field COL (default 2), printed as
#   key <TAB> count <TAB> sum <TAB> min <TAB> max <TAB> mean
# in the order of the keys. The sums are compensated, and the compensation travels with
# each partial sum, so the result does not depend on how the input was cut: it is the
# same as the -1 run's.
#
# With -m and -r you give your own pair: the map program reads records and prints partial
# results; the merge program reads those lines and prints the final ones, in its own order.
#
#   -j JOBS     jobs at once on each machine (default: one per core)
#   -b BLOCK    part size, with parallel's suffixes: 512k, 10M, 1G (default: for files,
#               about three parts per job, at least 1M; for a stream, 10M)
#   -S LOGINS   run on other machines too: parallel --sshlogin syntax, e.g. ":,4/host2"
#               (":" is this machine); the map program travels on the command line, and
#               AWK must be installed at the same path there (to give ssh options, set
#               PARALLEL_SSH, e.g. "ssh -F cluster.conf")
#   -A AWK      the interpreter (default: build/awk of this checkout)
#   -1          no parallel: one process does the map and the merge (the reference run)
#   -v          print the plan (inputs, part size, jobs) on standard error
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
me=scaleout.sh
awk_bin=""
jobs=""
block=""
logins=""
key=1
col=2
fs=""
map=""
merge=""
single=0
verbose=0
while getopts "j:b:S:k:c:F:m:r:A:1vh" opt; do
    case $opt in
        j) jobs=$OPTARG ;;
        b) block=$OPTARG ;;
        S) logins=$OPTARG ;;
        k) key=$OPTARG ;;
        c) col=$OPTARG ;;
        F) fs=$OPTARG ;;
        m) map=$OPTARG ;;
        r) merge=$OPTARG ;;
        A) awk_bin=$OPTARG ;;
        1) single=1 ;;
        v) verbose=1 ;;
        *) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

die() { echo "$me: $*" >&2; exit 2; }

[ -n "$awk_bin" ] || awk_bin=$here/build/awk
[ -x "$awk_bin" ] || die "no interpreter at $awk_bin; run scripts/build.sh or give -A PATH"
# Remote jobs run the interpreter by this same path, so it must not depend on the directory.
case $awk_bin in /*) ;; *) awk_bin=$(cd "$(dirname "$awk_bin")" && pwd)/$(basename "$awk_bin") ;; esac
case "$key$col" in *[!0-9]*) die "-k and -c take field numbers" ;; esac
case "$jobs" in *[!0-9]*|0*) die "-j takes a number of jobs, 1 or more" ;; esac
if [ -n "$map$merge" ] && { [ -z "$map" ] || [ -z "$merge" ]; }; then
    die "give both -m and -r"
fi
for f in "$map" "$merge" "$@"; do
    [ -z "$f" ] || [ "$f" = - ] || [ -r "$f" ] || die "cannot read $f"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
own=1
if [ -z "$map" ]; then
    own=0
    map=$work/map.awk
    merge=$work/merge.awk
    # A partial line is: count, sum, compensation, min, max, key. The key comes last so
    # that it may hold any character but a newline. Numbers are printed with 17
    # significant digits, which read back as the same doubles.
    #
    # The sums are Neumaier's compensated summation: s holds the running sum and c the
    # rounding error of every addition so far, so that s + c is the sum as if it had been
    # computed exactly and rounded once. (The map does it in line, which is faster than
    # a call per record; the merge calls add.)
    cat > "$map" <<PROGRAM
{
    k = \$$key; v = \$$col + 0
    if (k in n) {
        if (v < lo[k]) lo[k] = v
        if (v > hi[k]) hi[k] = v
        n[k]++
        x = s[k]; t = x + v
        if ((x < 0 ? -x : x) >= (v < 0 ? -v : v)) c[k] += (x - t) + v
        else c[k] += (v - t) + x
        s[k] = t
    } else {
        lo[k] = hi[k] = s[k] = v; n[k] = 1; c[k] = 0
    }
}
END {
    for (k in n)
        printf "%d\t%.17g\t%.17g\t%.17g\t%.17g\t%s\n", n[k], s[k], c[k], lo[k], hi[k], k
}
PROGRAM
    cat > "$merge" <<'PROGRAM'
# add(k, v): v added to the compensated sum s[k], c[k].
function add(k, v,   x, t) {
    x = s[k]; t = x + v
    if ((x < 0 ? -x : x) >= (v < 0 ? -v : v)) c[k] += (x - t) + v
    else c[k] += (v - t) + x
    s[k] = t
}
BEGIN { FS = "\t" }
{
    k = $0
    for (i = 1; i <= 5; i++) k = substr(k, index(k, "\t") + 1)
    if (k in n) {
        if ($4 + 0 < lo[k]) lo[k] = $4 + 0
        if ($5 + 0 > hi[k]) hi[k] = $5 + 0
        n[k] += $1
    } else {
        lo[k] = $4 + 0; hi[k] = $5 + 0; n[k] = $1 + 0
    }
    add(k, $2 + 0)
    c[k] += $3
}
END {
    for (k in n) {
        # An infinite or undefined sum leaves its compensation undefined too.
        sum = s[k] + c[k]
        if (sum - sum != 0) sum = s[k]
        printf "%s\t%d\t%.15g\t%.15g\t%.15g\t%.6f\n", k, n[k], sum, lo[k], hi[k], sum / n[k]
    }
}
PROGRAM
fi

# The map program is handed over as text, not as a file, so that a remote job needs
# nothing but the interpreter.
map_text=$(cat -- "$map")
map_cmd=("$awk_bin")
[ -n "$fs" ] && map_cmd+=(-F "$fs")
map_cmd+=(-- "$map_text")
# A job reads its part from a pipe; named as a file, /dev/stdin is read in large blocks.
# A remote job's standard input may be a socket, which cannot be opened by that name.
job_cmd=("${map_cmd[@]}")
[ -n "$logins" ] || job_cmd+=(/dev/stdin)

# Regular files are cut in place; anything else (no operand, "-", a pipe) is a stream.
regular=1
[ $# -gt 0 ] || regular=0
for f in "$@"; do [ "$f" != - ] && [ -f "$f" ] || regular=0; done

# The merge output is kept until every job has succeeded, so a failed run prints nothing.
# The built-in merge prints in no particular order; its lines are sorted by key.
out=$work/out
finish=(cat)
[ "$own" = 1 ] || finish=(env LC_ALL=C sort)
if [ "$single" = 1 ]; then
    # A relative file name holding "=" would read as an assignment.
    operands=()
    for f in "$@"; do
        case $f in /*|-) ;; *=*) f=./$f ;; esac
        operands+=("$f")
    done
    "${map_cmd[@]}" ${operands[@]+"${operands[@]}"} | "$awk_bin" -f "$merge" | "${finish[@]}" > "$out"
    cat "$out"
    exit
fi

if ! command -v parallel >/dev/null 2>&1; then
    echo "$me: GNU parallel is not installed; install it with" >&2
    echo "  sudo apt-get install -y parallel" >&2
    exit 2
fi

cores=$(nproc)
# Job slots in all: the jobs on this machine, or the sum over the logins of their
# "N/" counts (a login without one counts as JOBS, or as many as this machine's cores).
slots=${jobs:-$cores}
if [ -n "$logins" ]; then
    slots=0
    IFS=, read -r -a login_list <<< "$logins"
    for l in "${login_list[@]}"; do
        case $l in
            [0-9]*/*) slots=$((slots + ${l%%/*})) ;;
            *) slots=$((slots + ${jobs:-$cores})) ;;
        esac
    done
    [ "$slots" -gt 0 ] || die "-S gives no job slots"
fi

popts=(--will-cite --halt now,fail=1)
if [ -n "$logins" ]; then
    popts+=(--sshlogin "$logins")
    [ -n "$jobs" ] && popts+=(-j "$jobs")
else
    popts+=(-j "$slots")
fi

if [ "$regular" = 1 ]; then
    total=0
    for f in "$@"; do total=$((total + $(stat -L -c %s -- "$f"))); done
    if [ -z "$block" ]; then
        # About three parts per job slot evens out jobs that run slower than others;
        # below 1M a part costs more to start than it saves.
        block=$(( (total + 3 * slots - 1) / (3 * slots) ))
        [ "$block" -ge 1048576 ] || block=1048576
    fi
    [ "$verbose" = 0 ] || echo "$me: $# file(s), $total bytes, cut in place into parts of $block bytes, $slots job slots" >&2
    files=()
    for f in "$@"; do case $f in -*) f=./$f ;; esac; files+=("$f"); done
    parallel "${popts[@]}" --pipepart --block "$block" -q "${job_cmd[@]}" :::: "${files[@]}" \
        | "$awk_bin" -f "$merge" | "${finish[@]}" > "$out"
else
    [ -n "$block" ] || block=10M
    [ "$verbose" = 0 ] || echo "$me: a stream, cut into parts of $block bytes, $slots job slots" >&2
    if [ $# -le 1 ]; then
        # One stream: standard input, or the one operand.
        if [ $# -eq 1 ] && [ "$1" != - ]; then exec < "$1"; fi
        parallel "${popts[@]}" --pipe --block "$block" -q "${job_cmd[@]}" \
            | "$awk_bin" -f "$merge" | "${finish[@]}" > "$out"
    else
        # Several: each ends with a newline, so that no two files' lines are joined.
        sed -s '$a\' -- "$@" | parallel "${popts[@]}" --pipe --block "$block" -q "${job_cmd[@]}" \
            | "$awk_bin" -f "$merge" | "${finish[@]}" > "$out"
    fi
fi
cat "$out"
