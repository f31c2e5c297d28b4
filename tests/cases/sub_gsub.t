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
