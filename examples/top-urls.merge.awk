# top-urls.merge.awk: the merge half of a scale-out job, the most requested paths.
#
# Reads the partial lines of top-urls.map.awk (requests <TAB> path) from any number of
# parts, in any order, adds them up per path and prints the top paths of the whole log:
# rank, requests, share of all requests and path, most requested first, ties in path
# order, so the report is the same however the log was cut.
#   awk -f top-urls.merge.awk [-v top=N] partials...     (top defaults to 10)

BEGIN {
    FS = "\t"
    if (top == "")
        top = 10
}

{
    hits[$2] += $1
    total += $1
}

# ranksbefore(a, b): whether path a ranks above path b.
function ranksbefore(a, b) {
    return hits[a] > hits[b] || (hits[a] == hits[b] && a < b)
}

END {
    # best[1..n] holds the top paths seen so far, in rank order: each path is put in
    # its place, and the one pushed past the last place drops out.
    n = 0
    for (path in hits) {
        if (n == top && (top < 1 || !ranksbefore(path, best[n])))
            continue
        if (n < top)
            n++
        for (i = n; i > 1 && ranksbefore(path, best[i - 1]); i--)
            best[i] = best[i - 1]
        best[i] = path
    }
    printf "%4s %8s %6s  %s\n", "rank", "requests", "share", "path"
    for (i = 1; i <= n; i++)
        printf "%4d %8d %5.1f%%  %s\n", i, hits[best[i]], 100 * hits[best[i]] / total, best[i]
    printf "%d requests, %d paths\n", total, length(hits)
}
