#!/usr/bin/env bash
# build.sh: build the interpreter at build/awk and run it on a small example.
#   scripts/build.sh [--prefix DIR]   (with --prefix, also install bin/awk and the manual page)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
prefix=""
if [ "${1:-}" = "--prefix" ]; then prefix="$2"; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release ${prefix:+-DCMAKE_INSTALL_PREFIX="$prefix"} >/dev/null
cmake --build build -j"$(nproc)" --target awk
[ -n "$prefix" ] && cmake --install build
printf 'alice 3\nbob 5\ncarol 4\n' | build/awk '{ sum += $2; print NR ": " $1 } END { print "total", sum }'
