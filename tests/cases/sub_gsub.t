# sub and gsub: the replacement's "&" and backslash rules, empty matches, "^" replaced once,
# targets that are fields or the record, and texts and automata that must outlive the
# evaluation of later arguments.
=== replacement text: & is the match, backslashes escape it
--- args
'BEGIN {
    r[1] = "[&]"; r[2] = "\\&"; r[3] = "\\\\&"; r[4] = "\\\\\\&"; r[5] = "a\\qb"; r[6] = "\\\\q"
    r[7] = "<&&>"; r[8] = "\\"; r[9] = "x\\\\"
    for (i = 1; i <= 9; i++) {
        s = "foo"; n = sub(/o/, r[i], s)
        t = "foo"; m = gsub(/o/, r[i], t)
        print i, r[i], n, s, m, t
    }
}'
--- stdout
1 [&] 1 f[o]o 2 f[o][o]
2 \& 1 f&o 2 f&&
3 \\& 1 f\oo 2 f\o\o
4 \\\& 1 f\&o 2 f\&\&
5 a\qb 1 fa\qbo 2 fa\qba\qb
6 \\q 1 f\\qo 2 f\\q\\q
7 <&&> 1 f<oo>o 2 f<oo><oo>
8 \ 1 f\o 2 f\\
9 x\\ 1 fx\\o 2 fx\\x\\
=== patterns that match the empty string
--- args
'BEGIN {
    split("x*:abc b*:abc x*: ^a:aaa $:ab b|$:ab ^:abc a*:baaac (ab)*:abxab", t, " ")
    for (i = 1; i in t; i++) {
        split(t[i], pr, ":")
        s = pr[2]; n = gsub(pr[1], "-", s)
        u = pr[2]; m = sub(pr[1], "-", u)
        print pr[1], "[" pr[2] "]", n, s, m, u
    }
}'
--- stdout
x* [abc] 4 -a-b-c- 1 -abc
b* [abc] 3 -a-c- 1 -abc
x* [] 1 - 1 -
^a [aaa] 1 -aa 1 -aa
$ [ab] 1 ab- 1 ab-
b|$ [ab] 1 a- 1 a-
^ [abc] 1 -abc 1 -abc
a* [baaac] 3 -b-c- 1 -baaac
(ab)* [abxab] 2 -x- 1 -xab
=== "^" is replaced only once, also when the automaton runs out of states
--- args
'BEGIN {
    s = "xaxyx"; print gsub(/^x|y/, "-", s), s
    s = "x"
    for (i = 0; i < 300; i++) s = s substr("ab", int(i * 7 / 3) % 2 + 1, 1) (i % 50 == 0 ? "x" : "")
    n = gsub("^x|(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)c", "-", s)
    print n, substr(s, 1, 1), gsub(/x/, "x", s)
    t = "xyz"; print sub("^x|(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)c", "-", t), t
}'
--- stdout
2 -ax-x
1 - 6
1 -yz
=== no match leaves the target untouched, not even reassigned
--- args
'{ n = sub(/zz/, "y", $2); m = gsub(/zz/, "y"); print n, m, $0; sub(/b/, "B", $2); print }'
--- stdin
a  b  c
--- stdout
0 0 a  b  c
a B c
=== the record and fields stay consistent
--- args
'{ n = gsub(/a/, "x y"); print n, NF, $2; sub(/y/, "Z", $2); print; print NF }'
--- stdin
a b a
--- stdout
2 5 y
x Z b x y
5
=== targets may be elements, patterns dynamic, counts are numbers
--- args
'BEGIN { a["k"] = "banana"; re = "an"; n = gsub(re, "AN", a["k"]); print n + 1, a["k"]
         s = "a.b.c"; print gsub(".", "-", s), s; s = "a.b.c"; print gsub("\\.", "-", s), s }'
--- stdout
3 bANANa
5 -----
2 a-b-c
=== the target text survives the replacement reassigning it
--- args
'BEGIN { s = "aaa"; n = gsub(/a/, (s = "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz") "!", s); print n, length(s), substr(s, 40, 3)
         t = "abc"; sub(/b/, (t = "") "X", t); print t }'
--- stdout
3 123 z!z
aXc
=== a cached pattern stays valid while the replacement compiles many others
--- args
'function noisy(   i, c) { for (i = 0; i < 60; i++) c += ("p" i "q" ~ ("^p" i "q$")); return "<" c ">" }
 BEGIN {
    re = "[0-9]+"
    s = "a1b22c333"; n = gsub(re, noisy(), s); print n, s
    t = "x9y"; print sub(re, noisy(), t), t
    u = "k7k"; print gsub(re, "<" gsub("q", "Q", u) ">", u), u
 }'
--- stdout
3 a<60>b<60>c<60>
1 x<60>y
1 k<0>k
=== results many times longer than the target, with plain and "&" replacements
--- args
'BEGIN {
    s = "ab"; for (i = 0; i < 12; i++) s = s s
    t = s; n = gsub(/a/, "0123456789", t); print n, length(t), substr(t, 1, 13), substr(t, length(t) - 11)
    t = s; n = gsub(/b+/, "<&&>", t); print n, length(t), substr(t, 1, 11)
    t = "xab-abbc-abc"; n = gsub(/ab+c/, "[&]", t); print n, t
    t = "abc"; n = sub(/c/, "long replacement", t); print n, t
 }'
--- stdout
4096 45056 0123456789b01 b0123456789b
4096 20480 a<bb>a<bb>a
2 xab-[abbc]-[abc]
1 ablong replacement
=== patterns that cannot match the empty string: matches back to back, at either end, none
--- args
'BEGIN { n = split("[0-9]+ [0-9]+$ a|ab|abc (ab|b)+c? [^_]+ x[0-9]*y [[:upper:]][a-z]+ .$ [a-c][a-c]", pats, " ") }
 { for (i = 1; i <= n; i++) { s = $0; k = gsub(pats[i], "<&>", s); printf "%s %d %s\n", pats[i], k, s } }'
--- stdin
12ab34

abcabcab_c
 x1y_x22yx3y 
Abc Def9
7
--- stdout
[0-9]+ 2 <12>ab<34>
[0-9]+$ 1 12ab<34>
a|ab|abc 1 12<ab>34
(ab|b)+c? 1 12<ab>34
[^_]+ 1 <12ab34>
x[0-9]*y 0 12ab34
[[:upper:]][a-z]+ 0 12ab34
.$ 1 12ab3<4>
[a-c][a-c] 1 12<ab>34
[0-9]+ 0 
[0-9]+$ 0 
a|ab|abc 0 
(ab|b)+c? 0 
[^_]+ 0 
x[0-9]*y 0 
[[:upper:]][a-z]+ 0 
.$ 0 
[a-c][a-c] 0 
[0-9]+ 0 abcabcab_c
[0-9]+$ 0 abcabcab_c
a|ab|abc 3 <abc><abc><ab>_c
(ab|b)+c? 3 <abc><abc><ab>_c
[^_]+ 2 <abcabcab>_<c>
x[0-9]*y 0 abcabcab_c
[[:upper:]][a-z]+ 0 abcabcab_c
.$ 1 abcabcab_<c>
[a-c][a-c] 4 <ab><ca><bc><ab>_c
[0-9]+ 3  x<1>y_x<22>yx<3>y 
[0-9]+$ 0  x1y_x22yx3y 
a|ab|abc 0  x1y_x22yx3y 
(ab|b)+c? 0  x1y_x22yx3y 
[^_]+ 2 < x1y>_<x22yx3y >
x[0-9]*y 3  <x1y>_<x22y><x3y> 
[[:upper:]][a-z]+ 0  x1y_x22yx3y 
.$ 1  x1y_x22yx3y< >
[a-c][a-c] 0  x1y_x22yx3y 
[0-9]+ 1 Abc Def<9>
[0-9]+$ 1 Abc Def<9>
a|ab|abc 0 Abc Def9
(ab|b)+c? 1 A<bc> Def9
[^_]+ 1 <Abc Def9>
x[0-9]*y 0 Abc Def9
[[:upper:]][a-z]+ 2 <Abc> <Def>9
.$ 1 Abc Def<9>
[a-c][a-c] 1 A<bc> Def9
[0-9]+ 1 <7>
[0-9]+$ 1 <7>
a|ab|abc 0 7
(ab|b)+c? 0 7
[^_]+ 1 <7>
x[0-9]*y 0 7
[[:upper:]][a-z]+ 0 7
.$ 1 <7>
[a-c][a-c] 0 7
=== gsub over an alternation that needs more states than the table holds, replacements back to back
--- args
'BEGIN {
    n = split("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu", w, " ")
    re = w[1]
    for (i = 2; i <= n; i++) re = re "|" w[i]
    x = 11
    for (line = 0; line < 300; line++) {
        s = ""
        for (k = 0; k < 12; k++) {
            x = (x * 69069 + 1) % 4294967296
            s = s (x % 4 ? w[int(x / 65536) % n + 1] : substr("aeiou", x % 5 + 1, 1)) (x % 3 ? "" : " ")
        }
        t = s
        total += gsub(re, "<&>", s)
        plain += gsub(re, "#", t)
        bytes += length(s) + length(t)
        if (line % 100 == 0) print s
    }
    print total, plain, bytes
}'
--- stdout
a<mike><charlie><papa> a<india><foxtrot><romeo>i<sierra><zulu><echo>
e <romeo><whiskey><tango>i <foxtrot><juliet> <mike>o<november><november><kilo> 
u<india><delta> <delta> i<echo><alpha><sierra> o <kilo><echo><hotel>
2700 2700 26538
