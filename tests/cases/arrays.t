# Arrays: subscripts, multi-dimensional keys, in, delete, and for-in loops that change the array.

=== subscripts are strings: numbers convert, integers print whole, others through CONVFMT
--- args
'BEGIN {
    a[1] = "x"; print a["1"]
    b[0.1 + 0.2] = 1; for (k in b) print k
    CONVFMT = "%.2f"; c[0.1 + 0.2] = 1; for (k in c) print k
    d[1e6] = 1; for (k in d) print k
    e[01] = "one"; print ("1" in e), ("01" in e)
}'
--- stdout
x
0.3
0.30
1000000
1 0
=== multi-dimensional keys are joined with SUBSEP
--- args
'BEGIN {
    a[1, 2] = 3
    print ((1, 2) in a), ((2, 1) in a), ((1 SUBSEP 2) in a)
    for (k in a) print (k == "1" SUBSEP "2"), length(k)
    i = "p"; j = "q"; a[i, j, i] = 4; print a["p" SUBSEP "q" SUBSEP "p"]
    print length(SUBSEP), (SUBSEP == "\034")
}'
--- stdout
1 0 1
1 3
4
1 1
=== SUBSEP changed at run time applies to later keys only
--- args
'BEGIN {
    a["x", "y"] = 1
    SUBSEP = ":"
    a["p", "q"] = 2
    print (("x", "y") in a), (("p", "q") in a), ("p:q" in a), ("x\034y" in a)
    SUBSEP = 0
    b[1, 2] = 1; for (k in b) print k
}'
--- stdout
0 1 1 1
102
=== a reference creates the element, in does not
--- args
'BEGIN {
    if ((1, 2) in a) print "bad"
    print length(a)
    x = a[1, 2]; print ((1, 2) in a), length(a)
    if (a["k"] == "") print "empty"
    print ("k" in a), length(a)
    if ("absent" in a) print "bad"
    print length(a), (a["new"] == 0), (a["new"] == "")
}'
--- stdout
0
1 1
empty
1 2
2 1 1
=== delete one element, an absent one, then the whole array, then refill
--- args
'BEGIN {
    a[1]; a[2]; a[3]
    delete a[2]; delete a[7]; print length(a), (2 in a), (1 in a)
    delete a; n = 0; for (k in a) n++; print n, length(a)
    a["x"] = 5; for (k in a) print k, a[k]
    delete a["x"]; print length(a)
}'
--- stdout
2 0 1
0 0
x 5
0
=== delete with a multi-dimensional key
args: 'BEGIN { a[1,2] = 1; a[2,1] = 2; delete a[1,2]; for (k in a) print (k == 2 SUBSEP 1), length(a) }'
--- stdout
1 1
=== subscripts are evaluated left to right
--- args
'function mark(s) { order = order s; return s }
BEGIN {
    a[mark(1), mark(2)] = 1; print order
    order = ""; if ((mark(3), mark(4)) in a) print "bad"; print order
    order = ""; delete a[mark(1), mark(2)]; print order, length(a)
}'
--- stdout
12
34
12 0
=== nested subscripts each build their own key
--- args
'BEGIN {
    b["i"] = "j"; c["j"] = "k"
    a[b["i"], c[b["i"]]] = "deep"
    print a["j" SUBSEP "k"]
    print a[b["i"], c[b["i"]]]
}'
--- stdout
deep
deep
=== a scalar parameter: delete leaves it alone, in makes it an empty array
--- args
'function d(b) { delete b[1]; b = "still scalar"; return b }
function t(b) { return (1 in b) + length(b) }
function u(b) { b[1] = 1; return length(b) }
BEGIN { print d(p); print t(q); print u(q) }'
--- stdout
still scalar
0
1
=== for-in whose body deletes the current, other or all elements
--- args
'BEGIN {
    for (i = 0; i < 300; i++) a[i] = i
    for (k in a) delete a[k]
    print length(a)
    for (i = 0; i < 300; i++) b[i] = i
    n = 0; for (k in b) { n++; delete b }
    print n, length(b)
    for (i = 0; i < 300; i++) c[i] = i
    n = 0; for (k in c) { n++; delete c[k + 1]; delete c[k - 1] }
    print (n < 300), (n == length(c)), (n <= 150)
}'
--- stdout
0
1 0
1 1 1
=== for-in whose body adds enough elements to grow the table several times
--- args
'BEGIN {
    for (i = 0; i < 60; i++) a[i] = 1
    for (k in a) for (j = 0; j < 100; j++) a[k "-" j] = 1
    print length(a)
    for (i = 0; i < 10; i++) b[i] = i
    for (k in b) { delete b; for (j = 0; j < 500; j++) b[j] = j }
    print length(b)
}'
--- stdout
6060
500
=== counting words in the main rule
--- args
'{ for (i = 1; i <= NF; i++) count[$i]++ }
END { for (w in count) n++; print n, count["the"], count["fox"], count["dog"] }'
--- stdin
the quick brown fox
jumps over the lazy dog
the fox
--- stdout
8 3 2 1
=== word frequency over a few megabytes written and read back
--- args
'BEGIN {
    for (i = 0; i < 120000; i++)
        print "w" (i % 997), "x" (i % 13), "common", i > "big.txt"
    close("big.txt")
    ARGV[1] = "big.txt"; ARGC = 2
}
{ for (i = 1; i <= NF; i++) freq[$i]++ }
END {
    for (w in freq) { distinct++; total += freq[w] }
    print distinct, total, freq["common"], freq["w0"], freq["x12"]
}'
--- stdout
121011 480000 120000 121 9230
