# Values and records crossing units at run time: numeric strings from every producer, the
# record and its fields as every reader and writer sees them, evaluation order across
# assignments, getline and concatenation, exit status, and the run-time trace lines.
=== input of every kind is a numeric string when it reads as a number
# Each line: the producer, then whether "10" from it compares below 9 (string comparison)
# and whether " 1e1 " from it equals 10 (numeric comparison). Program text never is numeric.
env: E1=10
env: E2= 1e1 
--- args
-v v1=10 -v 'v2= 1e1 ' 'BEGIN {
    FS = ","
    getline g1 < "ten"; getline g2 < "ten"
    "echo 10" | getline p1; "echo \" 1e1 \"" | getline p2
    split("10, 1e1 ", s, ",")
    show("getline<", g1, g2); show("cmd|getline", p1, p2)
    show("ARGV", ARGV[1], ARGV[2]); delete ARGV[1]; delete ARGV[2]
    show("ENVIRON", ENVIRON["E1"], ENVIRON["E2"])
    show("-v", v1, v2); show("split", s[1], s[2])
    show("constant", "10", " 1e1 "); show("sprintf", sprintf("%d", 10), sprintf("%s", " 1e1 "))
    show("substr", substr("10", 1), substr(" 1e1 ", 1))
}
{ show("field", $1, $2) }
END { show("operand", c1, c2) }
function show(what, a, b) { print what, (a < 9), (b == 10) }' 10 ' 1e1 ' - c1=10 'c2= 1e1 '
--- file ten
10
 1e1 
--- stdin
10, 1e1 
--- stdout
getline< 0 1
cmd|getline 0 1
ARGV 0 1
ENVIRON 0 1
-v 0 1
split 0 1
constant 1 0
sprintf 1 0
substr 1 0
field 0 1
operand 0 1
=== every reader of $0 sees the record rebuilt after a field changed
args: -f prog.awk
--- file prog.awk
function id(s) { return s }
{
    $2 = "X"
    print length(), length($0), index($0, "X"), substr($0, 3)
    print ($0 ~ /^a X c$/), match($0, /X/), split($0, parts), parts[2]
    printf "%s|%s|", $0, id($0); seen[$0]; for (k in seen) print k
    "echo " $0 | getline piped; print piped
    x = $0; y = $0 "!"; print x, y
    n = gsub(/X/, "Y"); print n, $0, $2
}
--- stdin
a b c
--- stdout
5 5 3 X c
1 3 3 X
a X c|a X c|a X c
a X c
a X c a X c!
1 a Y c Y
=== every way of replacing $0 makes the fields follow it
args: -f prog.awk
--- file prog.awk
function set(s) { $0 = s }
NR == 1 {
    $0 = "p q r"; print NF, $3
    sub(/q/, "s t"); print NF, $3
    set("u"); print NF, $1
    getline < "more"; print NF, $2
    "echo v w x y z" | getline; print NF, $5
    getline; print NF, $1, NR
    $0 = $0; print NF
}
--- file more
m1 m2
--- stdin
a b c
last line here
--- stdout
3 r
4 t
1 u
2 m2
5 z
3 last 2
3
=== the right operand runs before either string or the target is read
# Concatenation reads both strings only after both operands ran, so an assignment on the
# right shows in a field or record on the left; an assignment reads its right side first.
args: -f prog.awk
--- file prog.awk
{
    x = $0 ($1 = "z"); print x
    $0 = "a b c"; x = $1 ($0 = "p q"); print x
    i = 1; a[i++] = i; for (k in a) print "a[" k "]=" a[k]
    j = 1; b[j] = j++; for (k in b) print "b[" k "]=" b[k]
}
--- stdin
a b c
--- stdout
z b cz
pp q
a[1]=2
b[2]=1
=== a getline target is evaluated after the read, and only when a record came
# getline var < file leaves its target unevaluated at end of file, so ++n runs once per
# line; plain getline var subscripts with the NR it has just counted.
args: -f prog.awk two
--- file prog.awk
BEGIN { while ((getline a[++n] < "two") > 0) ; print n, length(a) }
{ getline line[NR]; for (k in line) print k, line[k] }
END { r = getline last; print r, "[" last "]" }
--- file two
l1
l2
--- stdout
2 2
2 l2
0 []
=== uninitialised values are both empty and zero wherever they are used
--- args
'BEGIN {
    printf "%d|%s|%c|%.1f\n", u1, u2, u3 "", u4
    print length(u5), substr(u6, 1) "|", index(u7, ""), split(u8, arr), (u9 == 0), (u9 == ""), (u9 < 1), u10 + 1, "[" u11 "]"
    k[u12] = 1; for (s in k) print "[" s "]"
}'
--- stdout
0|||0.0
0 | 0 0 1 1 1 1 []
[]
=== exit in a function called from a for-in loop in END ends the run at once
status: 5
--- file prog.awk
function stop(k) { if (k == "b") exit 5; print "visit", k }
END { a["a"]; a["b"]; a["c"]; for (k in a) stop(k); print "not reached" }
--- args
-f prog.awk /dev/null
--- stdout
visit a
=== exit without a value keeps the earlier status; a fatal error after it gives 2
# The last line: exit in a function called from the main rule stops reading but runs END.
--- file run.sh
awk 'BEGIN { exit 3 } END { exit }'; echo "plain $?"
awk 'BEGIN { exit 3 } END { x = 1 / 0 }' 2>/dev/null; echo "fatal $?"
awk 'function f() { exit 4 } { f() } END { print NR }' two; echo "loop $?"
--- file two
l1
l2
--- args
'BEGIN { }'
--- check
sh run.sh >got && printf 'plain 3\nfatal 2\n1\nloop 4\n' | diff - got
=== -d traces function calls, operands and records in their fixed formats
# Only the lines that carry no addresses are compared.
--- file in
a b
--- file run.sh
env -i PATH="$PATH" awk -d 'function f(p) { return p "x" } { print f($1) }' v=1 in 2>&1 |
  grep -E '^(command line set|getargv|opening|readrec|calling|evaluate|args\[|start exec|arg\(|finished|f returns|field [0-9])'
--- file want
command line set v to |1|
getargv(2) returns |in|
opening file in
readrec saw <a b>, returns 1
calling f, 1 args (1 in defn), fp=0
evaluate args[0], fp=0:
field 0 (0): |a b|
field 1 (1): |a|
field 2 (2): |b|
args[0]: 1 0.000000 <a>, t=106
start exec of f, fp=1
arg(0), fp->nargs=1
finished exec of f, fp=1
f returns 0 |ax| 2
readrec saw <>, returns 0
--- args
'BEGIN { }'
--- check
sh run.sh >got && diff want got
=== a field assigned beyond NF extends NF also when NF was last given a string
# NF = "1" leaves NF holding a string: the field number is compared with its value, 1,
# not with the 3 it held before, so $2 extends the record instead of being dropped.
--- args
'{ NF = "1"; $2 = "q"; print; print NF
   $0 = "a b c"; NF = "5"; $4 = "q"; print; print NF }'
--- stdin
a b c
--- stdout
a q
2
a b c q 
5
=== the text of a subject outlives a later argument that replaces it
# grow() assigns a long string to s while split, sub and gsub still scan the text of s they
# took first; substr and index take their strings only after every argument ran.
--- args
'function grow(v) { s = sprintf("%9000s", "x"); return v }
BEGIN {
    s = "a b c"; n = split(s, p, grow(" ")); print n, p[3], length(s)
    s = "abc"; r = sub(/b/, grow("B"), s); print r, s
    s = "abab"; r = gsub(/b/, grow("B"), s); print r, s
    s = "hello"; print length(substr(s, grow(2))), index(s, grow("x"))
}'
--- stdout
3 c 9000
1 aBc
2 aBaB
8999 9000
