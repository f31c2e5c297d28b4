# Arithmetic, comparisons, assignment, increments, concatenation, $expr and the fatal errors.

=== arithmetic operators and precedence
--- args
'BEGIN { print 1 + 2 * 3, (1 + 2) * 3, 7 / 2, -7 / 2, 2 - 3 - 4, 10 / 4 * 2
  print 7 % 3, -7 % 3, 7 % -3, 5.5 % 2, -5.5 % 2, (1e300 * 10 > 1e300), 1e17 % 3, -1e17 % 7, 5 % 1e300
  print -2 ^ 2, 2 ^ 3 ^ 2, 2 ^ 10, 2 ^ -1, 0 ^ 0, 1.5 ^ 2, (-2) ^ 3, 4 ^ 0.5
  print 2 ^ 53 + 1, 3 ^ 20, 1 ^ 3000000000, (-1) ^ 3000000001, (2 ^ 2147483647 > 1e300)
  print -"3x", +"4", - - 5, !0, !1, !"", !"a" }'
--- stdout
7 9 3.5 -3.5 -5 5
1 -1 1 1.5 -1.5 1 1 -5 5
-4 512 1024 0.5 1 2.25 -8 2
9007199254740992 3486784401 1 -1 1
-3 4 5 1 0 1 0
=== remainder of whole numbers keeps the dividend's sign, zero included
args: 'BEGIN { print -6 % 3, 6 % -3, -0 % 5, 9007199254740991 % 10, 2^53 % 7, -2^60 % 7, -7 % 2.5; x = -4; x %= 2; print x, 3 % 0.5; print 2^63 % 7, -2^63 % 7, -2^63 % -1, 5 % -1, -5 % -1, 1e17 % 3, 2^62 % 1000, -(2^62 + 2^10) % 1000003, 2^64 % 10 }'
--- stdout
-0 0 -0 1 4 -1 -2
-0 0
1 -1 -0 0 -0 1 904 -838698 6
=== appending to a variable reads it after the appended operand has run
args: 'function num() { s = 7; return "n" } function str() { s = "zz"; return "t" } BEGIN { s = "a"; s = s "b"; s = s s; s = s substr(s, 2, 2); print s; s = s num(); print s; s = s str(); print s; s = s; s = s ""; print s, length(s); u = 12; u = u 3; print u, u + 1; for (i = 0; i < 5; i++) w = w i; print w; $0 = "p q"; $1 = $1 "x"; print; v = "v"; v = v $2; print v }'
--- stdout
ababba
7n
zzt
zzt 3
123 124
01234
px q
vq
=== appending several operands at once keeps the order of evaluation of the joins
--- args
'function f() { s = "Z"; return "y" }
BEGIN { s = "ab"; s = s f() "c"; print s
  s = "ab"; s = s "c" f(); print s
  s = "ab"; s = s "-" s "+"; print s
  s = "ab"; $0 = "p q"; i = 2; s = s $1 ":" $i; print s
  s = "abcdef"; s = s "g"; s = "x"; s = s "y" "z"; print s, length(s)
  s = s "1"; sub(/y/, "", s); s = s "2"; print s, length(s)
  s = s "3"; s = 4; s = s "5" 6; print s, s + 1
  s = "t"; s = s 1 2 3 4 5 6 7 8 9 10; print s, length(s) }'
--- stdout
Zyc
abcy
ab-ab+
abp:q
xyz 3
xz12 4
456 457
t12345678910 12
=== appending to an array element
--- args
'function f() { return "F" }
BEGIN { a["k"] = a["k"] "x"; a["k"] = a["k"] "y" "z"; print a["k"], length(a)
  $0 = "k v"; a[$1] = a[$1] "-" $2; i = 1; a[$i] = a[$i] "+"; print a["k"]
  a["k"] = a["k"] a["k"]; print a["k"]
  a["k"] = a["k"] f() "!"; print a["k"], length(a)
  n = 5; a[n] = a[n] 1; a[n] = a[n] 2; a["5"] = a["5"] 3; print a[5] + 1
  delete a; a["k"] = a["k"] "new"; print a["k"] }'
--- stdout
xyz 1
xyz-v+
xyz-v+xyz-v+
xyz-v+xyz-v+F! 1
124
new
=== building a long string a piece at a time takes time in proportion to its length
args: 'BEGIN { for (i = 0; i < 300000; i++) s = s i "\n"; print length(s), substr(s, length(s) - 6) }'
--- stdout
1988890 299999

=== walking through a long string with substr takes time in proportion to its length
args: 'BEGIN { while (length(s) < 1000000) s = s "abcdefghij"; t = s; n = length(t); for (i = 1; i <= n; i++) c += substr(t, i, 1) == "a"; print n, c, substr(t, n - 2), length(t) }'
--- stdout
1000000 100000 hij 1000000
=== a long string's length follows every change of the variable
--- args
'BEGIN { t = sprintf("%40s", "x"); print length(t), length(substr(t, 3))
  t = sprintf("%35s", "y"); print length(t)
  sub(/y/, "zz", t); print length(t); gsub(/ /, "", t); print length(t), t
  t = sprintf("%45s", "w"); print length(t); t = substr(t, 10); print length(t)
  t = t "12345"; print length(t); t = 7; print length(t); t = t "8"; print length(t)
  t = sprintf("%33s", "v"); n = split(t, parts, "v"); print length(t), n
  getline t < "line"; print length(t); close("line"); getline t < "line"; t = t t; print length(t) }'
--- file line
0123456789012345678901234567890123456789012
--- stdout
40 38
35
36
2 zz
45
36
41
1
2
33 2
43
86
=== x = y z into a variable that has a buffer: numbers of every kind, texts lying in the target, and the length after other changes
--- args
'BEGIN {
    m = split("0 7 -3 123456789 4294967296 -4294967297 99999999999999998 1e18 0.5", v, " ")
    v[++m] = -0; v[++m] = 1 / 3
    for (r = 1; r <= 2; r++) {
        out = r ":"
        for (i = 1; i <= m; i++) {
            n = v[i] + (i < m - 1 ? 0 : -0); u = n ""; w = "<" n; b = n n
            out = out " " u "|" w "|" b "|" length(u) "," length(w) "," length(b)
        }
        print out
    }
    u = "abcdef"; u = substr(u, 2) "x"; print u, length(u)
    u = u ""; u = "<" u; print u, length(u)
    u = substr(u, 1, 3) substr(u, 2); print u, length(u)
    u = sprintf("%200s", "x"); u = 1 ""; print u, length(u); u = u u; print u, length(u)
    u = 12 ""; sub(/1/, "abc", u); print u, length(u)
    u = 34 ""; u = substr(u "xyz", 2); print u, length(u)
    u = 56 ""; getline u < "line"; print u, length(u)
    u = 78 ""; u = u "9"; print u, length(u); u = 1; print length(u)
    u = sprintf("%45s", "x"); k = 7; f = 0.25; u = k f; print u, length(u); u = f k; print u, length(u)
    CONVFMT = sprintf("%-50s", "%.3f"); sub(/ +$/, "", CONVFMT); u = "ab"; g = 1 / 3; CONVFMT = u g; print CONVFMT
    CONVFMT = sprintf("%-50s", "%.3f"); sub(/ +$/, "", CONVFMT); g = 1 / 3; CONVFMT = k g; print CONVFMT
}'
--- file line
a line
--- stdout
1: 0|<0|00|1,2,2 7|<7|77|1,2,2 -3|<-3|-3-3|2,3,4 123456789|<123456789|123456789123456789|9,10,18 4294967296|<4294967296|42949672964294967296|10,11,20 -4294967297|<-4294967297|-4294967297-4294967297|11,12,22 100000000000000000|<100000000000000000|100000000000000000100000000000000000|18,19,36 1000000000000000000|<1000000000000000000|10000000000000000001000000000000000000|19,20,38 0.5|<0.5|0.50.5|3,4,6 -0|<-0|-0-0|2,3,4 0.333333|<0.333333|0.3333330.333333|8,9,16
2: 0|<0|00|1,2,2 7|<7|77|1,2,2 -3|<-3|-3-3|2,3,4 123456789|<123456789|123456789123456789|9,10,18 4294967296|<4294967296|42949672964294967296|10,11,20 -4294967297|<-4294967297|-4294967297-4294967297|11,12,22 100000000000000000|<100000000000000000|100000000000000000100000000000000000|18,19,36 1000000000000000000|<1000000000000000000|10000000000000000001000000000000000000|19,20,38 0.5|<0.5|0.50.5|3,4,6 -0|<-0|-0-0|2,3,4 0.333333|<0.333333|0.3333330.333333|8,9,16
bcdefx 6
<bcdefx 7
<bcbcdefx 9
1 1
11 2
abc2 4
4xyz 4
a line 6
789 3
1
70.25 5
0.257 5
ab0.333
70.333
=== power with a domain error warns and yields 1
args: 'BEGIN { x = (-8) ^ (1/3); print x; y = -8; y ^= 0.5; print y }'
--- stdout
1
1
--- stderr
awk: pow argument out of domain
 source line number 1
awk: pow argument out of domain
 source line number 1
=== power overflow warns and yields 1
args: 'BEGIN { print 10 ^ 400.5 }'
--- stdout
1
--- stderr
awk: pow result out of range
 source line number 1
=== numbers convert with CONVFMT in concatenation and print, OFMT is not consulted
args: 'BEGIN { x = 3.14159265; CONVFMT = "%.2f"; OFMT = "%.3f"; print x; y = x ""; print y, 1e6 "", 0.1 + 0.2 "", 2^31 "" }'
--- stdout
3.14
3.14 1000000 0.30 2147483648
=== comparison rules for constants and variables
--- args
'BEGIN { print ("10" < "9"), (10 < 9), ("abc" < "abd"), ("" < "a"), ("a" < "B")
  print (x < y), (x == y), (x == 0), (x == ""), (2 == 2.0), ("1e1" == 10), (1e3 == 1000)
  a = "10"; b = 9; print (a < b), (a + 0 < b), (a < b ""), ("\377" > "a") }'
--- stdout
1 0 1 1 0
0 1 1 1 1 0 1
1 0 1 1
=== fields compare as numbers when both look numeric
--- args
'{ printf "%s|%s: %d %d %d %d %d\n", $1, $2, ($1 < $2), ($1 == $2), ($1 == 10), ($1 == "10"), ($1 < "9") }'
--- stdin
10 9
10 10.0
 +10  1e1
abc abd
10x 9
--- stdout
10|9: 0 0 1 1 1
10|10.0: 0 1 1 1 1
+10|1e1: 0 1 1 0 1
abc|abd: 1 0 0 0 0
10x|9: 1 0 0 0 1
=== assignment keeps both forms of a numeric looking field
args: '{ x = $1; y = x; print (x == 10), (y < 9), (y == "1e1") }'
--- stdin
1e1
--- stdout
1 0 1
=== assignment operators
--- args
'BEGIN { x = 10; x += 5; a = x; x -= 3; b = x; x *= 2; c = x; x /= 8; d = x; x %= 2; e = x
  x = 3; x ^= 3; f = x; x = 2; x ^= -1; g = x
  print a, b, c, d, e, f, g
  p = q = r = 4; print p, q, r, (s += 2) * 10, s
  u = "abc"; u += 1; print u }'
--- stdout
15 12 24 3 1 27 0.5
4 4 4 20 2
1
=== assignment operators on variables of every kind, with right sides that change the target
--- args
'{ x = "3x"; x += 1; v = 5; v -= v; q = 2; q *= q + 1; NR += 2; n = NF; NF -= 1
   t = $1; t += $2; w = 7; w += (w = 1); z = 4; z /= z * 2; FNR *= 3
   print x, v, q, NR, NF, $0, t, w, z, FNR, n + 0 }'
--- stdin
10 20 30
--- stdout
4 0 6 3 2 10 20 30 30 2 0.5 3 3
=== assignment evaluates the right side before the target
--- args
'{ i = 1; $(i++) = i; print; print i
   j = 2; arr[j] = (j = 5); print arr[2], arr[5] "", j }'
--- stdin
a b c
--- stdout
2 b c
2
 5 5
=== self assignment of a field rebuilds the record and of a variable changes nothing
--- args
'BEGIN { OFS = "-" } { x = $0; x = x; print x; $3 = $3; print; $0 = $0; print NF, $1; NF = NF; print }'
--- stdin
a  b   c
--- stdout
a  b   c
a-b-c
1-a-b-c
a-b-c
=== assigning a field beyond NF extends the record
args: 'BEGIN { OFS = ":" } { $5 = "e"; print; print NF }'
--- stdin
a b
--- stdout
a:b:::e
5
=== increments and decrements
--- args
'BEGIN { i = 1; x = i++ + i; print x, i
  i = 1; x = i + i++; print x, i
  i = 5; print i--, i, --i, i, ++i, i
  print ++u, v++, v, w--, w
  a["k"]++; a["k"]++; print a["k"]
  s = "3abc"; s++; print s }'
--- stdout
3 2
2 2
5 4 3 3 4 4
1 0 1 0 -1
2
4
=== increments of fields and NF
args: '{ $2++; print; NF++; $NF = "z"; print; ++$1; print $1 }'
--- stdin
1 2 3
--- stdout
1 3 3
1 3 3 z
2
=== increments as statements and loop steps change their targets the same way
args: '{ $3++; print; print NF; $0++; print; for (i = 5; i > 0; i--) n += i; print n, i; for (k = 0; k < 3; k++) a[k]++; a[1]--; print a[0] a[1] a[2] }'
--- stdin
7 x
--- stdout
7 x 1
3
8
15 0
101
=== concatenation
--- args
'BEGIN { x = "a"; print x (x = "b"); print "" "" "|", 1 2, 1 " " -1, "x" 1 + 2 "y"
  e = "" ""; print length(e), (e == ""); s = ""; for (i = 0; i < 1000; i++) s = s "ab"; print length(s) }'
--- stdout
bb
| 12 1-1 x3y
0 1
2000
=== dollar expressions and NF
--- args
'{ print $(1.9), $"2", ($"0" == $0), ($(0.5) == $0), ($(-0.5) == $0), $NF, $(NF-1), NF, $7 "|" }'
--- stdin
a b c
--- stdout
a b 1 1 1 c b 3 |
=== NF follows assignments to $0
args: '{ n = NF; $0 = "x y z w"; print n, NF, $4; $0 = ""; print NF }'
--- stdin
a b
--- stdout
2 4 w
0
=== large values of $ do not wrap around
args: 'BEGIN { print $(2^32) }'
status: 2
--- stderr
awk: trying to access out of range field 4294967296
 source line number 1
=== illegal field names the variable
args: 'BEGIN { x = "abc"; print $x }'
status: 2
--- stderr
awk: illegal field $(abc), name "x"
 source line number 1
=== illegal field of a computed value
args: '{ print $("a" "b") }'
status: 2
--- stdin
rec
--- stderr
awk: illegal field $(ab), name "(computed value)"
 input record number 1, file 
 source line number 1
=== illegal field of an empty string constant
args: 'BEGIN { print $"" }'
status: 2
--- stderr
awk: illegal field $(), name "(constant)"
 source line number 1
=== negative field number
args: 'BEGIN { print $(-1) }'
status: 2
--- stderr
awk: trying to access field -1
 source line number 1
=== division by zero
status: 2
--- args
'BEGIN { x = 1 }
{ print "before"; print $1 / $2 }'
--- stdin
4 0
--- stdout
before
--- stderr
awk: division by zero
 input record number 1, file 
 source line number 2
=== modulus by zero
args: 'BEGIN { print 5 % 0 }'
status: 2
--- stderr
awk: division by zero in mod
 source line number 1
=== divide assignment by zero
args: 'BEGIN { x = 1; x /= 0 }'
status: 2
--- stderr
awk: division by zero in /=
 source line number 1
=== modulus assignment by zero
args: 'BEGIN { x = 1; x %= ""; print "unreached" }'
status: 2
--- stderr
awk: division by zero in %=
 source line number 1
=== division by zero from a file names it
args: '{ x = $1 / $2 }' data
status: 2
--- file data
1 1
2 0
--- stderr
awk: division by zero
 input record number 2, file data
 source line number 1
=== and or not short circuit
--- args
'BEGIN { 0 && (x = 1); 1 || (y = 1); 1 && (z = 1); 0 || (w = 1)
  print x + 0, y + 0, z, w, (1 && 0), (0 || 2), !(1 && 1), ("" || "a"), (0 && 1 || 1) }'
--- stdout
0 0 1 1 0 1 0 1 1
=== comparing to NaN is never equal
args: 'BEGIN { inf = 1e308 * 10; n = inf - inf; print (n == n), (n != n), (n < 1), (n > 1), (n == 0), (inf == inf), (-inf < inf) }'
--- stdout
0 1 0 0 0 1 1
=== operands that change while an expression runs are read when each operator reads them
--- args
'{ i = 1; a[i++] += i; print a[1], i
   i = 1; a[i++] += i * 10; print a[1], i
   i = 2; print substr("abcdef", i, i++), i
   i = 2; print substr("abcdef", i * 1, i++), i
   i = 1; print ((i++) < i), ((i++) == i - 1), ((x = 5) == x)
   i = 1; print (i++ * 2) + i, i + (i++ * 2), -(i++) - i
   $(i = 1) += i; print; x = 3; x -= x--; print x }'
--- stdin
7 b
--- stdout
2 2
12 2
cd 3
bc 3
1 1 1
4 6 -7
8 b
-1
=== comparisons of numbers with NaN and infinities under every operator
args: 'BEGIN { inf = 1e308 * 10; n = inf - inf; print (n < n), (n <= n), (n > 0), (n >= 0), (0 <= n), (inf <= inf), (inf >= inf), (-inf > -inf), (-0 == 0), (-0 < 0) }'
--- stdout
0 0 0 0 0 1 1 0 1 0
=== a sum or product of two NaNs takes the left one's sign, on every route of + * += *=
--- args
'BEGIN { inf = 1e308 * 10; m = inf - inf; p = -m
    print m, p, m + p, p + m, m * p, p * m, m - p, p / m
    a = m; a += p; b = p; b += m; c = m; c *= p; d = p; d *= m; print a, b, c, d
    for (i = 1; i <= 2; i++) { e[i] = m; e[i] += p; f[i] = p; f[i] *= m }; print e[2], f[2]
    for (x = p; k++ < 1; x += m) ; print x }'
--- stdout
-nan nan -nan nan -nan nan -nan nan
-nan nan -nan nan
-nan nan
nan
=== fields named by constants, zero spelled several ways
--- args
'{ print $0; print $1, $1.0, $ 2, $0.5; print $"0", $"1", $(0) }'
--- stdin
p q
--- stdout
p q
p p q p q
p q p p q
=== strings built by temporaries stay intact as the temporaries are reused
--- args
'BEGIN {
    for (i = 0; i < 40; i++) {
        a[i] = substr("abcdefghij", i % 10 + 1, 3) i
        b[i] = tolower("X") a[i] toupper(substr(a[i], 1, 1))
    }
    for (i = 0; i < 40; i += 7) s = s a[i] "/" b[i] ","
    print s
    t = substr("0123456789", 3); u = t t; t = "z"; print t, u, length(u)
}'
--- stdout
abc0/xabc0A,hij7/xhij7H,efg14/xefg14E,bcd21/xbcd21B,ij28/xij28I,fgh35/xfgh35F,
z 2345678923456789 16
=== a variable given a substring of itself: arguments that change it, numbers, empty and long strings
--- args
'function f() { s = "zzzz"; return 2 } function g() { s = 5; return 1 } function h() { t = t "!"; return 2 }
BEGIN { s = "abcdef"; s = substr(s, f()); print s; s = "abcdef"; s = substr(s, g()); print s, s + 1
  s = "abcdef"; s = substr(s, 3, 2); print s, length(s); s = substr(s, 5); print "[" s "]", length(s)
  n = 123456; n = substr(n, 2, 3); print n, n + 1; u = ""; u = substr(u, 1); print "[" u "]"
  t = "0123456789"; t = substr(t, h()); print t, length(t)
  while (length(w) < 100) w = w "abcdefghij"; w = substr(w, 41); print length(w), substr(w, 1, 3); w = w "xyz"; print length(w), substr(w, length(w) - 4)
  for (i = 0; i < 5; i++) { w = substr(w, 2); w = w i } print length(w), w }'
--- stdout
zzz
5 6
cd 2
[] 0
234 235
[]
123456789! 10
60 abc
63 ijxyz
63 fghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijxyz01234
=== appending a substring: of another string, of the target itself, of a computed string, empty, to an element
--- args
'BEGIN { s = "ab"; t = "0123456789"
   for (i = 0; i < 12; i++) s = s substr(t, i % 10 + 1, 1)
   print s; s = s substr(s, 2, 3); print s
   u = "xy"; u = u substr(t "abc", 9, 4) substr(t, 20) substr("", 1) substr(t, 0, 2); print u
   a["k"] = "p"; a["k"] = a["k"] substr(t, 3, 2); a["k"] = a["k"] substr(a["k"], 1, 1); print a["k"]
   v = 5; v = v substr(t, 2, 2); print v
   w = "q"; w = w substr(t, (w = "z") ? 1 : 2, 2); print w
   for (i = 0; i < 40; i++) long = long substr(t, 1); print length(long), substr(long, 395) }'
--- stdout
ab012345678901
ab012345678901b01
xy89ab01
p23p
512
z01
400 456789
=== nested operators over variables and constants, their errors naming the right line
status: 2
--- args
'BEGIN { i = 7; n = -3; print i * 3 % 5, i % 10 + 1, -i * 2, (i - 1) / 4, i ^ 2 % 10, n % 2 * 10, (i + 0.5) % 2
   z = 0
   print i + (i / z) }'
--- stdout
1 8 -14 1.5 9 -10 1.5
--- stderr
awk: division by zero
 source line number 3
