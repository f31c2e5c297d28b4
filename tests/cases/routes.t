# Run-time errors in programs of several lines, one for each kind of node that takes a
# special route: the message names the line of the node being evaluated when it fails,
# as it does when every node takes its generic route (the same file runs both ways).

=== arithmetic on variables: division by zero names the divisor's line
status: 2
--- args
'BEGIN {
    x = 1
    y = x / \
        0
}'
--- stderr
awk: division by zero
 source line number 4
=== arithmetic on computed operands: a remainder by zero names the line of its divisor
status: 2
--- args
'BEGIN { x = 1
    y = (x + 1) % \
        (x - 1) }'
--- stderr
awk: division by zero in mod
 source line number 3
=== a call and its parameters: an error in the body names the body's line
status: 2
--- args
'function f(n) {
    return n + \
        n / (n - 1)
}
BEGIN { print f(1) }'
--- stderr
awk: division by zero
 source line number 3
=== a recursive call in a conditional return names the line of the failing division
status: 2
--- args
'function h(n) { return n < 1 ? 0 : \
        h(n - 1) + 1 / (n - 3) }
BEGIN { print h(5) }'
--- stderr
awk: division by zero
 source line number 2
=== a comparison of two variables, one an array, names the array's line
status: 2
--- args
'BEGIN { a[1]; x = 1
    if (x < \
        a) print "no" }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== && names the line of the operand that fails
status: 2
--- args
'BEGIN { a[1]; x = 1
    if (x &&
        a < 1) print "no" }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== a counting loop's condition names the line of its bound
status: 2
--- args
'BEGIN {
    a["k"] = 1
    for (i = 0;
         i < a;
         i++)
        s += i
}'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 4
=== a while loop's condition names the line of its bound
status: 2
--- args
'BEGIN { a[1]; i = 0
    while (i < \
           a) i++ }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== x op= number: division by zero in /= names the assignment's line
status: 2
--- args
'BEGIN { x = 1
    x /= \
        0 }'
--- stderr
awk: division by zero in /=
 source line number 2
=== x op= variable: an array on the right names the target's line, read first
status: 2
--- args
'BEGIN { a[1]; x = 0
    for (i = 0; i < 2; i++) x += \
        a }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 2
=== v += l op r names the line of the divisor that fails
status: 2
--- args
'BEGIN { s = 0; z = 0
    for (i = 1; i <= 2; i++)
        s += i % \
            z }'
--- stderr
awk: division by zero in mod
 source line number 4
=== an element op= variable: a remainder by zero names the assignment's line
status: 2
--- args
'BEGIN { a["k"] = 1; z = 0
    a["k"] %= \
        z }'
--- stderr
awk: division by zero in %=
 source line number 2
=== an append names the line of the operand appended
status: 2
--- args
'BEGIN {
    s = "x"
    s = s \
        a
    a[1] = 1
}'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 4
=== x = y z names the line of the operand that fails
status: 2
--- args
'BEGIN { a[1]; x = "s"
    u = x \
        a }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== a concatenation printed names the line of the operand that fails
status: 2
--- args
'BEGIN { a[1]; x = "s"
    print x \
        a }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== print of several values names the line of the one that fails
status: 2
--- args
'BEGIN { a[1]; x = 1
    print x,
        a }'
--- stdout noeol
1 
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== an increment of an array names its line
status: 2
--- args
'BEGIN { a[1]; i = 1
    i++
    ++a }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== a computed subscript names the line of its division
status: 2
--- args
'BEGIN { x = 1
    b[x / \
      0] = 1 }'
--- stderr
awk: division by zero
 source line number 3
=== a subscript that is an array names its line
status: 2
--- args
'BEGIN { a[1]
    b[a] = 1 }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 2
=== a match of $0 against an array names the array's line
status: 2
--- args
'BEGIN { a[1]; $0 = "x"
    if ($0 ~ \
        a) print }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== split of an array names the line of the split
status: 2
--- args
'BEGIN { a[1]
    n = split(a,
              b) }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 2
=== x = substr(x, m) names the line of the position
status: 2
--- args
'BEGIN { a[1]; s = "abc"
    s = substr(s, \
               a) }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== return of an array parameter names the return's line
status: 2
--- args
'function g(v) {
    return \
        v
}
BEGIN { a[1]; g(a) }'
--- stderr
awk: bad type variable 16
 source line number 3
=== a conditional's number names the line of the branch taken
status: 2
--- args
'BEGIN { a[1]; c = 1
    x = (c ? \
         a : 1) + 1 }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
=== length in arithmetic names the line of the other operand
status: 2
--- args
'BEGIN { a[1]; x = 1
    y = length(x) + \
        a }'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
