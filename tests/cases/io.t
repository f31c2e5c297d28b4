# print and output redirection: files, appending, pipes, the standard streams, close and write errors.
=== > keeps one stream open until close; a later > after close truncates
--- args
'BEGIN { print "a" > "f"; print "b" > "f"; close("f"); while ((getline l < "f") > 0) print "1:" l
  close("f"); print "c" > "f"; close("f"); while ((getline l < "f") > 0) print "2:" l }
'
--- stdout
1:a
1:b
2:c
=== >> shares the stream opened by > and appends to an existing file
args: 'BEGIN { print "y" > "f"; print "x" >> "f"; print "new" >> "g" }'
--- file g
old
--- check
test "$(cat f)" = "$(printf 'y\nx')" && test "$(cat g)" = "$(printf 'old\nnew')"
=== print separates items with OFS, ends with ORS, and formats numbers
--- args
'BEGIN { OFS = "-"; ORS = "|\n"; OFMT = "%.2f"; print 1, 0.1 + 0.2, 1e6, "s"
  OFS = 1; ORS = 2; print "a", "b"; ORS = "\n"; print "" }
'
--- stdout
1-0.3-1000000-s|
a1b2
=== an output pipe is reused until closed and has finished before the program ends
--- args
'{ print | "sort -r" } END { close("sort -r"); print "between"; print "late" | "sleep 1; cat" }
'
--- stdin
b
c
a
--- stdout
c
b
a
between
late
=== standard output is flushed before a command starts, so output stays in order
args: 'BEGIN { print "1"; print "2" | "cat"; close("cat"); print "3"; system(""); print "4" | "cat" }'
--- stdout
1
2
3
4
=== the standard streams by name
args: 'BEGIN { print "err" > "/dev/stderr"; print "out" > "/dev/stdout"; print "more" >> "/dev/stdout"; print "plain" }'
--- stdout
out
more
plain
--- stderr
err
=== closing a standard stream by name flushes it and keeps it usable
args: 'BEGIN { printf "a"; print close("/dev/stdout"); print "b" > "/dev/stdout"; print close("/dev/stdin"), close("/dev/stderr") } { print }'
--- stdin
in
--- stdout
a0
b
0 0
in
=== close returns 0 for a file, -1 for a name that is not open, silently
args: 'BEGIN { print "x" > "f"; print close("f"), close("f"), close("never") }'
--- stdout
0 -1 -1
=== a destination that cannot be opened is fatal
args: 'BEGIN { print "x" > "no/such/dir/f" }'
status: 2
--- stderr
awk: can't open file no/such/dir/f
 source line number 1
=== an empty destination name is fatal
args: 'BEGIN { f = ""; print "x" > f }'
status: 2
--- stderr
awk: null file name in print or getline
 source line number 1
=== at most 125 streams besides the standard ones may be open at once
args: 'BEGIN { for (i = 0; i < 200; i++) print i > ("f" i) }'
status: 2
--- stderr
awk: f125 makes too many open files
 source line number 1
--- check
test "$(cat f124)" = 124 && test ! -e f125
=== closed streams free their slots for new ones
args: 'BEGIN { for (i = 0; i < 300; i++) { print i > "f"; close("f") } while ((getline l < "f") > 0) print l }'
--- stdout
299
=== a write error through > is fatal
args: 'BEGIN { print "x" > "/dev/full" }'
status: 2
--- stderr
awk: write error on /dev/full
 source line number 1
=== a write error on standard output is reported and fails the run
# small output shows the error only when standard output is flushed at the end; large output
# shows it while printing. The inner runs use the awk under test, first on PATH.
--- args
'BEGIN { print system("awk \"BEGIN { print 1 }\" > /dev/full")
  print system("awk \"BEGIN { print 1; exit 0 }\" > /dev/full")
  print system("awk \"BEGIN { while (i++ < 100000) print i }\" > /dev/full") }
'
--- stdout
2
2
2
--- stderr
awk: i/o error occurred while closing /dev/stdout
 source line number 1
awk: i/o error occurred while closing /dev/stdout
 source line number 1
awk: write error on /dev/stdout
 source line number 1
=== safe mode refuses output redirection before anything runs
args: -safe 'BEGIN { while ((getline l < "f") > 0) print l; print "x" > "g" }'
status: 2
--- file f
in
--- stderr
awk: print > is unsafe at source line 1
 context is
	BEGIN { while ((getline l < "f") > 0) print l; print "x" > "g" >>>  } <<< 
--- check
test ! -e g
=== safe mode still reads files with getline
args: -safe 'BEGIN { while ((getline l < "f") > 0) print l }'
--- file f
in
--- stdout
in
=== a stream closed by an item of its own print statement is not written to
args: 'BEGIN { print "a", close("f") > "f" }'
status: 2
--- stderr
awk: output stream closed while printing to it
 source line number 1
=== print of whole numbers, of counters the program reassigned, and of any OFS and ORS
# whole numbers print as their digits (-0 keeps its sign, 1e18 and beyond too); NR given a
# string prints that string and counts on from its number
--- args
'BEGIN { print -0 * 1, 2^53, -2^53 - 1, 2^59 + 1, 1e18, -1e18, 0.5, -1e300 * 1e10
  OFS = "::"; ORS = ""; x = 12; print x, x ""; print x + 1, "|\n"; OFS = ""; ORS = "<>\n"; print 1, 2, x }
{ print NR, NF, FNR, $NF }
NR == 2 { NR = "7x"; print NR; NF = 1 }
'
--- stdin
a b c
d e
f
g h i j
--- stdout
-0 9007199254740992 -9007199254740992 576460752303423488 1000000000000000000 -1000000000000000000 0.5 -inf
12::1213::|
1212<>
131c<>
222e<>
7x<>
813f<>
944j<>
