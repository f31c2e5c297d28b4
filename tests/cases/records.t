# Records: RS, paragraph mode, operands in ARGV with assignments, FILENAME, NR and FNR.
=== a single-character RS; only its first character counts
--- args
'BEGIN { RS = ";" } { printf "<%s>", $0 } END { print "", NR }'
--- stdin noeol
a;b;;c;
--- stdout
<a><b><><c> 4
=== an RS longer than one character separates on its first character
args: 'BEGIN { RS = "abc" } { printf "<%s>", $0 } END { print "" }'
--- stdin noeol
xaybcz
--- stdout
<x><ybcz>
=== the last line needs no newline and an empty line is a record
args: '{ print NR ":" $0 }'
--- stdin noeol
one

three
--- stdout
1:one
2:
3:three
=== paragraph mode: blank lines separate, newlines inside stay and separate fields
--- args
'BEGIN { RS = "" } { printf "<%s> %d %s\n", $0, NF, $1 }
'
--- stdin


A x
B


  
C
--- stdout
<A x
B> 3 A
<  
C> 1 C
=== paragraph mode with a single-character FS still splits at newlines
args: -F: 'BEGIN { RS = "" } { print NF, $2, $3 }'
--- stdin
a:b
c
--- stdout
3 b c
=== FS assigned in an action applies from the next record
args: '{ FS = ":"; print $1 }'
--- stdin
a:b c
d:e f
--- stdout
a:b
d
=== an FS of 100 bytes is fatal when the next record is read
args: 'BEGIN { FS = sprintf("%100s", "") } { print }'
status: 2
--- stdin
x
--- stdout
--- stderr
awk: field separator           ... is too long
 source line number 1
=== assignment operands run when the reader reaches them
--- args
'{ print x, y, $0 } END { print x, y, ARGV[1], ARGV[3] }' x=1 f y=2
--- file f
l1
l2
--- stdout
1  l1
1  l2
1 2 x y
=== assignment operands: escapes, numeric strings, built-in variables between files
--- args
'{ print $2, (v < 10), t }' v=9 't=a\tb' FS=: f1 FS=, f2
--- file f1
1:2,3
--- file f2
1:2,3
--- stdout
2,3 1 a	b
3 1 a	b
=== without file operands the input is standard input and FILENAME is empty
args: '{ print NR, "[" FILENAME "]", $0 }' x=1
--- stdin
in
--- stdout
1 [] in
=== "-" reads standard input, an empty operand is skipped, FNR restarts per file
args: '{ print FILENAME, NR, FNR, $0 }' f '' - f
--- file f
a
b
--- stdin
s
--- stdout
f 1 1 a
f 2 2 b
- 3 1 s
f 4 1 a
f 5 2 b
=== ARGV and ARGC changed at run time: replaced, deleted, added and cut operands
--- args
'BEGIN { ARGV[1] = "b"; delete ARGV[2] }
FNR == 1 { print "file", FILENAME }
FNR == 1 && FILENAME == "c" { ARGV[ARGC++] = "a" }
{ print $0 }
END { print NR }' a gone c d
--- file a
A
--- file b
B
--- file c
C
--- file d
D
--- stdout
file b
B
file c
C
file d
D
file a
A
4
=== ARGC lowered in BEGIN ends the input early
args: 'BEGIN { ARGC = 2 } { print } END { print FILENAME }' a b
--- file a
A
--- file b
B
--- stdout
A
a
=== FILENAME and ARGV can be reassigned while their file is read
--- args
'{ FILENAME = "zz"; ARGV[1] = "gone"; print FILENAME } END { print FILENAME, ARGV[1] }' a
--- file a
1
2
--- stdout
zz
zz
zz gone
=== nextfile abandons the rest of the current file
args: 'FNR == 2 { nextfile } { print FILENAME, FNR, NR, $0 }' f f
--- file f
a
b
c
--- stdout
f 1 1 a
f 1 3 a
=== END sees the last record and its fields
args: '{ n++ } END { print NR, $0, NF, $2 }'
--- stdin
a b
c d e
--- stdout
2 c d e 3 d
=== an input file that cannot be opened is fatal
args: '{ print }' missing
status: 2
--- stdout
--- stderr
awk: can't open file missing
 source line number 1
=== a 100 MB record with no newline
--- args
'BEGIN { system("head -c 100000000 /dev/zero | tr \"\\0\" x > big") }
{ print length($0), NF, substr($1, 99999999) }' big
--- stdout
100000000 1 xx
=== NUL bytes and bytes 128 to 255 pass through unchanged
args: '{ print } END { print NR, $2 }'
--- stdin py
"a\x00b c\n\xff\xfe \x80\x81\n"
--- stdout py
"a\x00b c\n\xff\xfe \x80\x81\n2 \x80\x81\n"
=== run-time errors name the input record, the file and the source line
status: 2
--- args
'
NR == 2 { x = $(-2) }' data
--- file data
a
b
c
--- stdout
--- stderr
awk: trying to access field -2
 input record number 2, file data
 source line number 2
=== paragraph mode: long lines, NUL bytes, and records read by getline from a file
# a record spans many lines and grows past the buffer it started in; runs of blank lines
# between records and at the end are skipped; the last record needs no newline
--- args
'BEGIN { RS = ""; while ((getline r < "para") > 0) printf "%d:%d ", ++n, length(r); print ""
  s = "x"; while (length(s) < 20000) s = s s; for (i = 0; i < 50; i++) print s > "long"; close("long")
  while ((getline r < "long") > 0) print length(r), (r ~ /^x+(\nx+)+$/) }
{ print NR, NF, length($0) } NR == 1
END { print $0 }
'
--- file para
one
two


three
--- stdin py
"\n\n\na\x00b\nc d\n\n\n\n\ne\n\n\nf\ng"
--- stdout py
"1:7 2:5 \n1638449 1\n1 1 1\na\x00b\nc d\n2 1 1\n3 2 3\nf\ng\n"
=== a record is handed over as soon as it has arrived, without waiting for more input
# the writer sends its second line only after the program has acted on the first
--- args
'BEGIN { system("mkfifo fifo; (echo one; while [ ! -s seen ]; do sleep 0.05; done; echo two) > fifo &") }
{ print > "seen"; fflush("seen"); print "got", $0 }
' fifo
--- stdout
got one
got two
=== RS, FS and ARGC changed while a file is read take effect from its next record
# records of a file are found whole in the input buffer; every change below must be seen
# there as well as when records come one at a time from standard input
--- args
'NR == 2 { RS = ";" } NR == 4 { RS = "" } { printf "<%s>", $0 } END { print "", NR }' rs
--- file rs
a
b
c;d
e;f

g
h


i
--- stdout
<a><b><c><d
e><f><g
h><i> 7
=== FS changed to other text, to a number and to a regular expression during a file
args: '{ print $1 } NR == 1 { FS = 1 } NR == 2 { FS = ":" } NR == 3 { FS = "[:;]+" }' fs
--- file fs
a1b c
x1y z
p:q r
m;:n
--- stdout
a1b
x
p
m
=== ARGC lowered while its file is read ends the input at the next record
args: 'NR == 2 { ARGC = "1" } { print FILENAME, $0 } END { print NR }' a b
--- file a
1
2
3
--- file b
4
--- stdout
a 1
a 2
2
=== getline from the main input file, NR and FNR assigned while it is read
--- args
'NR == 1 { getline x; print "x=" x, NR, FNR; getline; print "now", $0, NR, FNR }
NR == 3 { NR = "10"; FNR = 0.5 } { print NR, FNR, $0 }' a a
--- file a
1
2
3
4
--- stdout
x=2 2 2
now 3 3 3
10 0.5 3
11 1.5 4
12 1 1
13 2 2
14 3 3
15 4 4
=== records across the end of the input buffer, in a file written by the program
--- args
'BEGIN { while (i++ < 40000) print i, "abcdefghij" > "f"; close("f"); ARGV[1] = "f"; ARGC = 2 }
{ s += $1; n++; if (length($0) != length($1) + 11) bad++ } END { print n, s, bad + 0 }'
--- stdout
40000 800020000 0
