# --posix: each behaviour that the option changes, in the order of the documentation's table.
# A case is run twice: first without the option (the historical result), then with it,
# under the same name with " --posix" at its end. A few cases that only the option makes
# sense of (an error under it, a mix with -F or -safe) are run with it alone.
=== intervals after a character, a class and a group; a "{" beginning none is a brace
args: -F'\t' '{ print $1, $2, ($2 ~ $1) }' table
--- file table
^a{2}$	aa
^a{2}$	a{2}
^a{2,}$	aaaa
^a{2,3}$	aaaa
^a{1,}$	a
^a{0}b$	b
^a{0,1}b$	ab
^(ab){2}$	abab
^[0-9]{3}-	123-
^.{2}$	xy
a{	a{
a{x}	a{x}
a{,2}	a{,2}
^{2}	{2}
x|{1}	{1}
--- stdout
^a{2}$ aa 0
^a{2}$ a{2} 1
^a{2,}$ aaaa 0
^a{2,3}$ aaaa 0
^a{1,}$ a 0
^a{0}b$ b 0
^a{0,1}b$ ab 0
^(ab){2}$ abab 0
^[0-9]{3}- 123- 0
^.{2}$ xy 0
a{ a{ 1
a{x} a{x} 1
a{,2} a{,2} 1
^{2} {2} 1
x|{1} {1} 1
=== intervals after a character, a class and a group; a "{" beginning none is a brace --posix
args: --posix -F'\t' '{ print $1, $2, ($2 ~ $1) }' table
--- file table
^a{2}$	aa
^a{2}$	a{2}
^a{2,}$	aaaa
^a{2,3}$	aaaa
^a{1,}$	a
^a{0}b$	b
^a{0,1}b$	ab
^(ab){2}$	abab
^[0-9]{3}-	123-
^.{2}$	xy
a{	a{
a{x}	a{x}
a{,2}	a{,2}
^{2}	{2}
x|{1}	{1}
--- stdout
^a{2}$ aa 1
^a{2}$ a{2} 0
^a{2,}$ aaaa 1
^a{2,3}$ aaaa 0
^a{1,}$ a 1
^a{0}b$ b 1
^a{0,1}b$ ab 1
^(ab){2}$ abab 1
^[0-9]{3}- 123- 1
^.{2}$ xy 1
a{ a{ 1
a{x} a{x} 1
a{,2} a{,2} 1
^{2} {2} 1
x|{1} {1} 1
=== an interval in a literal pattern
args: '/^[0-9]{3}$/'
--- stdin
12
123
1234
{3}
0{3}
--- stdout
0{3}
=== an interval in a literal pattern --posix
args: --posix '/^[0-9]{3}$/'
--- stdin
12
123
1234
{3}
0{3}
--- stdout
123
=== the largest counts, nested
# 255 copies of a group are 510 positions; 255 of those are 130050 and still work. The next
# level would be 33 million positions and is refused before anything is copied.
--- args
'BEGIN { s = sprintf("%65025s", ""); gsub(/ /, "ab", s); t = substr(s, 1, 65025); u = substr(s, 1, 255)
  r = "^((a|b){255}){255}$"; print (t ~ r), (t "a" ~ r), (substr(t, 2) ~ r)
  print (u ~ "^(a|b){255}$"), (u "b" ~ "^(a|b){255}$"), ("x" u "x" ~ "(a|b){255}") }'
--- stdout
0 0 0
0 0 0
=== the largest counts, nested --posix
--- args
--posix 'BEGIN { s = sprintf("%65025s", ""); gsub(/ /, "ab", s); t = substr(s, 1, 65025); u = substr(s, 1, 255)
  r = "^((a|b){255}){255}$"; print (t ~ r), (t "a" ~ r), (substr(t, 2) ~ r)
  print (u ~ "^(a|b){255}$"), (u "b" ~ "^(a|b){255}$"), ("x" u "x" ~ "(a|b){255}") }'
--- stdout
1 0 0
1 0 1
=== an interval that would make too many positions
args: 'BEGIN { r = "(((a|b){255}){255}){255}"; print "ab" ~ r }'
--- stdout
0
=== an interval that would make too many positions --posix
args: --posix 'BEGIN { r = "(((a|b){255}){255}){255}"; print "ab" ~ r }'
status: 2
--- stderr
awk: regular expression too big: (((a|b){255}){255}){255}...
 source line number 1
=== counts above 255 or reversed
args: 'BEGIN { r = "a{2,1}"; print "aa" ~ r } /a{256}/'
--- stdout
0
=== counts above 255 or reversed --posix
args: --posix 'BEGIN { r = "a{2,1}"; print "aa" ~ r }'
status: 2
--- stderr
awk: invalid interval in regular expression a{2,1} at {2,1}
 source line number 1
=== a count above 255 in a literal --posix
args: --posix '/a{256}/'
status: 2
--- stderr
awk: invalid interval in regular expression a{256} at {256}
 source line number 1
 context is
	 >>> /a{256}/ <<< 
=== a caret after an operand
args: 'BEGIN { print ("a^b" ~ /a^b/), ("ab" ~ /x*^a/), ("ba" ~ /x*^a/), ("ab" ~ /(b|^)a/) }'
status: 2
--- stderr
awk: syntax error in regular expression a^b at b
 source line number 1
 context is
	BEGIN { print ("a^b" ~ >>>  /a^b/ <<< 
=== a caret after an operand --posix
args: --posix 'BEGIN { print ("a^b" ~ /a^b/), ("ab" ~ /x*^a/), ("ba" ~ /x*^a/), ("ab" ~ /(b|^)a/) }'
--- stdout
0 1 0 1
=== alert and vertical tab escapes, outside and inside brackets
args: 'BEGIN { s = "\a\v"; print (s ~ /^\a\v$/), (s ~ /^[\a][\v]+$/), ("av" ~ /^\a\v$/), ("av" ~ "^[\\a\\v]+$") }'
--- stdout
0 0 1 1
=== alert and vertical tab escapes, outside and inside brackets --posix
args: --posix 'BEGIN { s = "\a\v"; print (s ~ /^\a\v$/), (s ~ /^[\a][\v]+$/), ("av" ~ /^\a\v$/), ("av" ~ "^[\\a\\v]+$") }'
--- stdout
1 1 0 0
=== [.c.] and [=c=] in brackets, also as range ends
args: 'BEGIN { print ("-" ~ /^[[.-.]]$/), ("e" ~ /^[[=e=]]$/), ("b" ~ /^[[.a.]-[.c.]]$/), ("a-" ~ /^[a[.-.]z]+$/), ("." ~ /^[[.-.]]$/) }'
--- stdout
0 0 0 0 0
=== [.c.] and [=c=] in brackets, also as range ends --posix
args: --posix 'BEGIN { print ("-" ~ /^[[.-.]]$/), ("e" ~ /^[[=e=]]$/), ("b" ~ /^[[.a.]-[.c.]]$/), ("a-" ~ /^[a[.-.]z]+$/), ("." ~ /^[[.-.]]$/) }'
--- stdout
1 1 1 1 0
=== [.c.] and [=c=] with a character of several bytes under --utf8 --posix
args: --utf8 --posix 'BEGIN { print ("ý" ~ /^[[.ý.]]$/), ("x" ~ /^[[=ý=]x]$/), ("ý" ~ /^[^[=ý=]]$/) }'
--- stdout
1 1 0
=== a reversed range
args: 'BEGIN { print ("abc" ~ /[z-a]/), ("" ~ /^[z-a]$/), ("abc" ~ /^a[z-a]*bc$/), ("b" ~ /^[z-ab]$/), ("q" ~ /^[^z-a]$/) }'
--- stdout
1 1 1 1 1
=== a reversed range --posix
args: --posix 'BEGIN { print ("abc" ~ /[z-a]/), ("" ~ /^[z-a]$/), ("abc" ~ /^a[z-a]*bc$/), ("b" ~ /^[z-ab]$/), ("q" ~ /^[^z-a]$/) }'
--- stdout
0 0 1 1 1
=== only input makes numeric strings: a string read as a number stays a string
env: E=10
args: -v v=10 '{ getline g < "10"; split("10", s); x = "10"; y = x + 0; print ($1 < 9) (v < 9) (g < 9) (s[1] < 9) (ENVIRON["E"] < 9) (o < 9) (ARGV[2] < 9) (x < 9) }' o=10 10
--- file 10
10
--- stdout
00000000
=== only input makes numeric strings: a string read as a number stays a string --posix
env: E=10
args: --posix -v v=10 '{ getline g < "10"; split("10", s); x = "10"; y = x + 0; print ($1 < 9) (v < 9) (g < 9) (s[1] < 9) (ENVIRON["E"] < 9) (o < 9) (ARGV[2] < 9) (x < 9) }' o=10 10
--- file 10
10
--- stdout
00000001
=== CONVFMT as it is when a number becomes a string, also for subscripts
args: 'BEGIN { x = 0.1; CONVFMT = "%.2f"; a = x ""; b[x]; CONVFMT = "%.3f"; c = x ""; b[x]; for (k in b) n++; y = 17; print a, c, n, y "" }'
--- stdout
0.10 0.10 1 17
=== CONVFMT as it is when a number becomes a string, also for subscripts --posix
args: --posix 'BEGIN { x = 0.1; CONVFMT = "%.2f"; a = x ""; b[x]; CONVFMT = "%.3f"; c = x ""; b[x]; for (k in b) n++; y = 17; print a, c, n, y "" }'
--- stdout
0.10 0.100 2 17
=== integral values are integers only within the 64-bit range
args: 'BEGIN { CONVFMT = "%.2e"; print -0, -0 "", 2^53, -2^63, 2^63, 1e20, 1e20 "" }'
--- stdout
-0 -0 9007199254740992 -9223372036854775808 9223372036854775808 100000000000000000000 100000000000000000000
=== integral values are integers only within the 64-bit range --posix
args: --posix 'BEGIN { CONVFMT = "%.2e"; print -0, -0 "", 2^53, -2^63, 2^63, 1e20, 1e20 "" }'
--- stdout
0 0 9007199254740992 -9223372036854775808 9.22337e+18 1e+20 1.00e+20
=== print writes numbers with OFMT, a field holding one too
args: 'BEGIN { OFMT = "%.2f" } { x = 3.14159; s = x ""; $2 = x; print x, s, 3.14159, x + 1, 17, x "", $2; print }'
--- stdin
a b
--- stdout
3.14159 3.14159 3.14159 4.14159 17 3.14159 3.14159
a 3.14159
=== print writes numbers with OFMT, a field holding one too --posix
args: --posix 'BEGIN { OFMT = "%.2f" } { x = 3.14159; s = x ""; $2 = x; print x, s, 3.14159, x + 1, 17, x "", $2; print }'
--- stdin
a b
--- stdout
3.14 3.14159 3.14 4.14 17 3.14159 3.14
a 3.14159
=== empty and missing fields, and fields padding makes, are both "" and 0
args: -F: '{ print ($2 == 0), ($2 == ""), ($(NF + 2) == 0), length($(NF + 2)); $6 = "x"; print ($5 == 0), ($5 == ""), $0 }'
--- stdin
a::b
--- stdout
0 1 0 0
0 1 a  b   x
=== empty and missing fields, and fields padding makes, are both "" and 0 --posix
args: --posix -F: '{ print ($2 == 0), ($2 == ""), ($(NF + 2) == 0), length($(NF + 2)); $6 = "x"; print ($5 == 0), ($5 == ""), $0 }'
--- stdin
a::b
--- stdout
1 1 1 0
1 1 a  b   x
=== FILENAME is a numeric string
args: '{ print (FILENAME < 9), FILENAME }' 10
--- file 10
x
--- stdout
1 10
=== FILENAME is a numeric string --posix
args: --posix '{ print (FILENAME < 9), FILENAME }' 10
--- file 10
x
--- stdout
0 10
=== FILENAME without file operands
args: 'BEGIN { printf "[%s]", FILENAME } { print "[" FILENAME "]" }'
--- stdin
x
--- stdout
[][]
=== FILENAME without file operands --posix
args: --posix 'BEGIN { printf "[%s]", FILENAME } { print "[" FILENAME "]" }'
--- stdin
x
--- stdout
[][-]
=== a numeric string ends in blanks and tabs only, not in a newline
args: 'BEGIN { RS = ";" } { split($0 "\t; 12 \t", a, /;/); print ($0 == 12), ($0 < 2), (a[1] == 12), (a[2] == 12), ($1 == 12) }'
--- stdin
12
--- stdout
1 0 1 1 1
=== a numeric string ends in blanks and tabs only, not in a newline --posix
args: --posix 'BEGIN { RS = ";" } { split($0 "\t; 12 \t", a, /;/); print ($0 == 12), ($0 < 2), (a[1] == 12), (a[2] == 12), ($1 == 12) }'
--- stdin
12
--- stdout
0 1 0 1 1
=== srand returns the previous seed
args: 'BEGIN { print srand(5), srand(7), srand(9) }'
--- stdout
5 7 9
=== srand returns the previous seed --posix
args: --posix 'BEGIN { print srand(5), srand(7), srand(9) }'
--- stdout
0 5 7
=== ^ and ^= are pow and its result
args: 'BEGIN { x = (-8) ^ (1 / 3); y = 2; y ^= 0.5; print (x == x), 0 ^ -1, y, 2 ^ 10, 2 ^ -1 }'
--- stdout
1 1 1.41421 1024 0.5
--- stderr
awk: pow argument out of domain
 source line number 1
awk: pow result out of range
 source line number 1
=== ^ and ^= are pow and its result --posix
args: --posix 'BEGIN { x = (-8) ^ (1 / 3); y = 2; y ^= 0.5; print (x == x), 0 ^ -1, y, 2 ^ 10, 2 ^ -1 }'
--- stdout
0 inf 1.41421 1024 0.5
=== substr covers positions m to m+n-1 for a start below 1
args: 'BEGIN { s = "hello"; t = s; t = substr(t, 0, 2); u = "<"; u = u substr(s, -1, 3); print substr(s, 0, 2) "|" substr(s, -1, 3) "|" substr(s, 0) "|" substr(s, -1, 1) "|" substr(s, 0.5, 2) "|" substr(s, 2, 3) "|" t "|" u }'
--- stdout
he|hel|hello|h|he|ell|he|<hel
=== substr covers positions m to m+n-1 for a start below 1 --posix
args: --posix 'BEGIN { s = "hello"; t = s; t = substr(t, 0, 2); u = "<"; u = u substr(s, -1, 3); print substr(s, 0, 2) "|" substr(s, -1, 3) "|" substr(s, 0) "|" substr(s, -1, 1) "|" substr(s, 0.5, 2) "|" substr(s, 2, 3) "|" t "|" u }'
--- stdout
h|h|hello||h|ell|h|<h
=== a single-character FS, and split's separator, divide only at that character
args: 'BEGIN { RS = ";"; FS = ":" } { n = split($0, p, ":"); printf "%d %d", NF, n; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }'
--- stdin
a:b
c:d
--- stdout
5 5 [a] [b] [c] [d] []
=== a single-character FS, and split's separator, divide only at that character --posix
args: --posix 'BEGIN { RS = ";"; FS = ":" } { n = split($0, p, ":"); printf "%d %d", NF, n; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }'
--- stdin
a:b
c:d
--- stdout
3 3 [a] [b
c] [d
]
=== a single-character FS that is special in a regular expression is itself
args: 'BEGIN { FS = "." } { printf "%d ", NF; FS = substr("|\\[^*+?a", NR, 1) } END { print "" }'
--- stdin
a.b.c
a|b|c
a\b\c
a[b[c
a^b^c
a*b*c
a+b+c
a?b?c
xaxax
--- stdout
3 3 3 3 3 3 3 3 3 
=== a single-character FS that is special in a regular expression is itself --posix
args: --posix 'BEGIN { FS = "." } { printf "%d ", NF; FS = substr("|\\[^*+?a", NR, 1) } END { print "" }'
--- stdin
a.b.c
a|b|c
a\b\c
a[b[c
a^b^c
a*b*c
a+b+c
a?b?c
xaxax
--- stdout
3 3 3 3 3 3 3 3 3 
=== paragraph mode: newline separates fields whatever FS is, and a line of blanks ends a record
args: 'BEGIN { RS = ""; FS = ":" } { printf "%d:", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print ""; FS = "[0-9]+" }'
--- stdin
a:b
c:d
  	
e:f

x1y
z22w
--- stdout
7: [a] [b] [c] [d] [  	] [e] [f]
3: [x] [y
z] [w]
=== paragraph mode: newline separates fields whatever FS is, and a line of blanks ends a record --posix
args: --posix 'BEGIN { RS = ""; FS = ":" } { printf "%d:", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print ""; FS = "[0-9]+" }'
--- stdin
a:b
c:d
  	
e:f

x1y
z22w
--- stdout
4: [a] [b] [c] [d]
1: [e:f]
4: [x] [y] [z] [w]
=== under --utf8 too: substr by characters, and a one-character FS of two bytes
args: --utf8 'BEGIN { RS = ";"; FS = "é" } { n = split($0, p, "é"); print NF, n, substr("héllo", 0, 2), substr("héllo", -1, 3) }'
--- stdin
aéb
céd
--- stdout
5 5 hé hél
=== under --utf8 too: substr by characters, and a one-character FS of two bytes --posix
args: --posix --utf8 'BEGIN { RS = ";"; FS = "é" } { n = split($0, p, "é"); print NF, n, substr("héllo", 0, 2), substr("héllo", -1, 3) }'
--- stdin
aéb
céd
--- stdout
3 3 h h
=== -F t is the letter t, attached or not
args: -F t '{ print $1 "|" $2 }' in
--- file in
atb	c
--- stdout
atb|c
=== -F t is the letter t, attached or not --posix
args: --posix -F t '{ print $1 "|" $2 }' in
--- file in
atb	c
--- stdout
a|b	c
=== -Ft before --posix still follows it
args: -Ft --posix -v OFS=- '{ $1 = $1; print }' in
--- file in
atb	c
--- stdout
a-b	c
=== -F is -v FS=, taken in order with the -v options
args: -F, -v FS=: 'BEGIN { print FS }'
--- stdout
,
=== -F is -v FS=, taken in order with the -v options --posix
args: --posix -F, -v FS=: 'BEGIN { print FS }'
--- stdout
:
=== an empty -F
args: -F '' 'BEGIN { print "[" FS "]" }'
--- stdout
[ ]
--- stderr
awk: field separator FS is empty

=== an empty -F --posix
args: --posix -F '' 'BEGIN { print "[" FS "]" }'
--- stdout
[]
=== attached option-arguments: -vx=1 and -fprog.awk
args: -vx=1 -v y=2 -fp.awk /dev/null
--- file p.awk
BEGIN { print "x=" x, "y=" y }
=== attached option-arguments: -vx=1 and -fprog.awk --posix
args: --posix -vx=1 -v y=2 -fp.awk /dev/null
--- file p.awk
BEGIN { print "x=" x, "y=" y }
--- stdout
x=1 y=2
=== -v values, -F and operand assignments take the escapes of string literals
# \a, \v, \x41, octal digits only up to 7, and \" as in "..."; with -F '\v' a vertical tab
--- args
-v 's=\a\v\101\18\x41\"q' -F '\v' 'BEGIN { printf "%s", s | "od -An -tx1"; close("od -An -tx1") }
  { print $2; printf "%s", t | "od -An -tx1" }' 't=\a\v\18' in
--- file in py
"a\vb\n"
--- stdout
 61 76 41 10 78 34 31 22 71

 61 76 10
=== -v values, -F and operand assignments take the escapes of string literals --posix
--- args
--posix -v 's=\a\v\101\18\x41\"q' -F '\v' 'BEGIN { printf "%s", s | "od -An -tx1"; close("od -An -tx1") }
  { print $2; printf "%s", t | "od -An -tx1" }' 't=\a\v\18' in
--- file in py
"a\vb\n"
--- stdout
 07 0b 41 01 38 41 22 71
b
 07 0b 01 38
=== an operand x==1 assigns "=1"; ARGV keeps the whole assignment
args: '{ print x; print ARGV[1], ARGV[2] }' 'x==1' 'y=2' in
status: 2
--- file in
line
--- stderr
awk: can't open file x==1
 source line number 1
=== an operand x==1 assigns "=1"; ARGV keeps the whole assignment --posix
args: --posix '{ print x; print ARGV[1], ARGV[2] }' 'x==1' 'y=2' in
--- file in
line
--- stdout
=1
x==1 y=2
=== -v x==1 assigns "=1"
args: -v x==1 'BEGIN { print "[" x "]" }'
--- stdout
[]
=== -v x==1 assigns "=1" --posix
args: --posix -v x==1 'BEGIN { print "[" x "]" }'
--- stdout
[=1]
=== assigning NF rebuilds $0 from $1 to $NF
args: 'NR == 1 { NF = 2; print; print ($3 == 0), "[" $3 "]"; NF = 4; print; NF++; $1 = $1; print } NR == 2 { NF = NF; print }'
--- stdin
a b c
x  y
--- stdout
a b c
0 [c]
a b c
a b c  
x  y
=== assigning NF rebuilds $0 from $1 to $NF --posix
args: --posix 'NR == 1 { NF = 2; print; print ($3 == 0), "[" $3 "]"; NF = 4; print; NF++; $1 = $1; print } NR == 2 { NF = NF; print }'
--- stdin
a b c
x  y
--- stdout
a b
1 []
a b  
a b   
x y
=== getline < "-" reads a file named "-"
args: 'BEGIN { getline x < "-"; print x }'
--- file -
from the file
--- stdin
from standard input
--- stdout
from standard input
=== getline < "-" reads a file named "-" --posix
args: --posix 'BEGIN { getline x < "-"; print x }'
--- file -
from the file
--- stdin
from standard input
--- stdout
from the file
=== a regular expression as an operand of + is the match of $0
args: '{ print /x/ + 1 }'
--- stdin
x
y
--- stdout
11
01
=== a regular expression as an operand of + is the match of $0 --posix
args: --posix '{ print /x/ + 1 }'
--- stdin
x
y
--- stdout
2
1
=== a regular expression after unary minus, ! and *
args: '{ print -/x/, !/x/, 2 * /y/ }'
status: 2
--- stdin
x
--- stderr
awk: parse error at source line 1
 context is
	{ print >>>  -/ <<< 
awk: illegal statement at source line 1
awk: illegal statement at source line 1
=== a regular expression after unary minus, ! and * --posix
args: --posix '{ print -/x/, !/x/, 2 * /y/ }'
--- stdin
x
--- stdout
-1 0 0
=== a slash after an operand is division
args: --posix 'BEGIN { a = 12; x = 2; print a /x/ 3; a /= 4; print a }'
--- stdout
2
3
=== a name alone as a statement
args: 'BEGIN { x = 1; { x }; "s"; print "ran" }'
status: 2
--- stderr
awk: illegal statement
 source line number 1
=== a name alone as a statement --posix
args: --posix 'BEGIN { x = 1; { x }; "s"; print "ran" }'
--- stdout
ran
=== an array name alone as a statement
args: 'BEGIN { a[1] = 1; { a } }'
status: 2
--- stderr
awk: illegal statement
 source line number 1
=== an array name alone as a statement --posix
# evaluating it reads the value of an array
args: --posix 'BEGIN { a[1] = 1; { a } }'
status: 2
--- stderr
awk: can't read value of a; it's an array name.
 source line number 1
=== a newline after the comma of a range pattern
status: 2
--- args
'/a/,
/b/'
--- stdin
a
b
c
--- stderr
awk: parse error at source line 2
 context is
	/a/, >>> 
 <<< 
awk: bailing out at source line 2
=== a newline after the comma of a range pattern --posix
--- args
--posix '/a/,

/b/'
--- stdin
a
b
c
--- stdout
a
b
=== a concatenation as the target of > and of |
args: 'BEGIN { d = "."; f = "out.txt"; print "hi" > d "/" f; close(d "/" f); getline l < "out.txt"; print l; print "a\nb" | "sort" " -r" }'
status: 2
--- stderr
awk: parse error at source line 1
 context is
	BEGIN { d = "."; f = "out.txt"; print "hi" > d >>>  "/" <<< 
awk: illegal statement at source line 1
awk: illegal statement at source line 1
=== a concatenation as the target of > and of | --posix
args: --posix 'BEGIN { d = "."; f = "out.txt"; print "hi" > d "/" f; close(d "/" f); getline l < "out.txt"; print l; print "a\nb" | "sort" " -r" }'
--- stdout
hi
b
a
=== >> with a concatenation, and a comparison in parentheses
args: --posix 'BEGIN { f = "log"; print 1 > f ".txt"; print (2 > 1) >> f ".txt"; close(f ".txt"); while ((getline l < "log.txt") > 0) print l }'
--- stdout
1
1
=== in safe mode every redirection is still refused
args: --posix -safe 'BEGIN { print > "a" "b"; print >> "c"; print | "d" "e" }'
status: 2
--- stderr
awk: print > is unsafe at source line 1
 context is
	BEGIN { print > "a" >>>  "b"; <<< 
awk: print >> is unsafe at source line 1
awk: print | is unsafe at source line 1
=== func as a name
args: 'BEGIN { func = 1; print func }'
status: 2
--- stderr
awk: parse error at source line 1
 context is
	BEGIN { >>>  func <<<  = 1; print func }
awk: illegal statement at source line 1
=== func as a name --posix
args: --posix 'BEGIN { func = 1; print func }'
--- stdout
1
=== SYMTAB as a name
args: 'BEGIN { SYMTAB = 2; print SYMTAB }'
status: 2
--- stderr
awk: can't assign to SYMTAB; it's an array name.
 source line number 1
=== SYMTAB as a name --posix
args: --posix 'BEGIN { SYMTAB = 2; print SYMTAB }'
--- stdout
2
=== int keeps the sign of a negative zero
args: 'BEGIN { x = int(-0.5); print x, int(-0), x "", (x == 0), (atan2(x, -1) < 0) }'
--- stdout
-0 -0 -0 1 1
=== int keeps the sign of a negative zero --posix
# a negative zero is still made, but written "0" as integers are under --posix
args: --posix 'BEGIN { x = int(-0.5); print x, int(-0), x "", (x == 0), (atan2(x, -1) < 0) }'
--- stdout
0 0 0 1 1
