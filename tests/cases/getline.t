# Every form of getline: what it reads, what it sets, what it returns, and close of its streams.
=== plain getline reads the next record into $0 and counts NR and FNR
args: 'NR == 1 { r = getline; print r, NR, FNR, NF, $0 } { print "rule", $0 }'
--- stdin
a b
c d e
f
--- stdout
1 2 2 3 c d e
rule c d e
rule f
=== plain getline moves on to the next file and performs assignments on the way
args: '{ while ((r = getline) > 0) print FILENAME, FNR, v, $0; print r, NR }' a v=7 b
--- file a
1
2
--- file b
3
--- stdout
a 2  2
b 1 7 3
0 3
=== plain getline in BEGIN takes the first record of the main input
args: 'BEGIN { getline; print "begin", NR, $0, FILENAME } { print NR, $0 }' f
--- file f
one
two
--- stdout
begin 1 one f
2 two
=== plain getline at the end of input returns 0 and leaves $0 alone
args: 'END { r = getline; print r, $0, NR }'
--- stdin
last one
--- stdout
0 last one 1
=== getline var fills the variable, counts NR, and leaves $0 and NF
--- args
'NR == 1 { r = getline line; print r, line, NR, FNR, $0, NF; print (line < 100) }
END { r = getline line; print r, "[" line "]" }
'
--- stdin
a b
12
--- stdout
1 12 2 2 a b 2
1
0 []
=== getline < file sets $0 and NF but not NR or FNR; the text is a numeric string
--- args
'BEGIN { while ((r = (getline < "f")) > 0) print r, NR, FNR, NF, ($0 < 100), $2; print r }
'
--- file f
12
x y z
--- stdout
1 0 0 1 1 
1 0 0 3 0 y
0
=== getline var < file; at end of file and on a failed open the variable is untouched
--- args
'BEGIN { while ((getline v < "f") > 0) n++; print n, v, (v < 100), NR
  w = "keep"; print (getline w < "no-such-file"), w; print (getline w < "f"), w }
'
--- file f
first
12
--- stdout
2 12 1 0
-1 keep
0 keep
=== "-" and "/dev/stdin" read standard input alongside the main input
args: 'BEGIN { getline a < "-"; getline b < "/dev/stdin"; print a, b } { print "main", $0 }'
--- stdin
one
two
three
--- stdout
one two
main three
=== a command piped into getline runs once and is read until closed
--- args
'BEGIN { cmd = "echo a; echo b"
  while ((cmd | getline line) > 0) n++
  print n, line, (cmd | getline line), NR
  print close(cmd); print close(cmd)
  cmd | getline; print $0, NF
  r = close("exit 3"); print (r < 0), ("exit 3" | getline); r = close("exit 3"); print r / 256 }
'
--- stdout
2 b 0 0
0
-1
a 1
1 0
3
=== a record separator applies to files and commands read by getline
args: 'BEGIN { RS = ";"; while (("printf \"x;y;z\"" | getline t) > 0) printf "<%s>", t; print "" }'
--- stdout
<x><y><z>
=== one name can be written and read at once, and closing both modes frees it
--- args
'BEGIN { print "one" > "f"; getline x < "f"; print x
  print close("f"); print "two" > "f"; close("f"); getline y < "f"; print y }
'
--- stdout
one
0
two
=== an empty file name in getline is fatal
args: 'BEGIN { getline < "" }'
status: 2
--- stderr
awk: null file name in print or getline
 source line number 1
