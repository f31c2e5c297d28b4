# split: by blanks, by one byte, into characters and by a regular expression; numeric
# elements; the subject outliving the array it is split into.
=== each separator kind, with trailing separators and empty subjects
--- args
'function show(n, a,   i, s) { s = n ":"; for (i = 1; i <= n; i++) s = s " [" a[i] "]"; print s }
 BEGIN {
    show(split("a:b:", x, ":"), x)
    show(split("", x, ":"), x)
    show(split("a\nb", x, ":"), x)
    show(split("  a b\tc\n", x), x)
    show(split("  a b\tc\n", x, " "), x)
    show(split("abc", x, ""), x)
    show(split("a1b22c", x, /[0-9]+/), x)
    show(split("a1", x, /[0-9]/), x)
    show(split("", x, /x/), x)
    show(split("", x, "xy"), x)
    show(split("a.b.c", x, "."), x)
    show(split("abcdef", x, ".."), x)
    show(split("abc", x, "x*"), x)
    show(split("a\tb c", x, "\t"), x)
    show(split("1a2aa3", x, "a+"), x)
 }'
--- stdout
3: [a] [b] []
0:
2: [a] [b]
3: [a] [b] [c]
3: [a] [b] [c]
3: [a] [b] [c]
3: [a] [b] [c]
2: [a] []
1: []
0:
3: [a] [b] [c]
4: [] [] [] []
1: [abc]
2: [a] [b c]
3: [1] [2] [3]
=== FS is the default separator, also when it is a regular expression
--- args
'BEGIN { FS = ",+"; n = split("a,,b,c", x); print n, x[2]; FS = ":"; print split("p:q", y), y[2] }'
--- stdout
3 b
2 q
=== elements that look like numbers are numeric strings
--- args
'BEGIN {
    n = split("3 x 4.5 1e1 0x1A", a); print n, a[1] + a[3], (a[1] < 10), (a[2] < 10), (a[4] < 9)
    split("12", d, ""); print d[1] + d[2], (d[2] < 10), (d[1] == 1)
    split("1 .", e, ""); print (e[1] == 1.0), (e[2] == 0), (e[3] == 0)
 }'
--- stdout
5 7.5 1 0 0
3 1 1
1 0 0
=== old elements are gone after a new split
args: 'BEGIN { split("a b c", x); n = split("d", x); c = 0; for (k in x) c++; print n, c, (2 in x), x[1] }'
--- stdout
1 1 0 d
=== an element split into its own array keeps its old text
args: 'BEGIN { x[1] = "p q r"; x[2] = "gone"; n = split(x[1], x); print n, x[1], x[3], (4 in x); s = "u:v"; print split(s, s2, substr(s, 2, 1)), s2[2] }'
--- stdout
3 p r 0
2 v
=== an element read before split runs keeps its value, also when a function called later splits
--- args
'function statement(s) { split(s, A) }
function counted(s) { return split(s, A) }
function passed(s, a) { return split(s, a) }
function outer(s) { return counted(s) }
BEGIN {
    split("", A, /[ab]/); print A[1] split(1, A, ",")
    for (i = 0; i < 3; i++) { A[1] = 5; printf "%s ", A[1] split("a b", A) }
    A[1] = 2; print (A[1] == split("a b", A)), A[1]
    A[1] = 5; print A[1] statement("x y"), A[1]
    A[1] = 5; print A[1] counted("x y"), A[1]
    A[1] = 5; print A[1] passed("x y", A), A[1]
    A[1] = 5; print A[1] outer("x y"), A[1]
}'
--- stdout
1
52 52 52 1 a
5 x
52 x
52 x
52 x
=== a split where nothing is held sees the new elements at once: a statement, an assignment, a condition, a function called from one
--- args
'function again(s) { return split(s, A) }
BEGIN {
    for (i = 1; i <= 3; i++) {
        split("a" i " b", A); out = A[1]
        n = split("c" i, A); out = out " " n A[1] length(A)
        if (split("d" i " e f", A) > 2 && A[1] != "") out = out " " A[1] length(A)
        while (!split("", A)) { out = out " " length(A); break }
        if (again("g" i " h") == 2) out = out " " A[1] A[2]
        again("k"); out = out " " A[1] length(A)
        print out
    }
}'
--- stdout
a1 1c11 d13 0 g1h k1
a2 1c21 d23 0 g2h k1
a3 1c31 d33 0 g3h k1
=== a leading "^" matches once per split and the cached pattern keeps matching at the start
args: 'BEGIN { re = "^x"; n = split("xaxb", a, re); print n, "[" a[1] "]", a[2]; t = "xyz"; sub(re, "y", t); print t; print split("xx", b, re), b[2] }'
--- stdout
2 [] axb
yyz
2 x
=== numeric strings among the elements of every kind of split, and subscripts past 9
--- args
'BEGIN {
    n = split(" 12 ,3.50,12abc,-7,+2,1e400,.5,5.,0x10,", a, ",")
    s = n ":"; for (i = 1; i <= n; i++) s = s " " (a[i] == a[i] + 0); print s
    n = split("1 2.5 x 4 5 6 7 8 9 10 11e0 -12", b)
    print n, b[10] + b[11], (b[12] < -11), (b[12] "" == "-12"), ("011" in b), (12 in b), (13 in b)
    n = split("7a,8", c, /a,/); print n, (c[1] == 7.0), (c[2] == 8.0)
 }'
--- stdout
10: 1 1 0 1 1 0 1 1 1 0
12 21 1 1 0 1 0
2 1 1
=== a separator byte above 127, and a newline inside the subject
args: 'BEGIN { n = split("a\351b\351\351c\nd", x, "\351"); print n, x[1], x[2], "[" x[3] "]", x[4], x[5] }'
--- stdout
5 a b [] c d
=== refilling an array: elements of every length, and the same for-in order as a fresh fill
--- args
'function order(a,   k, s) { for (k in a) s = s " " k; return s }
 BEGIN {
    big = sprintf("%300s", "x"); gsub(/ /, "y", big)
    t[1] = "a,bb,ccc"; t[2] = "1," big ",3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"
    t[3] = "zz"; t[4] = big "," big; t[5] = ""; t[6] = "4.5,x"
    for (r = 1; r <= 6; r++) {
        n = split(t[r], a, ",")
        delete f; for (i = 1; i <= n; i++) f[i] = a[i]
        s = n; for (i = 1; i <= n; i++) s = s " " length(a[i]) (a[i] == a[i] + 0)
        print s, (order(a) == order(f))
    }
    split("p q", a); a["extra"] = 1; n = split("u v w", a); print n, a[1] a[2] a[3], ("extra" in a)
 }'
--- stdout
3 10 20 30 1
20 11 3000 11 11 11 11 11 11 11 21 21 21 21 21 21 21 21 21 21 21 1
1 20 1
2 3000 3000 1
0 1
2 31 10 1
3 uvw 0
=== refilling after growth, and after keys added or removed between splits
--- args
'function order(a,   k, s) { for (k in a) s = s " " k "=" a[k]; return s }
 function fill(n, a,   i, s) { for (i = 1; i <= n; i++) s = s i ","; return split(s, a, ",") }
 function same(c, a,   b, i) { for (i = 1; i <= c; i++) b[i] = i < c ? i : ""; return order(a) == order(b) }
 BEGIN {
    m = split("5 120 99 100 101 3 0", sizes)
    for (t = 1; t <= m; t++) { n = sizes[t]; c = fill(n, a); s = s " " c same(c, a) }
    delete a[2]; c = fill(5, a); s = s " " c same(c, a)
    a["x"] = 1; c = fill(4, a); s = s " " c same(c, a)
    x = a[9]; c = fill(9, a); s = s " " c same(c, a)
    a[3] = 7; c = fill(3, a); s = s " " c same(c, a) a[3]
    print s
 }'
--- stdout
 61 1211 1001 1011 1021 41 01 61 51 101 413
=== refilled elements read by subscript: five arrays split in turn, and after assignments, deletes and added keys
--- args
'function fill(arr, s) { return split(s, arr, ",") }
function show(arr, n,   i, s) { for (i = 1; i <= n; i++) s = s "[" arr[i] "]"; return s " " length(arr) }
BEGIN {
    for (r = 1; r <= 3; r++) {
        m = 2 + r % 3
        s = ""; for (i = 1; i <= m; i++) s = s (i > 1 ? "," : "") r i
        fill(a, s); fill(b, s "," r); fill(c, s); fill(d, "x," s); fill(e, s)
        print r, show(a, m), show(b, m + 1), show(c, m), show(d, m + 1), show(e, m), a[m] + b[1] + e[2]
    }
    fill(a, "p,q,r"); a[2] = "set"; print show(a, 3); fill(a, "p,q,r"); print show(a, 3)
    fill(a, "p,q,r"); delete a[2]; print show(a, 3), (2 in a); fill(a, "p,q"); print show(a, 3)
    fill(a, "p,q,r"); delete a; print show(a, 2); fill(a, "p,q,r"); print show(a, 3)
    fill(a, "p,q"); x = a[4]; n = fill(a, "p,q,r,s,t"); print n, show(a, 5)
    fill(a, "1,2,3"); print a[1] + a[2] + a[3], a["1"] a["01"], length(a)
}'
--- stdout
1 [11][12][13] 3 [11][12][13][1] 4 [11][12][13] 3 [x][11][12][13] 4 [11][12][13] 3 36
2 [21][22][23][24] 4 [21][22][23][24][2] 5 [21][22][23][24] 4 [x][21][22][23][24] 5 [21][22][23][24] 4 67
3 [31][32] 2 [31][32][3] 3 [31][32] 2 [x][31][32] 3 [31][32] 2 95
[p][set][r] 3
[p][q][r] 3
[p][][r] 3 1
[p][q][] 3
[][] 2
[p][q][r] 3
5 [p][q][r][s][t] 5
6 1 4
=== refilled elements take strings of every length from 0 to 20, longer and shorter than before
--- args
'BEGIN {
    for (i = 0; i <= 20; i++) w[i] = substr("abcdefghijklmnopqrstu", 1, i)
    for (r = 0; r < 21; r++) {
        s = ""; want = ""
        for (i = 0; i < 8; i++) { e = w[(r + 5 * i) % 21]; s = s (i ? ":" : "") e; want = want "[" e "]" }
        n = split(s, a, ":"); got = ""
        for (i = 1; i <= n; i++) got = got "[" a[i] "]"
        if (got != want) print "round", r, got, want
        else ok++
    }
    print ok
}'
--- stdout
21
=== single-byte separators changing from call to call: a former separator no longer splits, newline always does
--- args
'BEGIN {
    s = "a,b;c\351d\ne,f;g\351h"
    m = split(",;\351,\n;x,", seps, "")
    for (i = 1; i <= m; i++) {
        n = split(s, a, seps[i]); out = n
        for (j = 1; j <= n; j++) out = out "|" a[j]
        gsub(/\351/, "<e9>", out); gsub(/\n/, "<nl>", out); print out
    }
}'
--- stdout
4|a|b;c<e9>d|e|f;g<e9>h
4|a,b|c<e9>d|e,f|g<e9>h
4|a,b;c|d|e,f;g|h
4|a|b;c<e9>d|e|f;g<e9>h
2|a,b;c<e9>d|e,f;g<e9>h
4|a,b|c<e9>d|e,f|g<e9>h
2|a,b;c<e9>d|e,f;g<e9>h
4|a|b;c<e9>d|e|f;g<e9>h
=== split into a parameter that held a number leaves it an array only
# reading it as a number or string afterwards is the error it is for any array, and the
# call still ends cleanly when it is not read
status: 2
--- args
'function f(p, q) { n = split("a b", p); split("c", q); print n, p[2], length(q)
    return p + 1 }
BEGIN { print f(5) }'
--- stdout
2 b 1
--- stderr
awk: can't read value of 5; it's an array name.
 source line number 2
