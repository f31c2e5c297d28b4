# csv.awk: show a comma-separated file as an aligned table.
#
# Fields may be quoted with double quotes; inside quotes a comma is data and two double
# quotes stand for one.  The first line is the header.  A column whose values (below
# the header) are all numbers is right-aligned, every other column left-aligned, and
# short rows are padded with empty cells.
#   awk -f csv.awk data.csv

{
    sub(/\r$/, "")                  # accept CR-LF line ends
    nf = parsecsv($0, f)
    rows++
    if (nf > ncol)
        ncol = nf
    for (c = 1; c <= nf; c++) {
        cell[rows, c] = f[c]
        if (length(f[c]) > width[c])
            width[c] = length(f[c])
        if (rows > 1 && f[c] != "" && f[c] !~ /^-?[0-9]+(\.[0-9]+)?$/)
            text[c] = 1
    }
}

END {
    for (r = 1; r <= rows; r++) {
        line = ""
        for (c = 1; c <= ncol; c++) {
            v = ((r, c) in cell) ? cell[r, c] : ""
            fmt = (c in text) ? "%-" width[c] "s" : "%" width[c] "s"
            line = line (c > 1 ? "  " : "") sprintf(fmt, v)
        }
        sub(/ +$/, "", line)
        print line
        if (r == 1) {                   # a rule under the header
            line = ""
            for (c = 1; c <= ncol; c++)
                line = line (c > 1 ? "  " : "") dashes(width[c])
            print line
        }
    }
}

# parsecsv: split one CSV line s into f[1..n]; return n.
function parsecsv(s, f,    n, i, len, ch, quoted, v) {
    n = 0
    v = ""
    quoted = 0
    len = length(s)
    for (i = 1; i <= len; i++) {
        ch = substr(s, i, 1)
        if (quoted) {
            if (ch != "\"")
                v = v ch
            else if (substr(s, i + 1, 1) == "\"") {
                v = v "\""
                i++
            } else
                quoted = 0
        } else if (ch == "\"")
            quoted = 1
        else if (ch == ",") {
            f[++n] = v
            v = ""
        } else
            v = v ch
    }
    f[++n] = v
    return n
}

# dashes: a string of n minus signs.
function dashes(n,    s) {
    s = ""
    while (n-- > 0)
        s = s "-"
    return s
}
