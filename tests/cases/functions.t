# User-defined functions: argument passing, arrays handed back, recursion, jump statements.

=== scalars are passed by value
--- args
'function f(a) { a = 5 }
function g(s) { s = s "!"; return s }
BEGIN { x = 1; f(x); print x; t = "hi"; print g(t), t; $0 = "a b"; print g($1), $1 }'
--- stdout
1
hi! hi
a! a
=== arrays are passed by reference and changed in place
--- args
'function g(arr, k) { arr["k"] = 1; delete arr["old"]; for (k in arr) arr[k] = arr[k] "+" }
BEGIN { a["old"] = 1; a["x"] = "v"; g(a); print ("k" in a), ("old" in a), a["x"], a["k"] }'
--- stdout
1 0 v+ 1+
=== a never-subscripted variable filled by a function is an array afterwards
--- args
'function g(a) { a["k"] = 1 }
function show(b) { return b["k"] }
function inner(p) { p["x"] = 42 }
function outer(q) { inner(q); return q["x"] }
function get(b, k) { return b[k] }
BEGIN { g(arr); print show(arr), length(arr); print outer(v); print get(v, "x"), length(v) }'
--- stdout
1 1
42
42 1
=== an array passed on from a parameter stays the caller's
--- args
'function fill(b) { b[1] = "one" }
function mid(a) { a["z"] = "zed"; fill(a); return a[1] a["z"] }
function count(c, k, n) { for (k in c) n++; return n }
function get(b, k) { return b[k] }
BEGIN { print mid(w); print count(w), get(w, 1), get(w, "z") }'
--- stdout
onezed
2 one zed
=== the variable that received an array can no longer be a scalar
args: 'function g(a) { a[1] = 1 } BEGIN { g(v); v = 2 }'
status: 2
--- stderr
awk: can't assign to v; it's an array name.
 source line number 1
=== a computed argument or an unsupplied parameter used as an array is local to the call
--- args
'function f(a) { a[1] = 2; return a[1] }
function loc(n, tmp, k, c) { tmp[n]; tmp[n + 1]; for (k in tmp) c++; return c }
function set(a) { a[1] = 2 }
BEGIN { print f(1), f("x" "y"), f(z = 3), z; print loc(1), loc(5); print set() set(1) set($0) "|" }'
--- stdout
2 2 2 3
2 2
|
=== computed numbers passed as arguments: changed to strings, used as arrays, compared
--- args
'function f(a) { a = a "x"; return a }
function g(a) { a[1] = 1; return length(a) }
function h(a, b) { return a + b }
function k(a) { return a }
BEGIN { print f(1 + 1), f(length("abc")), f(-(2)), g(2 * 3); x = 5; print h(x * 2, x++), x, h(x % 3), h(length(x) 1)
        print k(1/3), k(1e300 * 1e300), k(-0 * 1), length(k(2^53 + 1)), (k(2 * 5) < 9), (k(length("ab")) == "2") }'
--- stdout
2x 3x -2x 1
15 6 0 11
0.333333 inf -0 16 0 1
=== built-in variables passed to a function that subscripts its parameter stay scalars
--- args
'function f(x) { x[1] = 1 }
BEGIN { f(FS); f(NR); f(SUBSEP); $0 = "a b"; print $2, NR; a[1, 2]; for (k in a) print length(k) }'
--- stdout
b 0
3
=== missing parameters and missing return values are both 0 and ""
--- args
'function h(a, b) { return b == "" && b == 0 }
function none() { }
function early(x) { if (x) return; return 5 }
BEGIN {
    print h(1)
    v = none(); print (v == 0), (v == ""), length(v)
    w = early(1); print (w == 0), (w == ""), early(0)
}'
--- stdout
1
1 1 0
1 1 5
=== returned values keep their string and number forms
--- args
'function id(x) { return x }
BEGIN { $0 = "10 9"; print (id($1) > id($2)), (id("10") > id("9")), id(0.1 + 0.2), id("abc") }'
--- stdout
1 0 0.3 abc
=== surplus arguments are warned about and still evaluated
args: 'function f(a) { return a } BEGIN { print f(1, x = 7); print x }'
--- stdout
1
7
--- stderr
awk: function f called with 2 args, uses only 1
 source line number 1
=== arguments are evaluated left to right before the call
--- args
'function f(a, b, c) { return a b c }
function g(p) { return f(p, p + 1, p = 9) p }
BEGIN { i = 1; print f(i++, i++, i++); print g(1) }'
--- stdout
123
1299
=== recursion: factorial, Ackermann, Fibonacci, mutual recursion
--- args
'function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
function ack(m, n) {
    if (m == 0) return n + 1
    if (n == 0) return ack(m - 1, 1)
    return ack(m - 1, ack(m, n - 1))
}
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
function even(n) { return n == 0 ? 1 : odd(n - 1) }
function odd(n) { return n == 0 ? 0 : even(n - 1) }
BEGIN { print fact(20), ack(2, 3), ack(3, 3), fib(20); print even(10), odd(7), even(251) }'
--- stdout
2432902008176640000 9 61 6765
1 1 0
=== 250 levels deep with string and array parameters live in every frame
--- args
'function d(n, s, arr) { arr[n] = s; if (n == 0) return s; return d(n - 1, s "x", arr) }
function get(b, k) { return b[k] }
BEGIN { r = d(250, "", seen); print length(r), length(seen), (get(seen, 0) == r) }'
--- stdout
250 251 1
=== recursion that builds an array in a local parameter at every level
--- args
'function walk(n, loc) { loc[n] = n; if (n > 0) walk(n - 1); return length(loc) }
BEGIN { print walk(150) }'
--- stdout
1
=== exit inside a function called from BEGIN runs END with the status
status: 3
--- args
'function bye(c) { while (1) { for (;;) exit c } }
BEGIN { bye(3); print "not here" }
END { print "end" }'
--- stdout
end
=== exit inside a function abandons every active call and keeps arrays built so far
status: 4
--- args
'function deep(n, a) { if (n == 0) { a["k"] = "v"; exit 4 } deep(n - 1, a) }
function show(b) { return b["k"] }
{ deep(5, x) }
END { print NR, show(x) }'
--- stdin
one
two
--- stdout
1 v
=== next and nextfile from main rules
--- args
'NR == 2 { next } FNR == 3 { nextfile } { print FILENAME, $0 }'
a b
--- file a
a1
a2
a3
a4
--- file b
b1
b2
b3
--- stdout
a a1
b b1
b b2
=== next inside a function is refused by the parser
args: 'function f() { next } { f() }'
status: 2
--- stderr
awk: next is illegal inside a function at source line 1 in function f
 context is
	function f() { next >>>  } <<< 
=== break and continue in nested loops reach the innermost loop only
--- args
'BEGIN {
    for (i = 1; i <= 3; i++) { for (j = 1; j <= 3; j++) { if (j == 2) continue; if (i == 2) break; printf "%d%d ", i, j } }
    print ""
    i = 0; while (i < 5) { i++; do { if (i % 2) break; printf "e%d ", i } while (0); if (i == 4) continue; printf "w%d ", i }
    print ""
    a[1]; a[2]; a[3]; n = 0; for (k in a) { for (;;) break; if (k == 2) continue; n++ }
    print n
}'
--- stdout
11 13 31 33 
w1 e2 w2 w3 e4 w5 
2
=== return inside loops of a function leaves the whole call
--- args
'function find(a, x, k) { for (k in a) while (1) { if (a[k] == x) return k; break } return "none" }
BEGIN { a["p"] = 1; a["q"] = 2; print find(a, 2), find(a, 3) }'
--- stdout
q none
=== calling a function that was never defined
args: 'BEGIN { print "before"; nosuch(1) }'
status: 2
--- stdout
before
--- stderr
awk: calling undefined function nosuch
 source line number 1
=== a function name passed as an argument
args: 'function g() { } function f(a) { } BEGIN { f(g) }'
status: 2
--- stderr
awk: can't use function g as argument in f
 source line number 1
=== returning an array
args: 'function f(a) { a[1] = 1; return a } BEGIN { f() }'
status: 2
--- stderr
awk: bad type variable 16
 source line number 1
=== arguments plus parameters: 50 allowed
--- args
'function many(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15, p16, p17, p18, p19, p20, p21, p22, p23, p24) { return p0 + p24 }
BEGIN { print many(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24) }'
--- stdout
24
=== arguments plus parameters: more than 50 refused
status: 2
--- args
'function many(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15, p16, p17, p18, p19, p20, p21, p22, p23, p24, p25, p26, p27, p28, p29) { return p0 + p29 }
BEGIN { print many(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29) }'
--- stderr
awk: function many has 60 arguments, limit 50
 source line number 2
=== a copied argument outlives the element it was copied from
args: 'function f(x) { delete a; x = 1; x++; print x; x = "s"; print x } BEGIN { a[1] = 5; f(a[1]); print length(a) }'
--- stdout
2
s
0
=== a message about a parameter names its argument after the argument is gone
status: 2
args: 'function f(x) { delete a; print $x } BEGIN { a[1] = "abc"; f(a[1]) }'
--- stderr
awk: illegal field $(abc), name "1"
 source line number 1
=== parameters compared with constants and variables: numbers, strings, numeric strings and unsupplied ones
--- args
'function f(s, u) { return (s < 10) "" (s == 9) "" (u == 0) "" (u == "") "" (s > lim) }
 { print f($1), f($1 + 0), f("9x"), f(9) }'
--- stdin
9.0
--- stdout
11111 11111 00111 11111
