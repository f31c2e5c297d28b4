#!/bin/sh
# install_test.sh: "cmake --install" into a temporary prefix puts a working bin/awk and the
# manual page share/man/man1/awk.1 there.
#   install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
fails=0
out=$(printf 'a 1\nb 2\n' | "$prefix/bin/awk" '{ s += $2 } END { print NR, s }')
if [ "$out" != "2 3" ]; then echo "FAIL: installed awk printed '$out'"; fails=$((fails + 1)); fi
if [ ! -s "$prefix/share/man/man1/awk.1" ]; then
    echo "FAIL: no manual page at share/man/man1/awk.1"; fails=$((fails + 1))
elif command -v man >/dev/null 2>&1 && ! man -l "$prefix/share/man/man1/awk.1" 2>&1 | grep -q 'pattern scanning'; then
    echo "FAIL: man -l does not render the installed page"; fails=$((fails + 1))
fi
echo "$((2 - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
