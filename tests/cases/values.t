# Values: number/string conversion, numeric strings and the built-in variables at start-up.
=== integral numbers print whole, others with CONVFMT
--- args
'BEGIN {
    x = 0.1; print x ""
    x = 1e6; print x ""
    print 2^53 ""
    print 0.1 + 0.2
    print 100000 * 100000
    print -3 ""
    print 1e30
}'
--- stdout
0.1
1000000
9007199254740992
0.3
10000000000
-3
1.00000000000000001988462483866e+30
=== CONVFMT governs only non-integral values, and print uses it too
args: 'BEGIN { CONVFMT = "%.2f"; a = 3.14159; print a ""; print 17 ""; print a; OFMT = "%.1f"; print a }'
--- stdout
3.14
17
3.14
3.14
=== a CONVFMT longer than any fixed buffer converts in full
args: 'BEGIN { CONVFMT = "%.120f"; s = 0.5 ""; print length(s), substr(s, 1, 6) }'
--- stdout
122 0.5000
=== a CONVFMT that would read missing arguments falls back to the default
args: 'BEGIN { CONVFMT = "%s %s"; print 2.5 ""; CONVFMT = "%d"; print 3.5 "" }'
--- stdout
2.5
3
=== a number assigned to CONVFMT itself still converts
args: 'BEGIN { CONVFMT = 0.5; print CONVFMT; print 0.25 "" }'
--- stdout
0.5
0.5
=== string variables given a number keep a usable string
args: 'BEGIN { OFS = 1 + 1; ORS = 0.5 + 0.5; SUBSEP = 9; a[1, 2]; for (k in a) printf "%s", k; print "x", "y" }'
--- stdout noeol
192x2y1
=== a variable given a number between reads of its string gets that number's text, whatever it held before
--- args
'BEGIN {
    s = sprintf("%300s", "x"); t = "short"; CONVFMT = "%.3f"
    m = split("7 -12 123456789012 0.5 1e20 -0", v, " ")
    for (r = 1; r <= 2; r++)
        for (i = 1; i <= m; i++) {
            s = v[i] + 0; t = v[i] * 2; w = s "" t
            print s, length(s), t, length(t), index(w, "2"), length(w)
        }
    u = "abc"; u = 3; x = u; u = "defghij"; print x, u, length(u), length(x)
}'
--- stdout
7 1 14 2 0 3
-12 3 -24 3 3 6
123456789012 12 246913578024 12 2 24
0.500 5 1 1 0 6
100000000000000000000 21 200000000000000000000 21 22 42
0 1 -0 2 0 3
7 1 14 2 0 3
-12 3 -24 3 3 6
123456789012 12 246913578024 12 2 24
0.500 5 1 1 0 6
100000000000000000000 21 200000000000000000000 21 22 42
0 1 -0 2 0 3
3 defghij 7 1
=== fields that look numeric compare as numbers, others as strings
args: -F, '{ print ($1 == 12), ($2 == 12), ($2 + 0), ($3 < 9) }'
--- stdin
 12 ,12abc,10
--- stdout
1 0 12 0
=== string constants never become numeric
args: 'BEGIN { x = "10"; print (x < 9), ("10" < 9); y = "10" + 0; z = "10" * 2; print ("10" < 9), y, z }'
--- stdout
1 1
1 10 20
=== assigning beyond NF pads with empty fields
args: '{ $5 = "x"; print NF; print }'
--- stdin
a b c
--- stdout
5
a b c  x
=== reading an array as a scalar is fatal
args: 'BEGIN { x[1] = 1; print x }'
status: 2
--- stderr
awk: can't read value of x; it's an array name.
 source line number 1
=== start-up values of the built-in variables
# ---- built-in variables at start-up
args: 'BEGIN { printf "[%s][%s][%s][%s][%s][%s][%s]\n", FS, OFS, (RS == "\n"), (ORS == "\n"), CONVFMT, OFMT, FILENAME; print NF, NR, FNR, RSTART, RLENGTH, length(SUBSEP), (SUBSEP == "\034") }'
--- stdout
[ ][ ][1][1][%.6g][%.6g][]
0 0 0 0 0 1 1
=== ARGV holds the command name and operands, numeric where they look numeric
args: 'BEGIN { print ARGC; print (ARGV[0] ~ /awk$/); print ARGV[1], (ARGV[1] == 10); print ARGV[2], (ARGV[2] == 0) }' 1e1 abc
--- stdout
3
1
1e1 1
abc 0
=== ENVIRON holds the environment, numeric where it looks numeric
args: 'BEGIN { print ENVIRON["AWKTEST_S"]; print (ENVIRON["AWKTEST_N"] == 5) }'
env: AWKTEST_S=hello world
env: AWKTEST_N=5.0
--- stdout
hello world
1
=== in safe mode there is no ENVIRON
args: -safe 'BEGIN { n = 0; for (k in ENVIRON) n++; print n, ENVIRON["AWKTEST_S"] "|" }'
env: AWKTEST_S=hello
--- stdout
0 |
=== SYMTAB lists every variable, the built-ins included
args: 'BEGIN { myvar = 1; for (k in SYMTAB) if (k == "myvar" || k == "FS" || k == "NR" || k == "ENVIRON") n++; print n }'
--- stdout
4
