# printf and sprintf: conversion classes, flags, widths, precisions, * arguments, %c,
# odd conversions, argument errors, NUL bytes, long conversions and out-of-range numbers.
=== integer conversions truncate toward zero
args: 'BEGIN { printf "%d %i %d %i %d\n", 3.9, -3.9, "12abc", "-0.5", "x" }'
--- stdout
3 -3 12 0 0
=== flags widths and precisions of every class
--- args
'BEGIN {
    printf "%5.2f|%-5s|%05d\n", 3.14159, "ab", 42
    printf "%+d|% d|%+.3e|%E\n", 5, 5, 12345.678, 0.5
    printf "%x|%X|%o|%#x|%#o|%u\n", 255, 255, 8, 255, 8, 42
    printf "%-8.3s|%.1s|%8s|%s\n", "abcdef", "xyz", "r", 1/4
    printf "%g|%G|%g|%.3g\n", 100000, 1e-10, 1234567, 3.14159
    printf "%.0f|%.10f|%#.0f\n", 2.5, 1/3, 3
    printf "%5.3d|%-6.2x|%-+5d|\n", 7, 10, 3
}'
--- stdout
 3.14|ab   |00042
+5| 5|+1.235e+04|5.000000E-01
ff|FF|10|0xff|010|42
abc     |x|       r|0.25
100000|1E-10|1.23457e+06|3.14
2|0.3333333333|3.
  007|0a    |+3   |
=== length modifiers never change the argument type
args: 'BEGIN { printf "%ld|%lx|%hd|%Lf|%lld|%hhx|%lc|%ls|%le\n", 123, 255, 7, 1.5, -9, 4095, 65, "str", 10 }'
--- stdout
123|ff|7|1.500000|-9|fff|A|str|1.000000e+01
=== star widths and precisions come from the arguments in order
--- args
'BEGIN {
    printf "%*d|%-*d|%*d|\n", 4, 7, 3, 8, -4, 7
    printf "%.*f|%*.*s|%.*f|\n", 2, 3.14159, 6, 2, "abcdef", -1, 2.5
    i = 3; printf "%*d %d\n", i++, i++, i++
    printf "%*s|\n", "3x", "a"
}'
--- stdout
   7|8  |7   |
3.14|    ab|2.500000|
  4 5
  a|
=== percent signs
args: 'BEGIN { printf "100%%\n"; printf "%d%%|%%d\n", 5; x = sprintf("%%%s%%", "a"); print x }'
--- stdout
100%
5%|%d
%a%
=== character conversion from numbers, numeric fields and strings
--- args
'{ printf "%c%c%c|%c|%c%c|%3c|%-3c|[%c][%3c][%-3c]\n", 65, "65", "hello", $1, $2, 256 + 66, 67, "x", "", "", "" }'
--- stdin
68 6x
--- stdout
A6h|D|6B|  C|x  |[][  ][]
=== a NUL from %c of 0 is written by printf and ends a sprintf value
--- args
'BEGIN { printf "a%cb%c|%3c\n", 0, 0, 0; x = sprintf("a%cb", 0); print length(x), x; print length(sprintf("%c", 0)) }'
--- stdout py
b"a\x00b\x00|\x00\n1 a\n0\n"
=== odd conversions are copied with the argument and a warning, never formatted
--- args
'BEGIN { printf "%z|", "abc"; printf "%F|", 1.5; printf "%5-d|", 7; printf "%2$d|%n|", 1, 2; printf "ab%5", "x"; print "" }'
--- stdout
%zabc|%F1.5|%5-d7|%2$d1|%n2|ab%5x
--- stderr
awk: weird printf conversion %z
 source line number 1
awk: weird printf conversion %F
 source line number 1
awk: weird printf conversion %5-d
 source line number 1
awk: weird printf conversion %2$d
 source line number 1
awk: weird printf conversion %n
 source line number 1
awk: weird printf conversion %5
 source line number 1
=== missing argument for a conversion is fatal
args: 'BEGIN { printf "%d %d", 1; print "not reached" }'
status: 2
--- stderr
awk: not enough args in printf(%d %d)
 source line number 1
=== missing argument for a star width is fatal
args: 'BEGIN { x = sprintf("%*d", 5) }'
status: 2
--- stderr
awk: not enough args in printf(%*d)
 source line number 1
=== odd conversion without an argument warns then is fatal
args: 'BEGIN { printf "%z" }'
status: 2
--- stderr
awk: weird printf conversion %z
 source line number 1
awk: not enough args in printf(%z)
 source line number 1
=== surplus arguments are evaluated and ignored
args: 'BEGIN { printf "%d\n", 1, x = 5, y++; print x, y; s = sprintf("none", z = 7); print s, z }'
--- stdout
1
5 1
none 7
=== format first, then arguments left to right
--- args
'function f(s) { order = order s; return s }
BEGIN { printf f("%s%s|"), f("a"), f("b"); print order }'
--- stdout
ab|%s%s|ab
=== an argument that assigns to the format variable does not disturb the format
args: 'BEGIN { fmt = "<%s>\n"; printf fmt, fmt = "changed"; x = sprintf(fmt "%s", "a", fmt = "b"); print x }'
--- stdout
<changed>
changeda
=== printf and sprintf nested in the arguments of a printf
--- args
'function f() { printf "inner %d\n", 1; return sprintf("<%s>", sprintf("%3d", 7)) }
BEGIN { printf "%s %s|%s\n", f(), f(), sprintf("%-3s", "a") }'
--- stdout
inner 1
inner 1
<  7> <  7>|a  
=== exit inside a printf argument leaves printf usable in END
args: 'function f() { exit 3 } BEGIN { printf "%s", f() } END { printf "end %d %s\n", 5, sprintf("%s", "ok") }'
status: 3
--- stdout
end 5 ok
=== strings of numbers follow CONVFMT
args: 'BEGIN { CONVFMT = "%.2f"; printf "%s|%s|%d\n", 3.14159, 42, "3.9" }'
--- stdout
3.14|42|3
=== sprintf returns a string even when it looks like a number
args: 'BEGIN { x = sprintf("%d", 1); if (x == 1) print "eq"; y = sprintf("%d", 10); if (y < 9) print "compared as strings" }'
--- stdout
eq
compared as strings
=== conversions longer than any estimate are stored whole
--- args
'BEGIN {
    print length(sprintf("%.300f", 1)), length(sprintf("%1000d", 5)), length(sprintf("%f", 1e300))
    print substr(sprintf("%-1000d|", 5), 995)
    s = "0123456789"; while (length(s) < 100000) s = s s
    s = substr(s, 1, 100000)
    printf "%s", s > "out"
    print length(sprintf("%s%s", s, s)), length(sprintf("%100005s", s))
}'
--- stdout
302 1000 308
      |
200000 100005
--- check
test "$(wc -c < out)" -eq 100000
=== integers out of range infinities and NaN have definite output
--- args
'BEGIN {
    inf = 1e308 * 10; nan = inf - inf
    printf "%d|%d|%i\n", 1e30, -1e30, 2^63
    printf "%d|%d|%d|%5d|%-5d|%+d|%x|%u\n", inf, -inf, nan, inf, -inf, inf, inf, nan
    printf "%x|%u|%lu|%lx|%o\n", -1, -1, -1, 2^64 - 2^12, 2^32 + 8
    printf "%x|%X|%lu\n", 4294967296 + 255, 2^31, 2^63
}'
--- stdout
9223372036854775807|-9223372036854775808|9223372036854775807
inf|-inf|nan|  inf|-inf |+inf|inf|nan
ffffffff|4294967295|18446744073709551615|fffffffffffff000|10
ff|80000000|9223372036854775808
=== character conversion of out-of-range numbers
args: 'BEGIN { inf = 1e308 * 10; printf "%c%c%c|", -1, 1e30, inf - inf; print "" }'
--- stdout py
b"\xff\xff\x00|\n"
=== printf to files and pipes with the destination evaluated after the arguments
--- args
'BEGIN {
    printf "%s-%d\n", "a", 1 > "out"
    printf "x\n" >> "out"
    close("out")
    while ((getline l < "out") > 0) print "got " l
    printf "%s\n", (n = "named") > n
    printf "b\na\n" | "sort"
    close("sort")
    print "done"
}'
--- stdout
got a-1
got x
a
b
done
--- check
test "$(cat named)" = named
=== write error on a redirected stream is fatal
args: 'BEGIN { printf "x" > "/dev/full"; print "not reached" }'
status: 2
--- stderr
awk: write error on /dev/full
 source line number 1
=== formats used again and again: more of them than are kept, nested, odd, long and with stars
# every call must give what the first one gave, whichever formats ran in between
--- args
'function inner(n) { return sprintf("[%02d%s]", n, n > 1 ? inner(n - 1) : "") }
BEGIN {
    f[1] = "%s-%d\n"; f[2] = "%5.1f|%-3s|\n"; f[3] = "%x %o %%\n"; f[4] = "%-4s|%c\n"
    f[5] = "%d %s %i %%%s\n"; f[6] = "%.3e\n"
    long = "<"; while (length(long) < 300) long = long "ab"; long = long "%d>"
    for (r = 1; r <= 3; r++) {
        for (i = 1; i <= 6; i++)
            printf f[i], inner(i), 10 * i + r, "z", sprintf(f[7 - i], r, r, r, r)
        printf "w%5zq\n", r
        printf "%*d|%-*s|\n", r, r, 2 * r, inner(1)
        printf "%" r "d<\n", r
        x = sprintf(long, r); print length(x), substr(x, length(x) - 3)
    }
}'
--- stdout
[01]-11
  0.0|21 |
0 37 %
[04[03[02[01]]]]|)
0 51 0 %  1.0|1  |

0.000e+00
w%5z1q
1|[01]|
1<
303 ab1>
[01]-12
  0.0|22 |
0 40 %
[04[03[02[01]]]]|*
0 52 0 %  2.0|2  |

0.000e+00
w%5z2q
 2|[01]|
 2<
303 ab2>
[01]-13
  0.0|23 |
0 41 %
[04[03[02[01]]]]|+
0 53 0 %  3.0|3  |

0.000e+00
w%5z3q
  3|[01]  |
  3<
303 ab3>
--- stderr
awk: weird printf conversion %5z
 source line number 9
awk: weird printf conversion %5z
 source line number 9
awk: weird printf conversion %5z
 source line number 9
--- check
awk 'BEGIN { for (i = 1; i <= 3; i++) printf "w%5zq\n", i }' >out 2>err
test "$(grep -c 'weird printf conversion %5z' err)" = 3 && test "$(cat out)" = "$(printf 'w%%5z1q\nw%%5z2q\nw%%5z3q')"
=== padding and text of every length from 0 to 40, on either side, for strings and numbers
--- args
'function blanks(k,  b) { b = ""; while (k-- > 0) b = b " "; return b }
BEGIN {
    a = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ"
    for (n = 0; n <= 40; n++) {
        t = substr(a, 1, n); num = substr("1234567890123456789", 1, n < 1 ? 1 : n > 18 ? 18 : n) + 0
        for (w = 0; w <= 40; w++) {
            p = blanks(w - n)
            if (sprintf("%" w "s", t) != p t || sprintf("%-" w "s", t) != t p) bad++
            if (sprintf("%" w "." n "s", a) != p t) bad++
            d = num ""; q = blanks(w - length(d))
            if (sprintf("%" w "d", num) != q d || sprintf("%-" w "d", -num) != "-" d blanks(w - length(d) - 1)) bad++
            checked++
        }
    }
    printf "%d checked, %d wrong\n", checked, bad
}'
--- stdout
1681 checked, 0 wrong
