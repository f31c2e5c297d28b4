BEGIN { RS = ""; OFS = "-"; ORS = "\n\n"; SUBSEP = ":" }
NR == 1, /stop/ { $3 = "x"; NF = 5; print; print $0, NF, $NF }
/a|b/ && !/c/ { m[NR, FNR] = FILENAME; nextfile }
END { for (k in m) { split(k, p, SUBSEP); print p[1] }; printf "%s", "" }
