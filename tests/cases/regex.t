# Regular expressions: syntax, leftmost-longest positions, dynamic patterns, field separators,
# the parse errors, limits on huge patterns, and automata that need many states.
=== pattern table from fields: ~ and match agree on position and length
args: -F'\t' '{ printf "%-24s %-10s %s %d %d %d\n", $1, $2, ($2 ~ $1) ? "y" : "n", match($2, $1), RSTART, RLENGTH }' table
--- file table
a|b|c	xxcx
ab|cd	xcdab
(ab)+	xabababy
(a|b)*c	aabbc
x(a|bc)?y	xbcy
ab?c	ac
ab+c	ac
a.c	a\nc
[0-9]+	abc123def
[a-c]+	xxabcabd
[^a-c]+	abcxyzabc
[]x]+	a]x]b
[^]]+	]]ab]
[a-]+	z-a-z
[[:alpha:]]+	12ab34
[[:digit:][:space:]]+	ab1 2c
[[:upper:]][[:lower:]]*	abcDefGh
[[:punct:]]	ab,c
[[:xdigit:]]+	xyzBEEFg
\.	a.b
a\.b	axb
\$	a$b
\/	a/b
\x41	zAz
\101\x42	xAB
^ab	abab
^ab	xab
ab$	abab
ab$	abx
^$	
x*	abc
(^a|b$)	cab
.*	hello
a()b	ab
--- stdout
a|b|c                    xxcx       y 3 3 1
ab|cd                    xcdab      y 2 2 2
(ab)+                    xabababy   y 2 2 6
(a|b)*c                  aabbc      y 1 1 5
x(a|bc)?y                xbcy       y 1 1 4
ab?c                     ac         y 1 1 2
ab+c                     ac         n 0 0 -1
a.c                      a\nc       n 0 0 -1
[0-9]+                   abc123def  y 4 4 3
[a-c]+                   xxabcabd   y 3 3 5
[^a-c]+                  abcxyzabc  y 4 4 3
[]x]+                    a]x]b      y 2 2 3
[^]]+                    ]]ab]      y 3 3 2
[a-]+                    z-a-z      y 2 2 3
[[:alpha:]]+             12ab34     y 3 3 2
[[:digit:][:space:]]+    ab1 2c     y 3 3 3
[[:upper:]][[:lower:]]*  abcDefGh   y 4 4 3
[[:punct:]]              ab,c       y 3 3 1
[[:xdigit:]]+            xyzBEEFg   y 4 4 4
\.                       a.b        y 2 2 1
a\.b                     axb        n 0 0 -1
\$                       a$b        y 2 2 1
\/                       a/b        y 2 2 1
\x41                     zAz        y 2 2 1
\101\x42                 xAB        y 2 2 2
^ab                      abab       y 1 1 2
^ab                      xab        n 0 0 -1
ab$                      abab       y 3 3 2
ab$                      abx        n 0 0 -1
^$                                  y 1 1 0
x*                       abc        y 1 1 0
(^a|b$)                  cab        y 3 3 1
.*                       hello      y 1 1 5
a()b                     ab         y 1 1 2
=== literal patterns select records; !~ is the complement
--- args
'/^#/ { next }
 /a(b|c)+d$/ { print "abcd", $0 }
 $0 !~ /[0-9]/ { print "nodigit", $0 }
 $1 ~ /^x[[:digit:]]{0}/ { print "never" }'
--- stdin
# comment abd
abcbd
xbd 1
acd
9
--- stdout
abcd abcbd
nodigit abcbd
abcd acd
nodigit acd
=== leftmost-longest positions from match
--- args
'BEGIN {
    n = split("(abc)+:xabcabcy a|ab|abc:zabcd b*:abbb b+:abbbc x*:abc $:abc (a|ab)(c|bcd):abcd [0-9]+\\.[0-9]*:v1.25x", t, " ")
    for (i = 1; i <= n; i++) {
        split(t[i], pr, ":")
        print pr[1], pr[2], match(pr[2], pr[1]), RLENGTH
    }
}'
--- stdout
(abc)+ xabcabcy 2 6
a|ab|abc zabcd 2 3
b* abbb 1 0
b+ abbbc 2 3
x* abc 1 0
$ abc 4 0
(a|ab)(c|bcd) abcd 1 4
[0-9]+\.[0-9]* v1.25x 2 4
=== dynamic patterns from strings keep their escapes and change per record
--- args
'{ print ($2 ~ $1), match($2, $1) }
 END { print ("a.b" ~ "a\\.b"), ("axb" ~ "a\\.b"), ("a+b" ~ "a\\+b"), ("tab\there" ~ "\t"), ("x/y" ~ "x\\/y") }'
--- stdin
a.c abc
a\.c abc
a\.c a.c
^[^:]*: key: value
(x|y)z\$ wyz$
--- stdout
1 1
0 0
1 1
1 1
1 2
1 0 1 1 1
=== a regular expression as field separator
--- args
-F'[,;] *' '{ print NF ": " $1 "|" $2 "|" $3 "|" $4 }'
--- stdin
a, b;c
one;;  two
, x,
--- stdout
3: a|b|c|
3: one||two|
3: |x||
=== FS of more than one character is a regular expression; "[ ]" keeps every space
args: 'BEGIN { FS = "[ ]" } { print NF; for (i = 1; i <= NF; i++) printf "<%s>", $i; print "" }'
--- stdin
a  b
 c
--- stdout
3
<a><><b>
2
<><c>
=== more patterns than the cache holds, used over and over, still match rightly
--- args
'BEGIN {
    for (r = 0; r < 3; r++)
        for (i = 0; i < 45; i++) {
            p = "^w" i "(x|y)+$"
            if (("w" i "xyx") !~ p || ("w" i "z") ~ p || ("w" (i + 1) "x") ~ p) bad++
        }
    print bad + 0
}'
--- stdout
0
=== a long alternation of words needs many states and still finds every match
--- args
'BEGIN {
    n = split("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu", w, " ")
    re = w[1]
    for (i = 2; i <= n; i++) re = re "|" w[i]
    x = 7
    for (line = 0; line < 400; line++) {
        s = ""
        for (k = 0; k < 40; k++) {
            x = (x * 69069 + 1) % 4294967296
            c = int(x / 65536) % 30
            s = s (c < 26 ? substr("abcdefghijklmnopqrstuvwxyz", c + 1, 1) : " ")
        }
        x = (x * 69069 + 1) % 4294967296
        if (x % 3 == 0) s = substr(s, 1, 20) w[int(x / 65536) % n + 1] substr(s, 21)
        first = 0
        for (i = 1; i <= n; i++) {
            j = index(s, w[i])
            if (j && (!first || j < first)) first = j
        }
        if ((s ~ re) != (first > 0) || match(s, re) != first) bad++
        if (first) found++
    }
    print bad + 0, (found > 100)
}'
--- stdout
0 1
=== a pattern empty by its text is an error
args: 'BEGIN { r = ""; if ("x" ~ r) print "matched" }'
status: 2
--- stderr
awk: empty regular expression
 source line number 1
=== an operand is missing
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' 'a|'
status: 2
--- stderr
awk: illegal primary in regular expression a| at 
 source line number 1
=== an alternation cannot begin empty inside a group
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' '(|a)'
status: 2
--- stderr
awk: illegal primary in regular expression (|a) at a)
 source line number 1
=== a repetition with nothing to repeat
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' '*a'
status: 2
--- stderr
awk: illegal primary in regular expression *a at a
 source line number 1
=== a caret in the middle is a syntax error
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' 'a^b'
status: 2
--- stderr
awk: syntax error in regular expression a^b at b
 source line number 1
=== an unclosed group
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' '(a'
status: 2
--- stderr
awk: syntax error in regular expression (a at 
 source line number 1
=== a closing parenthesis without an opening one
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' 'a)b'
status: 2
--- stderr
awk: syntax error in regular expression a)b at b
 source line number 1
=== a bracket expression without its end
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' '[ab'
status: 2
--- stderr
awk: nonterminated character class [ab
 source line number 1
=== a bracket expression ending in a backslash
args: 'BEGIN { r = ARGV[1]; if ("x" ~ r) print "matched" }' '[ab\'
status: 2
--- stderr
awk: nonterminated character class [ab\...
 source line number 1
=== a bad literal stops the program before it runs
args: 'BEGIN { print "started" } /x(/'
status: 2
--- stderr
awk: illegal primary in regular expression x( at 
 source line number 1
 context is
	BEGIN { print "started" } >>>  /x(/ <<< 
=== a pattern ending in one backslash matches a backslash
args: 'BEGIN { r = "a\\"; print ("a\\b" ~ r), ("ab" ~ r) }'
--- stdout
1 0
=== 100000 nested groups end with a message, not a crash
args: 'BEGIN { s = "("; while (length(s) < 100000) s = s s; t = ")"; while (length(t) < 100000) t = t t; if ("a" ~ (s "a" t)) print "matched" }'
status: 2
--- stderr
awk: regular expression too big: ((((((((((((((((((((((((((((((...
 source line number 1
=== a pattern of several megabytes ends with a message, not a crash
args: 'BEGIN { s = "[ab]c"; while (length(s) < 4000000) s = s s; if ("a" ~ s) print "matched" }'
status: 2
--- stderr
awk: regular expression too big: [ab]c[ab]c[ab]c[ab]c[ab]c[ab]c...
 source line number 1
=== deep but allowed nesting works
args: 'BEGIN { s = "("; while (length(s) < 512) s = s s; t = ")"; while (length(t) < 512) t = t t; print ("xay" ~ (s "a" t)), ("xy" ~ (s "a" t)) }'
--- stdout
1 0
=== patterns found by a string every match begins with or holds: near misses and late matches
--- args
'{ printf "%s %d %d %d %d", ($0 ~ /abc/), match($0, /ab[c]/), RLENGTH, match($0, /[a-z]+ing/), RLENGTH
   s = $0; n = gsub(/"GET \/[a-z]+\.html/, "<&>", s); printf " %d %s", n, s
   m = split($0, f, /x[0-9]+y/); printf " %d %s\n", m, f[m] }'
--- stdin
abx abc "GET /a.htm "GET /b.html
ab ab a bc sing singing
"GET /"GET /x.html"x1yx22yx3
abab abac ababc x12yx.y
--- stdout
1 5 3 0 -1 1 abx abc "GET /a.htm <"GET /b.html> 1 abx abc "GET /a.htm "GET /b.html
0 0 -1 12 4 0 ab ab a bc sing singing 1 ab ab a bc sing singing
0 0 -1 0 -1 1 "GET /<"GET /x.html>"x1yx22yx3 3 x3
1 13 3 0 -1 0 abab abac ababc x12yx.y 2 x.y
=== a record scanned by a pattern still compares as a number only when it reads as one
--- args
'/./ { a = ($0 < 9) }
 /x/ { sub(/x/, ""); b = ($0 < 9) }
 $0 ~ /^ ?1/ { getline < "more"; c = ($0 < 9) }
 match($0, /[0-9]/) { d = ($0 < 9) }
 { print a, b, c, d, $0 }'
--- file more
9
100
--- stdin
10
1e1
 10 
abc
10x
0x1A
+5
--- stdout
0  0 0 9
0  0 0 100
0  0 0  10 
0  0 0 abc
1 1 1 1 10
0 1 1 1 01A
1 1 1 1 +5
