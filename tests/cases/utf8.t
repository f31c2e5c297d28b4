# --utf8: strings counted, cut, searched, padded and matched as UTF-8 characters; invalid
# bytes are characters of their own and pass through unchanged; the locale plays no part.
=== length, substr and index count characters of two, three and four bytes
--- args
--utf8 'BEGIN {
    s = "aé€😀b"
    print length(s), length("é"), length("€"), length("😀"), length("")
    print substr(s, 2, 3) "|" substr(s, 4) "|" substr(s, 0, 2) "|" substr(s, -1, 3) "|" substr(s, 6) "|" substr(s, 3, 0) "|"
    print index(s, "€"), index(s, "😀b"), index(s, "x"), index(s, ""), index("", "")
    print length(12345), substr(3.14159, 2, 3)
 }'
--- stdout
5 1 1 1 0
é€😀|😀b|aé|aé€|||
3 4 0 1 0
5 .14
=== without --utf8 the same program counts bytes
--- args
'BEGIN { s = "aé€😀b"; print length(s), index(s, "€"), length(substr(s, 2, 3)) }'
--- stdout
11 4 3
=== length of $0 and of a field, and NF by characters
--- args
--utf8 '{ print length, length($0), length($2), NF }'
--- stdin
naïve café 東京
--- stdout
13 13 4 3
=== invalid bytes count as one character each and pass through unchanged
--- args
--utf8 '{ print length($0), (substr($0, 2, 1) == "\377"), index($0, "b"), toupper($0); n = split($0, c, ""); print n, (c[2] == "\377"), (c[4] == "\351"); printf "[%-6s]\n", $0 }'
--- stdin py
b"a\xffb\xe9\xc3\n"
--- stdout py
b"5 1 3 A\xffB\xe9\xc3\n5 1 1\n[a\xffb\xe9\xc3 ]\n"
=== a sequence cut short, an overlong form and a surrogate are invalid bytes, one character each
--- args
--utf8 '{ print length($0) }'
--- stdin py
b"\xe2\x82\n\xc0\xaf\n\xed\xa0\x80\n\xf4\x90\x80\x80\n\xf0\x9f\x98\x80\xe2\x82\xac\n"
--- stdout
2
2
3
4
2
=== match sets RSTART and RLENGTH in characters
--- args
--utf8 'BEGIN {
    print match("ça coûte 10€", /[0-9]+€/), RSTART, RLENGTH
    print match("日本語のテキスト", /テ.ス/), RSTART, RLENGTH
    print match("abc", /x/), RSTART, RLENGTH
    print match("ééé", /é*/), RSTART, RLENGTH
 }'
--- stdout
10 10 3
5 5 3
0 0 -1
1 1 3
=== toupper and tolower map every letter with a single-character mapping
--- args
--utf8 'BEGIN {
    print toupper("héllo wörld ñ ÿ ǆ"), tolower("ÀÉÎÕÜ ΣΑΣ ПРИВЕТ Ǆ")
    print toupper("straße ﬁ"), tolower("İ"), toupper("ı"), toupper("日本 123 abc")
 }'
--- stdout
HÉLLO WÖRLD Ñ Ÿ Ǆ àéîõü σασ привет ǆ
STRAßE ﬁ i I 日本 123 ABC
=== without --utf8 only ASCII letters change case
--- args
'BEGIN { print toupper("héllo"), tolower("ÀB") }'
--- stdout
HéLLO Àb
=== printf pads and cuts %s and %c by characters
--- args
--utf8 'BEGIN {
    printf "[%-6s][%6s][%.2s][%-5.3s][%3c][%-3c][%c][%.0s][%*s]\n", "héllo", "中文", "日本語", "ñandú", "ü", "€", "éa", "x", 4, "ö"
    printf "[%05s][%+-4s][%s]\n", "ñ", "ñ", sprintf("%-3s|", "é")
 }'
--- stdout
[héllo ][    中文][日本][ñan  ][  ü][€  ][é][][   ö]
[    ñ][ñ   ][é  |]
=== %c of a number writes that code point, and U+FFFD for a number that is none
--- args
--utf8 'BEGIN { printf "%c%c%c%c|%c|%c|%c|%c\n", 65, 233, 8364, 128512, -1, 1114112, 55296, "" }'
--- stdout
Aé€😀|�|�|�|
=== %c of 0 is one NUL byte, padded or not
--- args
--utf8 'BEGIN { printf "%c|%5c|", 0, 0 }'
--- stdout py
b"\x00|\x00|"
=== a dot and a bracket expression each match one whole character
--- args
--utf8 'BEGIN {
    s = "é"
    print (s ~ /^.$/), (s ~ /^..$/), (s ~ /^[é]$/), (s ~ /^[^é]$/), (s ~ /[^é]/), ("aéb" ~ /a.b/), ("a€b" ~ /^a[^x]b$/)
    print match("x😀y", /x.y/), RLENGTH, match("中文", /[^中]/), RSTART, RLENGTH
 }'
--- stdout
1 0 1 0 0 1 1
1 3 2 2 1
=== without --utf8 a dot is one byte
--- args
'BEGIN { s = "é"; print (s ~ /^.$/), (s ~ /^..$/), (s ~ /^[^x]$/) }'
--- stdout
0 1 0
=== ranges in brackets go by code point
--- args
--utf8 'BEGIN {
    n = split("àéîõüÿ aA ā 中", c, "")
    for (i = 1; i <= n; i++) out = out (c[i] ~ /[à-ÿ]/ ? "y" : "n")
    print out, ("漢字" ~ /^[一-龥]+$/), ("漢a" ~ /^[一-龥]+$/), ("😀" ~ /[😀-😏]/), ("😐" ~ /[😀-😏]/)
 }'
--- stdout
yyyyyynnnnnnn 1 0 1 0
=== repetition applies to a whole character
--- args
--utf8 'BEGIN { s = "éééa"; print match(s, /é+/), RLENGTH; t = "éé"; print gsub(/é*/, "-", t), t }'
--- stdout
1 3
1 -
=== without --utf8 repetition applies to the last byte
--- args
'BEGIN { s = "éééa"; print match(s, /é+/), RLENGTH; t = "éé"; print gsub(/é*/, "-", t), t }'
--- stdout
1 2
2 --
=== gsub with an empty match steps over whole characters
--- args
--utf8 'BEGIN { s = "aé中"; print gsub(/x*/, "-", s), s; t = "é\377"; print gsub(/()/, ":", t), t }'
--- stdout py
b"4 -a-\xc3\xa9-\xe4\xb8\xad-\n3 :\xc3\xa9:\xff:\n"
=== invalid bytes in a pattern and in the subject
--- args
--utf8 '{ print ($0 ~ /^.....$/), gsub(/[^a]/, "<&>"), $0; print match("x\377é", /\377/), RSTART, match("é", /\303/), ("é" ~ /[\200-\377]/), ("\251" ~ /[\200-\377]/), match("aé", /\303\251/) }'
--- stdin py
b"a\xff\xe9\x80\xc3\n"
--- stdout py
b"1 4 a<\xff><\xe9><\x80><\xc3>\n2 2 0 0 1 2\n"
=== a large negated class on a long text: runs found by gsub and by a walk over the characters
--- args
--utf8 'BEGIN {
    for (c = 19968; c < 40000; c += 37) cls = cls sprintf("%c", c)
    for (i = 0; i < 30000; i++) {
        k = (i * 7919) % 11
        s = s (k < 4 ? substr(cls, (i % length(cls)) + 1, 1) : k < 7 ? sprintf("%c", 19968 + (i * 31) % 20000) : k < 9 ? "x" : k < 10 ? "é" : "\377")
    }
    t = s
    n = gsub("[^" cls "a-z]+", "", t)
    split(s, ch, "")
    for (i = 1; i <= length(s); i++) {
        out = index(cls, ch[i]) == 0 && ch[i] !~ /[a-z]/
        if (out && !was) runs++
        was = out
    }
    print length(cls), length(s), n, runs, length(t)
 }'
--- stdout
542 30000 5535 5535 16586
=== FS of one multi-byte character splits at it, and a newline separates too
--- args
--utf8 -F '·' -v 'RS=' '{ for (i = 1; i <= NF; i++) printf "[%s]", $i; print ""; print split("a€b€€", p, "€"), p[2], p[4] }'
--- stdin
a·b··c
d
--- stdout
[a][b][][c][d]
4 b 
=== a text ending in the first byte of a multi-byte separator is read no further than its end
--- args
--utf8 -F '€' '{ $0 = "a€b\342"; print NF, length($2); print split("c€\342", p, "€"), length(p[2]) }'
--- stdin
x
--- stdout
2 2
2 1
=== FS empty and split with an empty separator give one field per character
--- args
--utf8 -v 'FS=' '{ printf "%d", NF; for (i = 1; i <= NF; i++) printf " %s", $i; print ""; n = split($0, c, ""); print n, c[n] }'
--- stdin py
b"a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xff\n"
--- stdout py
b"5 a \xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 \xff\n5 \xff\n"
=== a regular-expression FS matches whole characters
--- args
--utf8 -F '[^a-z]' '{ print NF, $2, $3 }'
--- stdin
ab€cd中ef
--- stdout
3 cd ef
=== the locale environment decides nothing
--- args
--utf8 'BEGIN { s = "Ünïcödé"; print length(s), toupper(s), substr(s, 2, 2), ("é" ~ /^.$/) }'
env: LC_ALL=C.UTF-8
env: LANG=C.UTF-8
--- stdout
7 ÜNÏCÖDÉ nï 1
=== in the C locale the same
--- args
--utf8 'BEGIN { s = "Ünïcödé"; print length(s), toupper(s), substr(s, 2, 2), ("é" ~ /^.$/) }'
env: LC_ALL=C
--- stdout
7 ÜNÏCÖDÉ nï 1
=== errors in patterns read the same as without the option
args: --utf8 'BEGIN { print ("é" ~ /[é/) }'
status: 2
--- stderr
awk: nonterminated character class [é
 source line number 1
 context is
	BEGIN { print ("é" ~ >>>  /[é/ <<< 
=== accented and CJK names in aligned columns
--- args
--utf8 -F '\t' -f report.awk names.txt
--- file report.awk
BEGIN { printf "%-14s|%-8s|%6s\n", "name", "city", "score" }
{ printf "%-14s|%-8s|%6.1f\n", $1, $2, $3; w[NR] = length($1) }
END { for (i = 1; i <= NR; i++) s = s " " w[i]; print "widths:" s }
--- file names.txt
José Martínez	Bogotá	91.5
Zoë Ångström	Malmö	88
王小明	北京	95.25
Søren Kierkegård	København	72
山田 太郎	東京	80
Ólafur Þórsson	Reykjavík	100
--- stdout
name          |city    | score
José Martínez |Bogotá  |  91.5
Zoë Ångström  |Malmö   |  88.0
王小明           |北京      |  95.2
Søren Kierkegård|København|  72.0
山田 太郎         |東京      |  80.0
Ólafur Þórsson|Reykjavík| 100.0
widths: 13 12 3 16 5 14
=== strings built by appends, cut back and assigned anew keep their counts of characters
--- args
--utf8 'BEGIN {
    for (i = 1; i <= 40; i++) s = s (i % 10 == 0 ? "é" : "a")
    print length(s), substr(s, 9, 3), index(s, "é"), length(substr(s, 2))
    s = substr(s, 11)
    print length(s), substr(s, 9, 3), substr(s, 29)
    t = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEF"
    print length(t), substr(t, 40)
    t = "ééééééééééééééééééééé"
    print length(t), substr(t, 20)
    for (i = 0; i < 30; i++) w = w "ab"
    print length(w); w = w "中"; print length(w), substr(w, 60); w = w "x"; print length(w), substr(w, 61, 2)
    c = "ÀÉÎ"; print length(c c c), substr(c, 2)
 }'
--- stdout
40 aéa 10 39
30 aéa aé
42 DEF
21 éé
60
61 b中
62 中x
9 ÉÎ
=== records and strings of every length to a hundred bytes, with a character of two bytes at either end or none
--- args
--utf8 'BEGIN {
    for (k = 0; k < 100; k++) {
        s = ""
        for (i = 0; i < k; i++) s = s "a"
        print s "é" > "lines"; print "é" s > "lines"; print s > "lines"
    }
    close("lines"); ARGV[1] = "lines"; ARGC = 2
 }
 { n += length($0); if (length($0) > max) max = length($0) }
 { v = $0; m += length(v); if (substr(v, length(v)) == "é") e++ }
 END { print n, max, NR, m, e }'
--- stdout
15050 100 300 15050 101
=== a string changed by sub, an element built by appends, a rebuilt record and the next record are counted anew
--- args
--utf8 'BEGIN {
    s = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"; print length(s)
    sub(/ab/, "é", s); print length(s), substr(s, 38)
    for (i = 0; i < 40; i++) a["k"] = a["k"] (i == 35 ? "é" : "a")
    print length(a["k"]), substr(a["k"], 35, 3)
    u = 12345 ""; print length(u); u = "éé"; print length(u)
    for (i = 8; i <= 10; i++) { u = i "é"; v = "é" i; w = i i; print length(u), length(v), length(w) }
 }
 { n = length($0); $2 = "éé"; print n, length($0), length(); getline; print length($0) }'
--- stdin
one two three four five six seven eight nine ten
zwölf dreizehn vierzehn fünfzehn sechzehn siebzehn
--- stdout
40
39 aé
40 aéa
5
2
2 2 2
2 2 2
3 3 4
48 47 47
50
