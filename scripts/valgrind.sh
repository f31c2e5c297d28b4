#!/usr/bin/env bash
# valgrind.sh: run a representative set of the end-to-end case tables with every run of the
# interpreter under test (build/awk, or the one given) under valgrind's memory checker. The
# case runner finds it on PATH as "awk" through a wrapper, so commands the cases start reach it
# too. A memory error makes that run exit with status 97 and write a report to standard
# error, so its case fails.
#
#   scripts/valgrind.sh [AWK] [CASEFILE...]
#
# AWK defaults to build/awk (built if missing); the default tables cover values, fields,
# records, printf, regular expressions, the built-ins, functions, arrays, getline, output and
# --csv.
set -euo pipefail
cd "$(dirname "$0")/.."
awk_bin=${1:-build/awk}
shift || true
if [ ! -x "$awk_bin" ]; then
  source scripts/deps.sh
  cmake -S . -B build >/dev/null && cmake --build build -j"$(nproc)" >/dev/null
fi
command -v valgrind >/dev/null 2>&1 || {
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind >/dev/null
  else
    echo "valgrind is missing; install it with: sudo apt-get install -y valgrind"; exit 1
  fi
}
tables=("$@")
[ ${#tables[@]} -gt 0 ] || tables=(values expressions fields records printf regex sub_gsub split
                                  builtins functions arrays getline io control csv)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
real=$(cd "$(dirname "$awk_bin")" && pwd)/$(basename "$awk_bin")
# valgrind gives the program a stack of fixed size, which does not grow when the program
# raises its stack limit; a fixed hard limit of the same size keeps the interpreter's depth
# guard inside it. valgrind finds the binary through PATH, as "awk", so that its messages
# begin "awk: " as the cases expect; an awk that the program itself starts is then the real
# binary, outside valgrind.
mkdir "$dir/real"
ln -s "$real" "$dir/real/awk"
cat >"$dir/awk" <<WRAP
#!/bin/sh
ulimit -s 65536
PATH="$dir/real:\$PATH" exec valgrind -q --error-exitcode=97 --leak-check=no --main-stacksize=67108864 awk "\$@"
WRAP
chmod +x "$dir/awk"
files=()
for t in "${tables[@]}"; do
  case $t in */*) files+=("$t") ;; *) files+=("tests/cases/$t.t") ;; esac
done
# valgrind puts string functions of its own in place of the C library's; its strstr takes
# time in the product of the lengths, so the case that times index over megabytes would
# never end under it.
SKIP_CASES="index of a long near-miss needle in a long string takes time in proportion to the lengths" \
  python3 tests/run_cases.py "$dir/awk" "${files[@]}"
