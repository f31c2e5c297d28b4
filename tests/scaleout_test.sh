#!/bin/sh
# scaleout_test.sh: the parallel recipe of scripts/scaleout.sh gives the same per-key result
# as a single process reading the whole input.
#   scaleout_test.sh AWK        (exits 77, "skipped", when GNU parallel is missing)
set -eu
if ! command -v parallel >/dev/null 2>&1; then
    echo "GNU parallel is not installed; skipping (install it with: sudo apt-get install -y parallel)"
    exit 77
fi
case "$1" in /*) awk_bin=$1 ;; *) awk_bin=$(pwd)/$1 ;; esac
repo=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# About 3 MB of "id,key,value" lines: 300 keys with a skewed distribution, integer values.
python3 - <<'PY'
import random
rng = random.Random(20261222)
keys = [f"k{i:03d}" for i in range(300)]
weights = [1 / (i + 1) for i in range(300)]
with open("input.csv", "w") as f:
    for i, k in enumerate(rng.choices(keys, weights, k=200000)):
        f.write(f"{i},{k},{rng.randint(-1000, 99999)}\n")
PY

# Reference: one straightforward pass over everything.
"$awk_bin" -F, '
    { k = $2; v = $3 + 0
      if (!(k in n) || v < lo[k]) lo[k] = v
      if (!(k in n) || v > hi[k]) hi[k] = v
      n[k]++; s[k] += v }
    END { for (k in n) printf "%s\t%d\t%.15g\t%.15g\t%.15g\t%.6f\n", k, n[k], s[k], lo[k], hi[k], s[k] / n[k] }
' input.csv | LC_ALL=C sort > want

# The blocks really are many, so the merge pass has partial results to combine.
blocks=$(parallel --will-cite --pipe --block 256k wc -l < input.csv | wc -l)

"$repo/scripts/scaleout.sh" -A "$awk_bin" -j 4 -b 256k -F , -k 2 -c 3 input.csv > got
"$repo/scripts/scaleout.sh" -A "$awk_bin" -1 -F , -k 2 -c 3 < input.csv > got1

# A map and merge pair of one's own: occurrences per key.
cat > map.awk <<'PROGRAM'
{ c[$2]++ }
END { for (k in c) print k "\t" c[k] }
PROGRAM
cat > merge.awk <<'PROGRAM'
BEGIN { FS = "\t" }
{ n[$1] += $2 }
END { for (k in n) print k, n[k] }
PROGRAM
"$awk_bin" -F, '{ c[$2]++ } END { for (k in c) print k, c[k] }' input.csv | LC_ALL=C sort > want_own
"$repo/scripts/scaleout.sh" -A "$awk_bin" -j 3 -b 200k -F , -m map.awk -r merge.awk input.csv > got_own

fails=0
if [ "$blocks" -lt 8 ]; then echo "FAIL: only $blocks blocks"; fails=$((fails + 1)); fi
if [ "$(wc -l < want)" -ne 300 ]; then echo "FAIL: reference has $(wc -l < want) keys"; fails=$((fails + 1)); fi
if ! cmp -s got want; then echo "FAIL: parallel result differs"; diff want got | head; fails=$((fails + 1)); fi
if ! cmp -s got1 want; then echo "FAIL: single-process result differs"; diff want got1 | head; fails=$((fails + 1)); fi
if ! cmp -s got_own want_own; then echo "FAIL: own map and merge differ"; diff want_own got_own | head; fails=$((fails + 1)); fi
echo "$((5 - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
