# Program phases, patterns, ranges, exit status, loops and jumps, recursion limits.

=== begin only reads no input
# stdin is never read, so the BEGIN output is all there is and NR stays 0
args: 'BEGIN { print "hi", NR }'
--- stdin
never read
--- stdout
hi 0
=== end only reads all input
args: 'END { print NR, $0 }'
--- stdin
a
b
c
--- stdout
3 c
=== end only reads named files too
args: 'END { print NR, FILENAME }' one two
--- file one
1
2
--- file two
3
--- stdout
3 two
=== empty program runs nothing
args: ''
--- stdin
x
--- stdout
=== phases run in order
--- args
'BEGIN { print "b" } { print "m", $0 } END { print "e", NR }'
--- stdin
r1
r2
--- stdout
b
m r1
m r2
e 2
=== pattern without action prints and pattern false skips
args: '$1 > 1' 
--- stdin
1 a
2 b
3 c
--- stdout
2 b
3 c
=== several pattern actions each see every record
args: '/a/ { print "A:" $0 } /b/ { print "B:" $0 } { n++ } END { print n }'
--- stdin
ab
b
c
--- stdout
A:ab
B:ab
B:b
3
=== range opens and closes on one record
args: '$1 == "s", $2 == "e" { print NR ": " $0 }'
--- stdin
x x
s e
y y
s x
z z
q e
w w
--- stdout
2: s e
4: s x
5: z z
6: q e
=== range without a close runs to the end
args: '/start/,/never/ { print }'
--- stdin
a
start
b
c
--- stdout
start
b
c
=== range open across files continues in the next file
args: '/on/,/off/ { print FILENAME ":" $0 }' f1 f2
--- file f1
x
on
y
--- file f2
z
off
after
--- stdout
f1:on
f1:y
f2:z
f2:off
=== two ranges keep separate state
args: '/a/,/b/ { print "1:" $0 } /b/,/c/ { print "2:" $0 }'
--- stdin
a
b
c
d
--- stdout
1:a
1:b
2:b
2:c
=== exit in begin skips input and still runs end
args: 'BEGIN { print "b"; exit 3; print "not" } { print "main" } END { print "end", NR }'
status: 3
--- stdin
x
--- stdout
b
end 0
=== exit in main stops reading and runs end
args: '{ print; if (NR == 2) exit 4 } END { print "end", NR }'
status: 4
--- stdin
a
b
c
--- stdout
a
b
end 2
=== exit in end stops the end actions
args: 'END { print "e1"; exit 5; print "e2" } END { print "e3" }'
status: 5
--- stdout
e1
=== exit without value in end keeps the earlier status
args: 'BEGIN { exit 3 } END { exit }'
status: 3
=== exit without value means status 0
args: '{ exit } END { print "end" }'
--- stdin
a
--- stdout
end
=== exit value is truncated
args: 'BEGIN { exit 7.9 }'
status: 7
=== exit inside nested functions abandons the calls and runs end
status: 6
--- args
'function g(n) { if (n == 0) exit 6; g(n - 1); print "unreached" }
 function f() { g(5); print "unreached" }
 BEGIN { f() } END { print "end ran" }'
--- stdout
end ran
=== exit inside a loop in a function from main
args: 'function f() { for (;;) while (1) exit 2 } { f() } END { print NR }'
status: 2
--- stdin
a
b
--- stdout
1
=== next in begin is fatal
args: 'BEGIN { next }'
status: 2
--- stderr
awk: illegal break, continue, next or nextfile from BEGIN
 source line number 1
=== next in end is fatal
args: 'END { next }'
status: 2
--- stderr
awk: illegal break, continue, next or nextfile from END
 source line number 1
=== if else and nested else binding
--- args
'{ if ($1 > 5) print $1, "big"; else if ($1 > 2) print $1, "mid"; else print $1, "small" }'
--- stdin
7
3
1
--- stdout
7 big
3 mid
1 small
=== if without else and the truth of values
--- args
'BEGIN { n = split("0|1|x||0.0| |00", v, "|")
   for (i = 1; i <= n; i++) { t = "no"; if (v[i]) t = "yes"; printf "[%s]%s ", v[i], t }
   print ""
   if (0) print "bad"; if ("0") print "string 0 is true"; if (0.0) print "bad"; if ("") print "bad"
   if (unset) print "bad"; if (!unset) print "unset is false" }'
--- stdout
[0]no [1]yes [x]yes []no [0.0]no [ ]yes [00]no 
string 0 is true
unset is false
=== conditional expression picks one branch only
args: 'BEGIN { x = 1 ? "a" : (y = "b"); z = 0 ? (w = 1) : "c"; print x, z, y "|" w; print (2 > 1 ? 2 > 3 ? "p" : "q" : "r") }'
--- stdout
a c |
q
=== while do and for
--- args
'BEGIN { i = 0; while (i < 3) i++; print "while", i
  j = 10; do j++; while (j < 5); print "do", j
  for (k = 0; k < 4; k++) s = s k; print "for", s
  for (;;) { if (++m == 3) break }; print "forever", m
  while (0) print "never" }'
--- stdout
while 3
do 11
for 0123
forever 3
=== loop conditions and counters whose values change kind inside the body
--- args
'{ for (i = 1; i <= NF; i++) { s = s $i; if (i == 1) $0 = "p q r s" }; print s, i; s = "" }
 END {
   n = 10; for (i = 9; i < n; i++) { r = r i; if (i == 9) n = "12z" }; print "str", r, i
   for (i = 1; i < 4; i++) { if (i == 2) i = i "0" }; print "text", i
   for (i = 3; i > 0; i--) { u = u i }; print "down", u, i
   for (NR = 1; NR < 3; NR++) v = v NR; print "nr", v, NR
   k = 0; while (k < lim) k++; print "while", k
   lim = 2; do { w++ } while (w < lim); print "do", w
   for (j = 1; j <= 3; j++) for (h = j; h <= 3; h++) c++; print "nested", c, j, h }'
--- stdin
a b
--- stdout
aqrs 5
str 9101112 13
text 21
down 321 0
nr 12 3
while 0
do 2
nested 6 4 4
=== break and continue in every loop kind
--- args
'BEGIN {
  for (i = 0; i < 10; i++) { if (i % 2) continue; if (i > 6) break; a = a i }
  i = 0; while (i < 10) { i++; if (i == 2) continue; if (i == 5) break; b = b i }
  i = 0; do { i++; if (i == 3) continue; if (i == 6) break; c = c i } while (i < 10)
  x[1]; x[2]; x[3]; n = 0; for (k in x) { n++; if (n == 2) break }
  print a, b, c, n }'
--- stdout
0246 134 1245 2
=== loops whose body is one statement: a jump, or an if holding one, and an empty body
status: 3
--- args
'{ i = 0; while (1) if (++i > 3) break
  j = 0; do if (++j < 3) continue; else break; while (1)
  for (k = 0; k < 5; k++) if (k == 2) break
  for (m = 0; m < 4; m++);
  n = 0; for (q in seen) n++; seen[NR]; for (q in seen) if (q == 2) next
  print i, j, k, m, n }
END { for (;;) exit 3 }'
--- stdin
a
b
c
--- stdout
4 3 2 4 0
=== break leaves only the innermost loop
args: 'BEGIN { for (i = 0; i < 3; i++) for (j = 0; j < 3; j++) { if (j == 1) break; s = s i j " " } print s }'
--- stdout
00 10 20 
=== statements after break continue next or return do not run
--- args
'function f() { return 1; print "after return" }
 { while (1) { break; print "after break" }
   for (i = 0; i < 2; i++) { continue; print "after continue" }
   f()
   if (NR == 1) { next; print "after next" }
   print "rec", NR }'
--- stdin
a
b
--- stdout
rec 2
=== next in nested loops ends the record
args: '{ for (i = 0; i < 3; i++) while (1) if (NR == 2) next; else break; print }'
--- stdin
a
b
c
--- stdout
a
c
=== for in visits every element and leaves the last key
args: 'BEGIN { a["x"]; a["y"]; a["z"]; for (k in a) { n++; seen[k] } print n, ("x" in seen) ("y" in seen) ("z" in seen), (k in a) }'
--- stdout
3 111 1
=== for in over an empty array does nothing
args: 'BEGIN { split("", a); k = "keep"; for (k in a) print "bad"; print k, length(a) }'
--- stdout
keep 0
=== for in over a scalar parameter does nothing and keeps it scalar
args: 'function f(p) { for (k in p) print "bad"; p = 5; return p } BEGIN { print f(3), f() }'
--- stdout
5 5
=== for in may delete the current element
args: 'BEGIN { for (i = 1; i <= 50; i++) a[i] = i; for (k in a) { s += a[k]; delete a[k] } print s, length(a) }'
--- stdout
1275 0
=== for in may delete other elements and the whole array
--- args
'BEGIN { for (i = 1; i <= 20; i++) a[i]
  for (k in a) { n++; for (j in a) if (j != k) delete a[j] } print n, length(a)
  for (i = 1; i <= 20; i++) b[i]
  for (k in b) { m++; delete b } print m, length(b) }'
--- stdout
1 1
1 0
=== for in does not visit elements added by the body
args: 'BEGIN { a[1]; a[2]; for (k in a) { n++; for (i = 0; i < 300; i++) a["new" k i] } print n, length(a) }'
--- stdout
2 602
=== nested for in over the same array
args: 'BEGIN { a[1]; a[2]; a[3]; for (i in a) for (j in a) n++; print n }'
--- stdout
9
=== for in loops nested through recursion keep their own keys
args: 'function walk(d,   k, n) { if (d == 0) return 1; for (k in a) n += walk(d - 1); return n } BEGIN { a[1]; a[2]; a[3]; print walk(6) }'
--- stdout
729
=== a bare expression statement is illegal
args: 'BEGIN { x }'
status: 2
--- stderr
awk: illegal statement
 source line number 1
=== recursion 250 levels deep
--- args
'function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1) }
 function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) }
 BEGIN { print depth(250), fact(20), depth(5000) }'
--- stdout
250 2432902008176640000 5000
=== recursion with local arrays and array arguments
--- args
'function fill(a, n,   loc) { loc[n] = n; if (n > 0) fill(a, n - 1); a[n] = loc[n] * 2 }
 BEGIN { fill(arr, 250); s = 0; for (k in arr) s += arr[k]; print length(arr), s }'
--- stdout
251 62750
=== runaway recursion ends with a message
args: 'function f(n) { return f(n + 1) + 1 } BEGIN { print "start"; f(1); print "unreached" } END { print "unreached" }'
status: 2
--- stdout
start
--- stderr
awk: function call nesting too deep
 source line number 1
