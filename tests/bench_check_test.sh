#!/bin/sh
# bench_check_test.sh: every benchmark task prints the same bytes as its Perl twin, and as its
# Lua twin where it has one and lua5.4 is installed, on small inputs (1 MB per file, generated
# into a temporary folder) and at the tasks' small sizes.
#   bench_check_test.sh AWK     (exits 77, "skipped", when perl is missing)
set -eu
if ! command -v perl >/dev/null 2>&1; then
    echo "perl is not installed; skipping"
    exit 77
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$repo/bench/run.py" --awk "$1" --dir "$tmp" --mb 1 --runs 0 --small
