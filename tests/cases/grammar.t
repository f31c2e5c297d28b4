# How programs are read: which texts parse and which do not, the tokens the lexer makes, and
# how expressions group once they run.
=== programs that must parse and programs that must not
args: 'BEGIN { }'
--- file table
OK  ;;@@;
OK  BEGIN { x = 1 &&@ y }
OK  BEGIN { x = 1 ||@@ y }
OK  BEGIN { printf "%s %s",@ 1,@ 2 }
OK  BEGIN { f(1,@ 2) } function f(a,@ b)@{ return a }
OK  BEGIN { do@ x++@ while (x < 3) }
OK  BEGIN { if (x) y = 1; else@ y = 2 }
OK  BEGIN { if (x) y = 1@else y = 2 }
OK  BEGIN { if (x) y = 1;@@else y = 2 }
OK  BEGIN { if (x) { y = 1 }@@else { y = 2 } }
OK  BEGIN {@ x = 1@}
OK  BEGIN { if (x)@ y = 1; while (x)@ x--; for (i = 0;@ i < 2;@ i++)@ x++ }
OK  BEGIN { for (;;) break; for (k in a) n++; for (i = 0; ; i++) break }
OK  BEGIN { x = 1 + \@ 2 }  # a comment
OK  BEGIN { } END { } BEGIN { } function f() { }
OK  { print }@/x/
OK  BEGIN { x = /=/; y = /x/; z = !/x/ }
OK  BEGIN { x = 4; x /= 2; x /+= 2; x /= 2 + 1 }
OK  BEGIN { x = y = z = 1; x += y -= 1; x ^= 2; x **= 2; x %= 3; x *= 2 }
OK  BEGIN { x = a in b == c; y = a in b in d; z = (p < q) < r }
OK  BEGIN { x = "true" | getline > 0; "true" | getline y; getline z < "/dev/null" > 0 }
OK  BEGIN { getline; getline < "/dev/null"; getline a[1] < "/dev/null"; getline $2 < "/dev/null" }
OK  BEGIN { a["x"]; if (("x", "y") in a) n++; if ((1, 2, 3) in a) n++ }
OK  BEGIN { print "a" "b" > "/dev/null"; print (1)(2) > "/dev/null"; print (1, 2) >> "/dev/null" }
OK  BEGIN { print > "/dev/null"; printf("%d\n", 1) | "cat >/dev/null"; print 1, 2 > ("/dev/" "null") }
OK  BEGIN { print (1 == 1) > "/dev/null"; print 1, (2 > 1) > "/dev/null" }
OK  BEGIN { delete a; delete a[1, 2]; delete a[1] }
OK  BEGIN { x = 1 ? 2 : 3 ? 4 : 5; y = x || z ? 1 : 2 }
OK  BEGIN { n = split("a b", arr) + split("a,b", arr, ",") + split("a,b", arr, /,/) }
OK  BEGIN { s = "aa"; sub(/a/, "b", s); gsub("a", "b"); n = match(s, "b") + match(s, /b/); s = substr(s, 1) substr(s, 1, 1) }
OK  BEGIN { x = sprintf("%d", 1) index("ab", "b") length length() length("x") toupper("a") tolower("B") }
OK  BEGIN { x = rand() + int(1.5) + sqrt(4) + exp(0) + log(1) + sin(0) + cos(0) + atan2(0, 1); close("x"); fflush() }
OK  BEGIN { x = -2^2; y = !x + 1; z = 2^-1; w = - x * 2; v = 1 - - 1; u = +x }
OK  BEGIN { if (0) x = $NF $(NF-1) $i++ $ i++ $x[1]++ $-1 $$0 }
OK  BEGIN { x = foo (1); y = "a" ~ "b" "c"; z = x ~ y && y !~ z }
OK  function f(p) { $p = 1; return $p++ } BEGIN { f(1) }
ERR BEGIN { x = 1@&& y }
ERR BEGIN { x = 1@|| y }
ERR BEGIN { x = 1 +@ 2 }
ERR BEGIN { x = (1@) }
ERR BEGIN@{ }
ERR END@{ }
ERR /x/,@/y/
ERR BEGIN { a < b < c }
ERR BEGIN { a ~ b ~ c }
ERR BEGIN { a == b in c }
ERR BEGIN { a < b | getline }
ERR BEGIN { print > "f" "g" }
ERR BEGIN { print x > f ".txt" }
ERR BEGIN { print 1 == 1 }
ERR BEGIN { (i, j) }
ERR BEGIN { for ((k) in a) n++ }
ERR BEGIN { x = a in (b) }
ERR BEGIN { x = - /x/ }
ERR BEGIN { x = /x/ /y/ }
ERR BEGIN { x = sprintf }
ERR BEGIN { split("a", "b") }
ERR BEGIN { sub(/a/, "b", "c") }
ERR BEGIN { delete a[1]++ }
ERR BEGIN { x = . }
ERR BEGIN { if x y = 1 }
ERR function f(a b) { }
ERR BEGIN { x = 1 & 2 }
--- file run.sh
# Each line of "table": OK (must parse and run cleanly) or ERR (must be a parse error), then
# the program, in which "@" stands for a newline. Prints every line whose outcome differs.
while IFS= read -r line; do
  want=${line%% *}
  prog=${line#????}
  printf '%s\n' "$prog" | sed 's/@/\n/g' >p.awk
  awk -f p.awk </dev/null >/dev/null 2>err
  st=$?
  if [ "$want" = OK ]; then
    [ $st = 0 ] && [ ! -s err ] || { echo "should parse: $prog"; cat err; }
  else
    [ $st = 2 ] && grep -q "parse error" err || { echo "should not parse: $prog"; cat err; }
  fi
done <table >bad
test ! -s bad || { cat bad; false; }
--- check
sh run.sh
=== the tokens the lexer returns, as -d traces them
args: 'BEGIN { }'
--- file toks
x = 1e5                 ==> VAR ASGNOP NUMBER
x = 1e                  ==> VAR ASGNOP NUMBER VAR
x = 1+2                 ==> VAR ASGNOP NUMBER token 43 NUMBER
x = 1.2.3               ==> VAR ASGNOP NUMBER NUMBER
x = 0x1A                ==> VAR ASGNOP NUMBER VAR
x = .5 + 5.             ==> VAR ASGNOP NUMBER token 43 NUMBER
foo(1)                  ==> CALL token 40 NUMBER token 41
foo (1)                 ==> VAR token 40 NUMBER token 41
x = $NF                 ==> VAR ASGNOP INDIRECT token 40 VARNF token 41
x = $1 $(2) $-3         ==> VAR ASGNOP INDIRECT NUMBER INDIRECT token 40 NUMBER token 41 INDIRECT token 45 NUMBER
x = $y[1]               ==> VAR ASGNOP INDIRECT VAR token 91 NUMBER token 93
x = $g(1)               ==> VAR ASGNOP INDIRECT CALL token 40 NUMBER token 41
x = $i++ $ i++          ==> VAR ASGNOP IVAR INCR INDIRECT VAR INCR
x /= 2                  ==> VAR token 47 ASGNOP NUMBER
x = /=/                 ==> VAR ASGNOP token 47 REGEXPR token 47
x = a /b/ c             ==> VAR ASGNOP VAR token 47 VAR token 47 VAR
x = a !~ b || c ~ d     ==> VAR ASGNOP VAR MATCHOP VAR BOR VAR MATCHOP VAR
x **= 2 ** 3 ^ 4        ==> VAR ASGNOP NUMBER POWER NUMBER POWER NUMBER
x += 1; x -= 1; x *= 1; x %= 1; x ^= 1 ==> VAR ASGNOP NUMBER token 59 VAR ASGNOP NUMBER token 59 VAR ASGNOP NUMBER token 59 VAR ASGNOP NUMBER token 59 VAR ASGNOP NUMBER
x = a && b || !c        ==> VAR ASGNOP VAR AND VAR BOR NOT VAR
x = (a >= b) (c > d) (e <= f) (g != h) (i == j) (k < l) ==> VAR ASGNOP token 40 VAR GE VAR token 41 token 40 VAR GT VAR token 41 token 40 VAR LE VAR token 41 token 40 VAR NE VAR token 41 token 40 VAR EQ VAR token 41 token 40 VAR LT VAR token 41
x++ + ++y - --z         ==> VAR INCR token 43 INCR VAR token 45 DECR VAR
{ print >> "f" }        ==> token 123 PRINT APPEND STRING token 59 token 125
x = length + substr("", 1) + index("", "") + split("", a) ==> VAR ASGNOP BLTIN token 43 SUBSTR token 40 STRING token 44 NUMBER token 41 token 43 INDEX token 40 STRING token 44 STRING token 41 token 43 SPLIT token 40 STRING token 44 VAR token 41
x = 1 # a comment ( " / ==> VAR ASGNOP NUMBER
function f(p, q) { return $p q } ==> FUNC CALL token 40 VAR token 44 VAR token 41 token 123 RETURN INDIRECT ARG ARG token 59 token 125
func g(q) { return q(1) } ==> FUNC CALL token 40 VAR token 41 token 123 RETURN CALL token 40 NUMBER token 41 token 59 token 125
BEGIN { getline; next } END { exit } ==> XBEGIN token 123 GETLINE token 59 NEXT token 59 token 125 XEND token 123 EXIT token 59 token 125
--- file toks.sh
# Each line of "toks": a program, "==>", and the tokens the lexer returns for it (the names
# that -d prints, "token N" for a character token). Prints every line that differs.
sed 's/ *==> .*//' toks >progs
sed 's/.*==> //' toks >want
while IFS= read -r prog; do
  awk -d "$prog" </dev/null 2>/dev/null | sed -n 's/^lex //p' | tr '\n' ' ' | sed 's/ $//'
  echo
done <progs >got
paste -d '|' progs want >expected
paste -d '|' progs got | diff expected -
--- check
sh toks.sh
=== how expressions group
args: -f ev.awk
--- file ev.awk
{
    print "2^3^2", 2^3^2, "2**3**2", 2**3**2
    print "-2^2", -2^2, "2^-1", 2^-1
    x = 3; print "- x * 2", - x * 2
    x = 0; print "!x + 1", !x + 1
    x = 5; arr[1]; print "!x in arr", !x in arr
    print "1 - - 1", 1 - - 1
    a = "x"; print "a -1", a -1, "a 1 - 2", a 1 - 2
    a = "x"; b = "y"; c = "x"; d = "z"; print "a b < c d", (a b < c d)
    print "2 < 1 \"x\"", (2 < 1 "x")
    x = 1; y = 0; r = x && y = 1; print "x && y = 1", r, y
    print "1 ? 2 : 0 ? 3 : 4", 1 ? 2 : 0 ? 3 : 4
    p = 0; q = 1; print "p || q ? \"C\" : \"D\"", p || q ? "C" : "D"
    u = v = w = 7; print "u = v = w = 7", u v w
    print "10 % 3 * 2", 10 % 3 * 2, "2 / 2 / 2", 2 / 2 / 2, "8 - 2 - 1", 8 - 2 - 1
    s = "ab"; print "s ~ \"a\" \"b\"", s ~ "a" "b"
    i = 1; $i++; print "$i++", $1, i
    i = 1; v = $ i++; print "$ i++", v, i
    j = 1; print "$j^2", $j^2, "$j+1", $j+1
    print "$$1", $$1, "$NF-1", $NF-1
    e[1] = 2; v = $e[1]++; print "$e[1]++", v, e[1], $2
    r = "echo hi" | getline line > 0; print "cmd | getline line > 0", r, line
    r = getline z < "a" > 0; print "getline z < file > 0", r, z; close("a")
    r = getline < "a" "b"; print "getline < file \"b\"", r
    print "length \"x\"", length "x"
    print "foo (1)", foo (1)
    print "print (1)(2)", (1)(2)
    m = /x/; n = !/1/; print "m = /x/", m, n
    k = 9; k /= 3; print "k /= 3", k
}
--- file a
line one
--- stdin
2 20 30
--- stdout
2^3^2 512 2**3**2 512
-2^2 -4 2^-1 0.5
- x * 2 -6
!x + 1 2
!x in arr 0
1 - - 1 2
a -1 -1 a 1 - 2 x-1
a b < c d 1
2 < 1 "x" 0
x && y = 1 1 1
1 ? 2 : 0 ? 3 : 4 2
p || q ? "C" : "D" C
u = v = w = 7 777
10 % 3 * 2 2 2 / 2 / 2 0.5 8 - 2 - 1 5
s ~ "a" "b" 1
$i++ 3 1
$ i++ 3 2
$j^2 9 $j+1 4
$$1 30 $NF-1 29
$e[1]++ 20 3 20
cmd | getline line > 0 1 hi
getline z < file > 0 1 line one
getline < file "b" 1b
length "x" 8x
foo (1) 1
print (1)(2) 12
m = /x/ 0 1
k /= 3 3
=== string literals: every escape, octal and hexadecimal bytes, and an unknown escape
args: 'BEGIN { printf "%s|%s|%s|%s|%s|%s|%s|%d\n", "a\0b", "\q\/\.", "\101\x41\x4a4b", "\x", "\xg", "\"\\", "\1010", length("\7\t\n\f\r\b\v\a") }'
--- stdout
a|q/.|AAK|x|xg|"\|A0|8
=== string literals keep their bytes apart from names: "x" is not the variable x
args: 'BEGIN { x = 5; print "x", x; print "1" + 1, 1.0, 1 }'
--- stdout
x 5
2 1 1
=== CR-LF line ends: carriage returns are blanks and a backslash continues the line
args: -f prog.awk
--- file prog.awk py
"BEGIN {\r\n  x = 1 + \\\r\n 2\r\n  print x\r\n}\r\n"
--- stdout
3
=== CR-LF line ends count one line each
status: 2
args: -f prog.awk
--- file prog.awk py
"BEGIN {\r\n  x = 1 \\\r\n  + 2\r\n  y = = 3\r\n}\r\n"
--- stderr py
b'awk: parse error at source line 4 source file prog.awk\n context is\n\t  y = >>>  = <<<  3\r\nawk: illegal statement at source line 5 source file prog.awk\n'
=== a comment on the last line needs no newline
args: 'BEGIN { print 1 } # the end'
--- stdout
1
=== a literal pattern alone prints the record; with the action on the next line they are two items
args: -f prog.awk
--- file prog.awk
/b/
{ print "all:" $0 }
/c/ { print "c:" $0 }
--- stdin
a
b
c
--- stdout
all:a
b
all:b
all:c
c:c
=== BEGIN and END actions run in program order as one list each
args: 'END { print "e1" } BEGIN { print "b1" } BEGIN { } END { print "e2" } BEGIN { print "b2" }'
--- stdout
b1
b2
e1
e2
=== a function definition ends before the next token is read: its parameter name is global again
args: 'BEGIN { x = 2 } function f(x) { return x + 1 } x { print f(x), x }'
--- stdin
a
--- stdout
3 2
=== a 100,000-line program is read in linear time
args: 'BEGIN { }'
--- check
python3 -c '
for i in range(100000): print("$1 == %d { n++; s = s $2 }" % i)
print("END { print n, s }")' >big.awk
test "$(printf "5 x\n7 y\n" | timeout 20 awk -f big.awk)" = "2 xy"
