#!/usr/bin/env bash
# scaleout.sh: per-key totals of a large input, computed in parallel chunks and merged.
#
#   scripts/scaleout.sh [-j JOBS] [-b BLOCK] [-S LOGINS] [-k KEY] [-c COL] [-F FS]
#                       [-m MAP.awk -r MERGE.awk] [-A AWK] [-1] [FILE...]
#
# The input (the FILEs, or standard input) is cut by GNU parallel into blocks of about
# BLOCK bytes at line ends (--pipe --block); each block goes to one run of AWK with the
# map program, which prints one partial line per key; a second AWK pass, the merge
# program, combines the partial lines into the final result, sorted by key.
#
# The built-in map and merge compute, for each value of field KEY (default 1), the count,
# sum, minimum, maximum and mean of the numeric field COL (default 2), printed as
#   key <TAB> count <TAB> sum <TAB> min <TAB> max <TAB> mean
# With -m and -r you give your own pair: the map program reads records and prints partial
# results; the merge program reads those lines and prints the final ones.
#
#   -j JOBS     jobs at once on each machine (default: one per core)
#   -b BLOCK    block size per job, with parallel's suffixes: 512k, 10M, 1G (default 10M)
#   -S LOGINS   run on other machines too: parallel --sshlogin syntax, e.g. ":,4/host2"
#               (":" is this machine); the map program is copied to each, and AWK must
#               be installed at the same path there
#   -A AWK      the interpreter (default: build/awk of this checkout)
#   -1          no parallel: one process does the map and the merge (the reference run)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
awk_bin=""
jobs=""
block=10M
logins=""
key=1
col=2
fs=""
map=""
merge=""
single=0
while getopts "j:b:S:k:c:F:m:r:A:1h" opt; do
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
        *) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

[ -n "$awk_bin" ] || awk_bin=$here/build/awk
if [ ! -x "$awk_bin" ]; then
    echo "scaleout.sh: no interpreter at $awk_bin; run scripts/build.sh or give -A PATH" >&2
    exit 2
fi
case "$key$col" in *[!0-9]*) echo "scaleout.sh: -k and -c take field numbers" >&2; exit 2 ;; esac
if [ -n "$map$merge" ] && { [ -z "$map" ] || [ -z "$merge" ]; }; then
    echo "scaleout.sh: give both -m and -r" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$map" ]; then
    map=$work/map.awk
    merge=$work/merge.awk
    # Partial sums are printed with 17 significant digits so that no precision is lost
    # between the two passes.
    cat > "$map" <<PROGRAM
{
    k = \$$key; v = \$$col + 0
    if (!(k in n) || v < lo[k]) lo[k] = v
    if (!(k in n) || v > hi[k]) hi[k] = v
    n[k]++; sum[k] += v
}
END {
    for (k in n)
        printf "%s\t%d\t%.17g\t%.17g\t%.17g\n", k, n[k], sum[k], lo[k], hi[k]
}
PROGRAM
    cat > "$merge" <<'PROGRAM'
BEGIN { FS = "\t" }
{
    k = $1
    if (!(k in n) || $4 + 0 < lo[k]) lo[k] = $4 + 0
    if (!(k in n) || $5 + 0 > hi[k]) hi[k] = $5 + 0
    n[k] += $2; sum[k] += $3
}
END {
    for (k in n)
        printf "%s\t%d\t%.15g\t%.15g\t%.15g\t%.6f\n", k, n[k], sum[k], lo[k], hi[k], sum[k] / n[k]
}
PROGRAM
fi

map_args=(-f "$map")
[ -n "$fs" ] && map_args=(-F "$fs" "${map_args[@]}")

if [ "$single" = 1 ]; then
    cat -- "$@" | "$awk_bin" "${map_args[@]}" | "$awk_bin" -f "$merge" | LC_ALL=C sort
    exit
fi

if ! command -v parallel >/dev/null 2>&1; then
    echo "scaleout.sh: GNU parallel is not installed; install it with" >&2
    echo "  sudo apt-get install -y parallel" >&2
    exit 2
fi
popts=(--pipe --block "$block" --will-cite)
[ -n "$jobs" ] && popts+=(-j "$jobs")
if [ -n "$logins" ]; then
    # Remote jobs need the map program; --basefile copies it to the same path there.
    popts+=(--sshlogin "$logins" --basefile "$map")
fi
cat -- "$@" | parallel "${popts[@]}" -q "$awk_bin" "${map_args[@]}" \
    | "$awk_bin" -f "$merge" | LC_ALL=C sort
