# Complete programs run end to end: the language's parts working together.
=== aligned report from an access log
--- args
-f report.awk access.log
--- file report.awk
# Per-path hits, bytes and errors, sorted by path, then a total line.
/^#/ { next }
{
    n++
    hits[$4]++
    bytes[$4] += $6
    if ($5 >= 400) errors[$4]++
    total += $6
}
END {
    printf "%-12s %5s %8s %6s %6s\n", "PATH", "HITS", "BYTES", "ERRORS", "SHARE"
    cmd = "sort"
    for (p in hits)
        printf "%-12s %5d %8d %6d %5.1f%%\n", p, hits[p], bytes[p], errors[p], bytes[p] * 100 / total | cmd
    close(cmd)
    printf "%-12s %5d %8.1f KiB\n", "total", n, total / 1024
}
--- file access.log
2026-12-01T10:00:01 192.168.0.10 GET /index.html 200 5120
2026-12-01T10:00:02 192.168.0.11 GET /about.html 200 1024
2026-12-01T10:00:05 192.168.0.10 POST /login 302 128
# maintenance window
2026-12-01T10:01:00 192.168.0.12 GET /missing 404 64
2026-12-01T10:01:30 192.168.0.11 GET /index.html 200 5120
2026-12-01T10:02:10 192.168.0.10 GET /index.html 304 0
2026-12-01T10:03:00 192.168.0.13 GET /about.html 500 256
--- stdout
PATH          HITS    BYTES ERRORS  SHARE
/about.html      2     1280      1  10.9%
/index.html      3    10240      0  87.4%
/login           1      128      0   1.1%
/missing         1       64      1   0.5%
total            7     11.4 KiB
=== word frequency table through a sort pipe
--- args
'{
    $0 = tolower($0)
    gsub(/[^a-z]+/, " ")
    for (i = 1; i <= NF; i++) count[$i]++
}
END {
    sort = "sort -k2,2nr -k1,1"
    for (w in count) printf "%-6s %2d\n", w, count[w] | sort
    close(sort)
}'
--- stdin
The quick brown fox jumps over the lazy dog.
The dog barks; the fox runs!
A quick, quick fox.
--- stdout
the     4
fox     3
quick   3
dog     2
a       1
barks   1
brown   1
jumps   1
lazy    1
over    1
runs    1
=== CSV reformatted into a priced table
--- args
'BEGIN { FS = "," }
NR == 1 {
    for (i = 1; i <= NF; i++) head[i] = toupper(substr($i, 1, 1)) substr($i, 2)
    printf "%-10s|%5s|%10s|%10s\n", head[1], head[2], head[3], "Total"
    next
}
{
    gsub(/"/, "", $1)
    t = $2 * $3
    sum += t
    printf "%-10s|%5d|%10.2f|%10.2f\n", $1, $2, $3, t
}
END { printf "%-10s|%5s|%10s|%10.2f\n", "SUM", "", "", sum }' items.csv
--- file items.csv
name,qty,unit_price
widget,4,2.50
gadget,10,0.99
"thing",1,120
doohickey,0,7.25
sprocket,3,0.333
--- stdout
Name      |  Qty|Unit_price|     Total
widget    |    4|      2.50|     10.00
gadget    |   10|      0.99|      9.90
thing     |    1|    120.00|    120.00
doohickey |    0|      7.25|      0.00
sprocket  |    3|      0.33|      1.00
SUM       |     |          |    140.90
=== CSV to tab-separated with a computed column
--- args
'BEGIN { FS = ","; OFS = "\t" }
NR == 1 { $(NF + 1) = "total"; print; next }
{ $4 = sprintf("%.2f", $2 * $3); print }
END { print NR - 1 " rows" > "/dev/stderr" }' items.csv
--- file items.csv
name,qty,price
a,2,1.5
b,3,0.1
--- stdout
name	qty	price	total
a	2	1.5	3.00
b	3	0.1	0.30
--- stderr
2 rows
=== functions recursion and string building
--- args
'function commas(n,    s, r) {
    s = sprintf("%d", n)
    r = ""
    while (length(s) > 3) {
        r = "," substr(s, length(s) - 2) r
        s = substr(s, 1, length(s) - 3)
    }
    return s r
}
function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
BEGIN {
    for (i = 1; i <= 15; i += 7) printf "%2d! = %s\n", i, commas(fact(i))
    n = split("pear apple fig", w, " ")
    for (i = 1; i <= n; i++) printf "%d:%s%s", i, toupper(substr(w[i], 1, 1)) substr(w[i], 2), (i < n ? " " : "\n")
}'
--- stdout
 1! = 1
 8! = 40,320
15! = 1,307,674,368,000
1:Pear 2:Apple 3:Fig
