#!/bin/sh
# man_test.sh: the manual page renders without a warning from groff and lints clean with mandoc.
#   man_test.sh MANPAGE     (exits 77, "skipped", when neither tool is installed)
set -u
page=$1
ran=0
fails=0
if command -v groff >/dev/null 2>&1; then
    ran=$((ran + 1))
    out=$(groff -ww -man -z "$page" 2>&1)
    if [ -n "$out" ]; then echo "FAIL groff -ww:"; echo "$out"; fails=$((fails + 1)); fi
fi
if command -v mandoc >/dev/null 2>&1; then
    ran=$((ran + 1))
    if ! out=$(mandoc -T lint -W style "$page" 2>&1) || [ -n "$out" ]; then
        echo "FAIL mandoc -T lint:"; echo "$out"; fails=$((fails + 1))
    fi
fi
if [ "$ran" -eq 0 ]; then
    echo "neither groff nor mandoc is installed; skipping (sudo apt-get install -y groff mandoc)"
    exit 77
fi
echo "$((ran - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
