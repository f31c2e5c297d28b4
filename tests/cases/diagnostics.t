# Diagnostics: message text, the context lines that follow it, and exit status.
# Exact standard error is compared in the checks, which run the program as "awk".
=== a run-time error in BEGIN names the source line and no record
status: 2
--- args
'BEGIN {
    a[1] = 1
    print a
}'
--- stderr
awk: can't read value of a; it's an array name.
 source line number 3
--- file want
awk: can't read value of a; it's an array name.
 source line number 3
--- check
awk 'BEGIN {
    a[1] = 1
    print a
}' 2>err; test $? = 2 && cmp want err
=== a run-time error while reading a file names the record within the file
args: 'FNR == 2 && FILENAME == "second" { a[1]; print a }' first second
status: 2
--- file first
1
2
3
--- file second
x
y
--- stderr
awk: can't read value of a; it's an array name.
 input record number 2, file second
 source line number 1
=== standard input without operands shows an empty file name
args: 'NR == 2 { a[1]; print a }'
status: 2
--- stdin
x
y
--- file want
awk: can't read value of a; it's an array name.
 input record number 2, file 
 source line number 1
--- stderr
awk: can't read value of a; it's an array name.
 input record number 2, file 
 source line number 1
--- check
printf 'x\ny\n' | awk 'NR == 2 { a[1]; print a }' 2>err; cmp want err
=== standard input named - shows no file name
args: 'NR == 1 { a[1]; print a }' -
status: 2
--- stdin
x
--- file want
awk: can't read value of a; it's an array name.
 input record number 1
 source line number 1
--- stderr
awk: can't read value of a; it's an array name.
 input record number 1
 source line number 1
--- check
echo x | awk 'NR == 1 { a[1]; print a }' - 2>err; cmp want err
=== output written before a fatal error comes out first
args: 'BEGIN { print "before"; printf "partial"; a[1]; print a; print "after" }'
status: 2
--- stdout noeol
before
partial
--- stderr
awk: can't read value of a; it's an array name.
 source line number 1
=== a syntax error shows the line, the excerpt and the missing braces
status: 2
--- args
'BEGIN {
  x = = 1
'
--- file want
awk: parse error at source line 2
 context is
	  x = >>>  = <<<  1
--- stderr
awk: parse error at source line 2
 context is
	  x = >>>  = <<<  1
awk: illegal statement at source line 3
	missing }
--- check
awk 'BEGIN {
  x = = 1
' 2>err; test $? = 2 && head -3 err | cmp - want
=== only the first three syntax errors are printed
status: 2
--- args
'BEGIN { a = = 1 }
BEGIN { b = = 2 }
BEGIN { c = = 3 }
BEGIN { d = = 4 }
BEGIN { e = = 5 }
BEGIN { f = = 6 }
BEGIN { g = = 7 }
BEGIN { h = = 8 }'
--- stderr
awk: parse error at source line 1
 context is
	BEGIN { a = >>>  = <<<  1 }
awk: illegal statement at source line 2
awk: illegal statement at source line 2
--- check
awk 'BEGIN { a = = 1 }
BEGIN { b = = 2 }
BEGIN { c = = 3 }
BEGIN { d = = 4 }
BEGIN { e = = 5 }
BEGIN { f = = 6 }
BEGIN { g = = 7 }
BEGIN { h = = 8 }' 2>err
test $(grep -c "at source line" err) = 3 && test $(grep -c "context is" err) = 1
=== two missing braces and an extra parenthesis
status: 2
--- args
'BEGIN { if (1) { x = (1))'
--- stderr
awk: extra ) at source line 1
 context is
	BEGIN { if (1) { x = >>>  (1)) <<< 
awk: parse error at source line 1
awk: illegal statement at source line 1
	2 missing }'s
	extra )
=== an error in a -f program names the source file
args: -f prog.awk
status: 2
--- file prog.awk
BEGIN { x = 1 }
BEGIN { y = = 2 }
--- stderr
awk: parse error at source line 2 source file prog.awk
 context is
	BEGIN { y = >>>  = <<<  2 }
awk: illegal statement at source line 3 source file prog.awk
=== a math domain error warns and yields 1
args: 'BEGIN { print log(-1) }'
--- stdout
1
--- stderr
awk: log argument out of domain
 source line number 1
