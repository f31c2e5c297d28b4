# The string and numeric built-ins: length, substr, index, int, the math functions and their
# warnings, rand and srand, system, toupper and tolower, fflush, surplus arguments.
=== length of strings numbers arrays and the record
--- args
'{ a[1]; a[2]; a["x"]; a[3]; n = length(a); delete a[2]
   print length("abc"), length(""), length(12345), length(1/4), length(u), length, length(), n, length(a) }'
--- stdin
hello world
--- stdout
3 0 5 4 0 11 11 4 3
=== length of the record while it is read, rebuilt, replaced and cut short by a NUL byte
--- args
'BEGIN { printf "%d|", length }
 { s = length($0) " " length
   $2 = "xyz"; s = s " " length($0)
   sub(/a/, "AAAA"); s = s " " length
   $0 = "p"; s = s " " length($0)
   getline line; s = s " " length($0) " " length(line)
   print s, length($00), length($ 0), length(0)
   getline; print length($0), NR, length($0 "")
   $0 = $0; print length(), NF }
 END { print length($0), length }'
--- stdin py
"a bb ccc\nzzzz\nq\000rs t\nw\n"
--- stdout
0|8 8 9 12 1 1 4 1 1 1
1 3 1
1 1
1 1 5 5 1 1 0 1 1 1
1 4 1
1 1
1 1
=== substr clamps its start and length
--- args
'BEGIN {
    s = "hello"
    print substr(s, 2, 3) "|" substr(s, 0) "|" substr(s, 1.9) "|" substr(s, -1, 3) "|" substr(s, 0, 2)
    print substr(s, 6) "|" substr(s, 10) "|" substr(s, 2, -1) "|" substr(s, 2, 1.9) "|" substr("", 1, 2)
    print substr(s, 5) "|" substr(s, 2) "|" substr(12345, 2, 2) "|" substr(s, 1e10) "|" substr(s, -1e10, 1e10)
    print substr(s, 2.7, 2.2) "|" substr(s, 3, 100) "|" substr(s, "x") "|" substr(s, 0, 0)
    n = "nan" + 0
    print substr(s, 2, -0.5) "|" substr(s, 2, 0.5) "|" substr(s, 2, 4) "|" substr(s, 2, 4.5) "|" substr(s, 5.5, 1) "|" substr(s, 4.99, 9)
    print substr(s, n, 2) "|" substr(s, 2, n) "|" substr(s, -n, 2) "|" substr(s, 2, -n) "|" n
}'
--- stdout
ell|hello|hello|hel|he
|||e|
o|ello|23||hello
el|llo|hello|
||ello|ello|o|lo
he||he||nan
=== index finds the first occurrence counting from 1
args: 'BEGIN { print index("abc", "c"), index("abc", ""), index("", ""), index("abcabc", "ca"), index("abc", "abcd"), index("aab", "ab"), index(12345, 34), index("abc", "x") }'
--- stdout
3 1 0 3 0 2 3 0
=== index of a long near-miss needle in a long string takes time in proportion to the lengths
args: 'BEGIN { while (length(s) < 2000000) s = s "a"; u = substr(s, 1, 100000) "b"; print index(s "b", u), index(s, u) }'
--- stdout
1900001 0
=== int truncates toward zero
args: 'BEGIN { print int(-3.7), int(3.99), int("4.5abc"), int(-0.5), int(""), int(1e15 + 0.5), (int(-1e300) < -1e299) }'
--- stdout
-3 3 4 -0 0 1000000000000000 1
=== math functions
--- args
'BEGIN {
    print sqrt(16), exp(0), log(1), sin(0), cos(0), sqrt(2), exp(1), atan2(0, -1), atan2(1, 1) * 4
    print log(exp(2)), exp(-1000), int(sin(3.14159265358979) * 1000)
}'
--- stdout
4 1 0 0 1 1.41421 2.71828 3.14159 3.14159
2 0 0
=== domain and range errors warn and give 1
args: 'BEGIN { print sqrt(-1), exp(1000), log(-1), log(0); print "still running" }'
--- stdout
1 1 1 1
still running
--- stderr
awk: sqrt argument out of domain
 source line number 1
awk: exp result out of range
 source line number 1
awk: log argument out of domain
 source line number 1
awk: log result out of range
 source line number 1
=== a stale error from a number conversion is not reported
args: 'BEGIN { x = "1e999" + 0; y = "1e-999" + 0; print sqrt(4), exp(0), log(1) }'
--- stdout
2 1 0
=== atan2 with one argument warns and gives 1
args: 'BEGIN { print atan2(1); print "after" }'
--- stdout
1
after
--- stderr
awk: atan2 requires two arguments; returning 1.0
 source line number 1
=== surplus arguments warn and are evaluated
args: 'BEGIN { print sin(0, x++), x; print length("ab", x++, x++), x }'
--- stdout
0 1
2 3
--- stderr
awk: warning: function has too many arguments
 source line number 1
awk: warning: function has too many arguments
 source line number 1
=== toupper and tolower ignore surplus arguments
args: 'BEGIN { print toupper("a", x++), x + 0, tolower("AB", y++), y + 0 }'
--- stdout
A 0 ab 0
=== toupper and tolower change only letters
args: '{ print toupper($0); print tolower($0); print toupper(123), tolower("AbC-1_Z") }'
--- stdin py
b"ab\xe9C1-z\xc9 ~[]{}\n"
--- stdout py
b"AB\xe9C1-Z\xc9 ~[]{}\nab\xe9c1-z\xc9 ~[]{}\n123 abc-1_z\n"
=== rand sequences repeat after srand with the same seed
--- args
'BEGIN {
    first = rand(); srand(1); print (rand() == first)
    print srand(10)
    a = rand(); b = rand(); srand(10); c = rand(); d = rand()
    print (a == c && b == d), (a != b), (a >= 0 && a < 1 && b >= 0 && b < 1)
    print srand(2.9)
    x = rand(); srand(2); print (x == rand())
    lo = 1; hi = 0
    for (i = 0; i < 1000; i++) { r = rand(); if (r < lo) lo = r; if (r > hi) hi = r }
    print (lo >= 0 && lo < 0.01), (hi < 1 && hi > 0.99)
}'
--- stdout
1
10
1 1 1
2.9
1
1 1
=== srand without an argument or with the record seeds from the clock
args: '{ t = srand(); print (t > 1000000000), (srand($0) > 1000000000), (srand($0) == 5) }'
--- stdin
5
--- stdout
1 1 0
=== system returns the exit status after flushing standard output
--- args
'BEGIN {
    printf "before "
    r = system("echo hi")
    print "after", r
    print system("exit 3"), system("true"), system("exit 255")
    print system("kill -9 $$")
}'
--- stdout
before hi
after 0
3 0 255
0.0351562
=== system is refused in safe mode
args: -safe 'BEGIN { system("echo x") }'
status: 2
--- stderr
awk: system is unsafe at source line 1
 context is
	BEGIN { >>>  system <<< ("echo x") }
awk: parse error at source line 1
awk: illegal statement at source line 1
=== fflush results
--- args
'BEGIN {
    print "x" > "out"
    print fflush(), fflush(""), fflush("out"), fflush("/no/such"), fflush("/dev/stdout")
    close("out")
    print fflush("out")
}'
--- stdout
0 0 0 -1 0
-1
=== length of the record in comparisons and sums, against numbers, strings and the record's own type
--- args
'{ n += length($0); if (length($0) > max) max = length
   s = "abc"; t = 10
   print (length($0) < s), (length < t), (length * 2 >= t), (length($0) == "4"), ($0 == 10), ($0 < 9) }
 END { print n, max }'
--- stdin
10.0
1e1x
9
--- stdout
1 1 0 1 1 0
1 1 0 1 0 1
1 1 0 0 0 0
9 4
=== length of variables, arrays and numbers inside arithmetic and comparisons
--- args
'BEGIN { a[1]; a[2]; s = "hello"; n = 12345
   for (i = 0; i < 3; i++) x += length(s) + length(a) * 10
   print x, (length(a) < 3), (length(n) == 5), (length(s) > "10"), -length(s), length(s) length(n)
   s = "hi"; print length(s) * 2, (length(s) < length(n)) }'
--- stdout
75 1 1 1 -5 55
4 1
