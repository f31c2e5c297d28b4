# wordfreq.awk: a table of the most frequent words of a text.
#
# A word is a run of letters, possibly with apostrophes inside ("don't"), folded to
# lower case.  The table shows each word's count and its share of all words, most
# frequent first (ties in alphabetical order), then the totals.
#   awk -f wordfreq.awk [-v top=N] file...      (top defaults to 10)

BEGIN {
    if (top == "")          # -v assignments happen before BEGIN, so top may be set
        top = 10
}

{
    line = tolower($0)
    gsub(/[^a-z']+/, " ", line)     # everything but letters and apostrophes separates
    n = split(line, words, " ")
    for (i = 1; i <= n; i++) {
        w = words[i]
        gsub(/^'+|'+$/, "", w)      # quotes around a word are not part of it
        if (w != "") {
            count[w]++
            total++
        }
    }
}

END {
    nw = 0
    for (w in count)
        list[++nw] = w
    shellsort(list, nw)

    printf "%-12s %6s %7s\n", "word", "count", "share"
    for (i = 1; i <= nw && i <= top; i++) {
        w = list[i]
        printf "%-12s %6d %6.1f%%\n", w, count[w], 100 * count[w] / total
    }
    printf "%d words, %d different\n", total, nw
}

# shellsort: order a[1..n] by falling count, then alphabetically.
function shellsort(a, n,    gap, i, j, t) {
    for (gap = int(n / 2); gap > 0; gap = int(gap / 2))
        for (i = gap + 1; i <= n; i++) {
            t = a[i]
            for (j = i; j > gap && later(a[j - gap], t); j -= gap)
                a[j] = a[j - gap]
            a[j] = t
        }
}

# later: whether word x belongs after word y in the table.
function later(x, y) {
    return count[x] < count[y] || (count[x] == count[y] && x > y)
}
