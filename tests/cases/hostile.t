# Hostile input: whatever the program text, the input data or the environment, a run ends with
# its result or with a clear message and status 2, never by a signal, and within seconds.
=== a record of 120 MB is read whole, and the next one after it
# Long and wide input
args: 'BEGIN { }'
--- check
python3 -c 'import sys; sys.stdout.write("x" * 120000000 + "\na b\n")' >big
test "$(awk '{ print length($0), NF }' big)" = "$(printf '120000000 1\n3 2')"
=== a record of a million fields, read, extended and rebuilt
args: 'BEGIN { }'
--- check
python3 -c 'print(" ".join(str(i) for i in range(1, 1000001)))' >wide
test "$(awk '{ n = NF; last = $NF; $(NF + 2) = "z"; print n, last, NF, length($0) - length(last) }' wide)" = \
  "1000000 1000000 1000002 6888891"
=== a million array elements, counted, walked, deleted
args: 'BEGIN { for (i = 0; i < 1000000; i++) a[i] = i; n = 0; for (k in a) n += a[k] == k; print length(a), n; delete a; print length(a) }'
--- stdout
1000000 1000000
0
=== a million fields from split by a character; long splits by a pattern and by characters
args: 'BEGIN { }'
--- check
python3 -c 'print(",".join(["a"] * 1000001))' >commas
test "$(awk '{ print split($0, p, ","), split(substr($0, 1, 200000), q, /,+/), split(substr($0, 1, 100000), c, "") }' commas)" = \
  "1000001 100001 100000"
=== NUL bytes in the input pass through print; as strings the record and its fields end there
# NUL bytes and bytes 128 to 255
args: '{ print; print NF, length($0), length($1) }'
--- stdin py
"a\0b c\n\xff\xfe d\n"
--- stdout py
"a\0b c\n1 1 1\n\xff\xfe d\n2 4 2\n"
=== a NUL byte ends the program text, reported as the end of the string it cut short
status: 2
args: -f prog
--- file prog py
'BEGIN { x = "a\0b"; print length(x) }\n'
--- stderr
awk: non-terminated string a... at source line 1 source file prog
 context is
	 >>>  <<< 
awk: giving up
 source line number 1 source file prog
=== high bytes in program text, patterns and data are ordinary characters
args: -f prog
--- file prog py
'/\xe9+/ { n++ } { gsub(/[\x80-\xff]/, "?"); print toupper($0) } END { print n }\n'
--- stdin py
"caf\xe9\xe9 \xff\n plain\n"
--- stdout
CAF?? ?
 PLAIN
1
=== a byte 255 is an ordinary byte, never taken for the start of the string
args: -f prog
--- file prog py
'{ n = gsub(/[\x80-\xff]/, "?"); print n, $0, ($0 ~ /\xff/), ($0 ~ /^b/), match($0, /\xff|z/), RSTART, RLENGTH }\n'
--- stdin py
"abc\na\xffb\n"
--- stdout
0 abc 0 0 0 0 -1
1 a?b 0 0 0 0 -1
=== RS and FS may be high bytes
args: -v 'RS=\377' -v 'FS=\351' '{ print NF ":" $2 }'
--- stdin py
"a\xe9b\xffc\xe9d\xe9e"
--- stdout
2:b
3:d
=== deeply nested program text of each kind ends with the parser's message
# Nesting beyond any fixed stack
args: 'BEGIN { }'
--- check
for kind in paren brace not minus assign index call cond; do
python3 - "$kind" >deep.awk <<'PY'
import sys
n = 100000
k = sys.argv[1]
body = {"paren": "(" * n + "1" + ")" * n, "brace": "1 }" + "}" * n,
        "not": "!" * n + "1", "minus": "- " * n + "1", "assign": "y=" * n + "1",
        "index": "a[" * n + "1" + "]" * n, "call": "int(" * n + "1" + ")" * n,
        "cond": "1?" * n + "1" + ":1" * n}[k]
if k == "brace":
    print("BEGIN " + "{" * n + body)
else:
    print("BEGIN { x = " + body + " }")
PY
awk -f deep.awk >out 2>err; st=$?
test $st = 2 || { echo "$kind: status $st"; exit 1; }
grep -q "parser stack overflow" err || { echo "$kind:"; cat err; exit 1; }
done
=== a long flat expression is not nesting: sums and concatenations of 100000 terms
args: 'BEGIN { }'
--- check
python3 -c 'print("BEGIN { x = 1" + "+1" * 100000 + "; y = 1" + "-1" * 99999 + "; print x, y }")' >sum.awk
test "$(awk -f sum.awk)" = "100001 2"
python3 -c 'print("BEGIN { x = 1" + " 1" * 50000 + "; print length(x) }")' >cat.awk
test "$(awk -f cat.awk)" = 50001
=== deeply nested regular expressions, literal and dynamic, are refused with a message
args: 'BEGIN { }'
--- check
python3 -c 'print("BEGIN { if (\"a\" ~ /" + "(" * 50000 + "a" + ")" * 50000 + "/) print 1 }")' >re.awk
awk -f re.awk 2>err; test $? = 2 && grep -q "regular expression too big" err
awk 'BEGIN { r = ""; for (i = 0; i < 30000; i++) r = r "("; if ("a" ~ r) print 1 }' 2>err
test $? = 2 && grep -q "regular expression too big" err
awk 'BEGIN { r = "a"; for (i = 0; i < 20000; i++) r = "(" r ")*"; print match("aaa", r), RLENGTH }' 2>err
test $? = 2 && grep -q "regular expression too big" err
=== runaway recursion ends with a message
status: 2
args: 'function f(n) { return f(n + 1) + 1 } BEGIN { f(1) }'
--- stderr
awk: function call nesting too deep
 source line number 1
=== recursion that exhausts memory ends with a message and status 2 at every memory limit
# Strings that grow with the depth fill a limited address space; wherever the limit falls,
# the run ends with a message: in an allocation, or where the stack can no longer grow. The
# sanitizer build cannot run under an address-space limit, so the check is skipped there.
args: 'BEGIN { }'
--- check
(ulimit -v 50000; awk 'BEGIN { }') 2>/dev/null || exit 0
for m in $(seq 20 2 120); do
  (ulimit -c 0; ulimit -v $((m * 1024)); exec awk 'function f(n, s) { return f(n + 1, s "0") + 1 } BEGIN { f(0, "1") }') >/dev/null 2>err
  rc=$?
  test $rc = 2 || { echo "limit $m MB: status $rc"; exit 1; }
  grep -q '^awk: out of \(space\|memory\)' err || { echo "limit $m MB:"; cat err; exit 1; }
done
=== recursion through an array parameter ends with the same message
status: 2
args: 'function g(a, n) { a[n] = n; return g(a, n + 1) } BEGIN { g(arr, 0) }'
--- stderr
awk: function call nesting too deep
 source line number 1
=== widths and precisions no buffer can hold fail at once
# printf widths and precisions
status: 2
args: 'BEGIN { printf "%99999999999999d\n", 1 }'
--- stderr
awk: huge string/format (2147483698 chars) in printf %99999999999999d
... ran format() out of memory
 source line number 1
=== a star width of 1e300 is clamped and fails the same way
status: 2
args: 'BEGIN { printf "%*d|\n", 1e300, 7 }'
--- stderr
awk: huge string/format (2147483698 chars) in printf %*d|
... ran format() out of memory
 source line number 1
=== a field of 100 million bytes is made, padded correctly on each side
args: 'BEGIN { s = sprintf("%0100000000d|%-100000000s|", -5, "ab"); print length(s), substr(s, 1, 3), substr(s, 99999998, 4), substr(s, 100000002, 3), length(sprintf("%100000000c|", "")) }'
--- stdout
200000002 -00 005| ab  100000000
=== long precisions: integer digits and float digits past a double's expansion
--- args
'BEGIN { s = sprintf("%.100000000d", 42); print length(s), substr(s, 99999998)
  t = sprintf("%.100000000f", 0.5); print length(t), substr(t, 1, 4), substr(t, 100000000)
  u = sprintf("%.50000000e", 1); print length(u), substr(u, 1, 3), substr(u, 50000000)
  print length(sprintf("%.50000000g", 1 / 3)) }'
--- stdout
100000000 042
100000002 0.50 000
50000006 1.0 000e+00
56
=== malformed conversions are copied with a warning; missing arguments are fatal
status: 2
args: 'BEGIN { printf "%z|%5-d|%1$d|\n", 1, 2, 3; printf "%d %d\n", 1 }'
--- stdout
%z1|%5-d2|%1$d3|
--- stderr
awk: weird printf conversion %z
 source line number 1
awk: weird printf conversion %5-d
 source line number 1
awk: weird printf conversion %1$d
 source line number 1
awk: not enough args in printf(%d %d
)
 source line number 1
=== overflowing literals and conversions of huge, infinite and not-a-number values
# Numbers at the edges
--- args
'BEGIN { x = 1e999999999; y = 123456789012345678901234567890; print x, -x, y, int(x), int(-x)
  printf "%d %d %i %x %o %u %c|\n", x, -x, "nan", 1e300, -1e300, 2^64, 1e10
  print substr("hello", "nan"), substr("hello", -1e300, 1e300), substr("hello", 2, "inf"), index("", "") }'
--- stdout py
"inf -inf 123456789012345677877719597056 inf -inf\ninf -inf nan ffffffff 0 4294967295 \xff|\nhello hello ello 0\n"
=== field numbers beyond reach are fatal, not a memory exhaustion
args: 'BEGIN { }'
--- check
for p in 'BEGIN { x = $1e10 }' 'BEGIN { $20000000 = 1 }' 'BEGIN { NF = 1e10; x = $0 }' 'BEGIN { x = $(-1) }'; do
awk "$p" 2>err; st=$?
test $st = 2 || { echo "$p: status $st"; exit 1; }
grep -q "trying to access" err || { echo "$p:"; cat err; exit 1; }
done
=== a reader that closes the pipe early: a write error and status 2, not a signal
# Streams
args: 'BEGIN { }'
--- check
sh -c 'awk "BEGIN { while (1) print \"y\" }" 2>err; echo $? >st' | head -1 >out
test "$(cat st)" = 2 && test "$(cat out)" = y && grep -q "write error" err
=== an output pipe whose command exits early: the same
status: 2
args: 'BEGIN { while (1) print "y" | "head -1"; print "not reached" }'
--- stdout
y
--- stderr
awk: write error on head -1
 source line number 1
=== a closed standard output fails the run
args: 'BEGIN { }'
--- check
awk 'BEGIN { print "x" }' >&- 2>err; test $? = 2 && grep -q "/dev/stdout" err
=== a full device fails the run, through print and printf
args: 'BEGIN { }'
--- check
awk 'BEGIN { printf "%s\n", "x" }' >/dev/full 2>err; test $? = 2 && grep -q "stdout" err
awk 'BEGIN { for (i = 0; i < 100000; i++) print i }' >/dev/full 2>err; test $? = 2
=== more streams than the table holds, of each kind
status: 2
args: 'BEGIN { for (i = 0; i < 200; i++) if ((getline l < ("in" i)) < 0) n++; print n; for (i = 0; i < 200; i++) print i > ("out" i) }'
--- stdout
200
--- stderr
awk: out125 makes too many open files
 source line number 1
=== missing files: an operand is fatal, getline returns -1
status: 2
args: 'BEGIN { print (getline l < "missing") } { print }' missing
--- stdout
-1
--- stderr
awk: can't open file missing
 source line number 1
=== a read error on an input file is fatal, never a short file taken as complete
status: 2
args: '{ n++ } END { print "end", n }' /proc/self/mem
--- stderr
awk: read error on /proc/self/mem
 source line number 1
=== a directory given as an operand reads as empty
args: '{ n++ } END { print "end", n + 0 }' .
--- stdout
end 0
=== an over-long FS is refused when the next record is read
status: 2
args: 'BEGIN { FS = sprintf("%200s", "x") } { print }'
--- stdin
a
--- stderr
awk: field separator           ... is too long
 source line number 1
=== safe mode refuses every command, pipe and redirection before anything runs
# Safe mode
args: 'BEGIN { }'
--- check
for p in 'BEGIN { system("touch made") }' 'BEGIN { print "x" > "made" }' 'BEGIN { print "x" >> "made" }' \
         'BEGIN { print "x" | "touch made" }' 'BEGIN { "touch made" | getline }' \
         'BEGIN { printf "x" > "made" }' 'BEGIN { "touch made" | getline v }'; do
awk -safe "BEGIN { print \"ran\" } $p" >out 2>err; st=$?
test $st = 2 && test ! -s out && test ! -e made && grep -q "unsafe" err || { echo "$p: $st"; cat out err; exit 1; }
done
=== safe mode leaves ENVIRON empty
args: -safe 'BEGIN { n = 0; for (k in ENVIRON) n++; print n }'
env: SECRET=value
--- stdout
0
