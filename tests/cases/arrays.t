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
=== fields as subscripts: typed as numbers later, out of range, fractional, assigned and $0
--- args
'{ for (i = 0; i <= NF + 1; i++) k[$i]++
   h = 1.5; k[$h]++
   t = ($1 == 10) ? "num" : "str"
   $2 = "new"; k[$2]++; j = 2; k[$j]++
   print t, ($j < 10), NF }
 END { for (w in k) n++; print n, k["10.0"], k["new"], k[""], k["b"] }'
--- stdin
10.0 b
x
--- stdout
num 0 2
str 0 2
6 2 4 2 1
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
=== for-in order follows the buckets and chains through growth past 50, 200, 800, 3200 and 12800 buckets, and after deletes
--- args
'function walk(a,   k, n, s, first) {
    for (k in a) {
        n++; s = (s * 31 + n * length(k) + index("0123456789w", substr(k, 1, 1))) % 1000003
        if (n <= 6) first = first " " (k ~ /\351/ ? substr(k, 1, length(k) - 2) : k)
    }
    return n " " s first
}
BEGIN {
    for (i = 1; i <= 14000; i++) {
        a[i] = 1; b["w" i "\351x"] = 1; c[i * 0.5] = 1
        if (i == 40 || i == 150 || i == 700 || i == 3000 || i == 14000) print i, walk(a), walk(b), walk(c)
    }
    for (i = 1; i <= 14000; i += 3) { delete a[i]; delete b["w" i "\351x"] }
    for (i = 1; i <= 200; i++) { a["n" i] = 1; b[i] = 1 }
    print walk(a), walk(b)
    split("", d); for (i = 1; i <= 120; i++) d["" i] = i
    print walk(d)
}'
--- stdout
40 40 822864 22 2 23 3 24 4 40 434531 w26 w37 w8 w11 w22 w33 40 518754 2 4.5 3 4 5 18.5
150 150 2059 22 23 24 25 26 27 150 566081 w71 w100 w37 w76 w105 w22 150 438673 22 23 24.5 24 25 63.5
700 700 578900 22 23 24 25 26 27 700 820203 w71 w291 w193 w590 w492 w76 700 640963 22 23 24 25 26 63.5
3000 3000 883418 2222 709 1331 2223 1332 2224 3000 144887 w2392 w71 w2294 w2196 w2098 w2990 3000 458093 1331 709 1332 1333 946.5 1470.5
14000 14000 881780 9856 1331 9857 1332 9858 1333 14000 441571 w3283 w8630 w3185 w8532 w3087 w8434 14000 984049 1331 1332 3350.5 1333 3252.5 1334
9533 361097 1331 9857 1332 9858 1334 1335 9533 129043 w8630 w3185 w8532 w3087 w8336 w4772
120 857432 22 23 24 25 26 27
=== an element deleted while an expression still holds it stays readable until the statement ends
--- args
'function d() { delete a["k"]; return "D" }
function all() { delete a; return "v" }
function sp() { split("", a); return "x" }
function many(n) { for (i = 0; i < n; i++) { b[i] = i; delete b[i] } delete a; return "M" }
BEGIN {
    a["k"] = "v"; x = a["k"] d(); print x, length(a)
    a["k"] = "v"; print (a["k"] < d()), index((a["k"] = "wv") "", "v")
    a["k"] = "v"; print index(a["k"], all()), length(a)
    a["k"] = "vw"; print substr(a["k"], d() + 2), match(a["k"], d())
    a["k"] = "v"; print (a["k"] ~ all())
    a["k"] = "v"; sub(/v/, d(), a["k"]); print "[" a["k"] "]", length(a)
    a[1] = "v"; x = a[1] sp(); print x, length(a)
    a["k"] = "v"; x = a["k"] many(100000); print x, length(a), length(b)
}'
--- stdout
vD 0
0 2
1 0
w 0
1
[] 1
vx 0
vM 0 0
=== elements found by a computed number are those their keys name, after delete, split and delete of the whole array
--- args
'BEGIN {
    for (i = 0; i < 300; i++) a[i % 100] += i
    delete a[7]; delete a["42"]
    printf "%s|%s|%s|%d\n", a[7], a[42], a[99], length(a)
    n = split("x y z", a)
    printf "%d %s %s %s|%s|%d\n", n, a[1], a[2], a[3], a[4] "", length(a)
    for (i = 1; i <= 3; i++) a[i] = a[i] i
    n = split("p q", a)
    printf "%d %s %s|%s|%d\n", n, a[1], a[2], a[3], length(a)
    delete a
    for (i = 0; i < 5; i++) s = s "[" a[i] "]"
    printf "%s %d\n", s, length(a)
    b[0.5 * 2] = "one"; b["01"] = "zero-one"; b[-0] = "minus zero"
    for (k in b) c++
    printf "%s|%s|%s|%s|%d\n", b[1], b["01"], b[-0], b[0], c
    x = 3000000000; b[x] = "big"; b[4294967296] = "past"
    printf "%s|%s|%d\n", b["3000000000"], b["4294967296"], length(b)
}'
--- stdout
||597|100
3 x y z||4
2 p q||3
[][][][][] 5
one|zero-one|minus zero||3
big|past|6
