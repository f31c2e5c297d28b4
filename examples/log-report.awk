# log-report.awk: summarise a web-server access log by request path.
#
# Each input line is one request in the common log format:
#   203.0.113.9 - - [22/Dec/2026:06:01:02 +0000] "GET /index.html HTTP/1.1" 200 5120
# so the path is field 7, the status field 9 and the size in bytes field 10 ("-" when
# nothing was sent, which counts as 0).
#
# The report has one aligned row per path, busiest path first (ties in name order),
# and a total line:
#   awk -f log-report.awk access.log

{
    path = $7
    hits[path]++
    bytes[path] += $10
    if ($9 >= 500)
        server[path]++
    else if ($9 >= 400)
        client[path]++
    total += $10
}

END {
    n = 0
    for (p in hits)
        keys[++n] = p
    sortkeys(keys, n)

    printf "%-16s %8s %5s %5s %10s %9s\n", "path", "requests", "4xx", "5xx", "bytes", "avg"
    for (i = 1; i <= n; i++) {
        p = keys[i]
        # client[p] and server[p] are empty for a path without errors; %d prints them as 0
        printf "%-16s %8d %5d %5d %10d %9.1f\n",
            p, hits[p], client[p], server[p], bytes[p], bytes[p] / hits[p]
    }
    printf "%-16s %8d %5s %5s %10d\n", "total", NR, "", "", total
}

# sortkeys: order keys[1..n] so that busier paths come first.
# An insertion sort is plenty for the few hundred paths of a report.
function sortkeys(keys, n,    i, j, k) {
    for (i = 2; i <= n; i++) {
        k = keys[i]
        for (j = i - 1; j > 0 && before(k, keys[j]); j--)
            keys[j + 1] = keys[j]
        keys[j + 1] = k
    }
}

# before: whether path a is listed before path b.
function before(a, b) {
    return hits[a] > hits[b] || (hits[a] == hits[b] && a < b)
}
