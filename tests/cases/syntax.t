# Errors found while the program is read: the message, its source line (and file for -f),
# the context excerpt, at most three messages, exit status 2, and the program never runs.
# Each program prints "ran" if it were run, so an empty standard output shows it was not.

=== a parse error names the line and file and shows the context
# exact form of a report
status: 2
args: -f prog.awk
--- file prog.awk
BEGIN {
    x = 1
    y = 2 +* 3
    print "ran"
}
--- stderr
awk: parse error at source line 3 source file prog.awk
 context is
	    y = 2 >>>  +* <<<  3
awk: illegal statement at source line 4 source file prog.awk
awk: illegal statement at source line 4 source file prog.awk
--- file want
awk: parse error at source line 3 source file prog.awk
 context is
	    y = 2 >>>  +* <<<  3
--- check
awk -f prog.awk >out 2>err; test $? = 2 && test ! -s out && head -3 err | cmp - want
=== the file named is the -f file the error is in; lines count from 1 in each file
status: 2
args: -f a.awk -f b.awk
--- file a.awk
BEGIN { x = 1 }
--- file b.awk


BEGIN { y = * }
--- stderr
awk: parse error at source line 3 source file b.awk
 context is
	BEGIN { y = >>>  * <<<  }
awk: illegal statement at source line 4 source file b.awk
=== a program from the command line names no source file
status: 2
--- args
'BEGIN { print "ran" }
{ x = = 1 }'
--- stderr
awk: parse error at source line 2
 context is
	{ x = >>>  = <<<  1 }
awk: illegal statement at source line 2
--- check
awk 'BEGIN { x = = 1 }' 2>err; ! grep -q "source file" err
=== at most three messages are printed, and the rest is still read
status: 2
args: -f four.awk
--- file four.awk
BEGIN { a = index("x", /a/) }
BEGIN { b = index("x", /b/) }
BEGIN { c = index("x", /c/) }
BEGIN { d = index("x", /d/) }
BEGIN { print "ran" }
--- stderr
awk: index() doesn't permit regular expressions at source line 1 source file four.awk
 context is
	BEGIN { a = index("x", >>>  /a/) <<< 
awk: index() doesn't permit regular expressions at source line 2 source file four.awk
awk: index() doesn't permit regular expressions at source line 3 source file four.awk
--- file want
awk: index() doesn't permit regular expressions at source line 1 source file four.awk
 context is
	BEGIN { a = index("x", >>>  /a/) <<< 
awk: index() doesn't permit regular expressions at source line 2 source file four.awk
awk: index() doesn't permit regular expressions at source line 3 source file four.awk
--- check
awk -f four.awk >out 2>err; test $? = 2 && test ! -s out && cmp err want
=== extra closing brace
# lexer messages
status: 2
args: 'BEGIN { print "ran" } }'
--- stderr
awk: extra } at source line 1
 context is
	BEGIN { print "ran" } >>>  } <<< 
awk: parse error at source line 1
	extra }
awk: bailing out at source line 1
=== extra closing parenthesis
status: 2
args: 'BEGIN { x = (1)); print "ran" }'
--- stderr
awk: extra ) at source line 1
 context is
	BEGIN { x = >>>  (1)) <<< 
awk: parse error at source line 1
awk: illegal statement at source line 1
	extra )
=== extra closing bracket
status: 2
args: 'BEGIN { x = a[1]]; print "ran" }'
--- stderr
awk: extra ] at source line 1
 context is
	BEGIN { x = >>>  a[1]] <<< 
awk: parse error at source line 1
awk: illegal statement at source line 1
	extra ]
=== a string cut by a newline is reported with its first ten bytes and goes on
status: 2
--- args
'BEGIN { x = "abcdefghijklmn
op"; print "ran" }'
--- stderr
awk: non-terminated string abcdefghij... at source line 2
 context is
	BEGIN { x = "abcdefghijklmn >>> 
 <<< 
=== a string still open at the end of the program gives up
status: 2
args: 'BEGIN { print "abc'
--- stderr
awk: non-terminated string abc... at source line 1
 context is
	 >>>  <<< 
awk: giving up
 source line number 1
=== a regular expression cut by a newline
status: 2
--- args
'BEGIN { print "ran" }
$0 ~ /ab
/'
--- stderr
awk: newline in regular expression ab... at source line 3
 context is
	$0 ~ /ab >>> 
 <<< 
awk: empty regular expression
 source line number 3
=== a $ at the very end of the program
status: 2
args: '{ print "ran"; print $'
--- stderr
awk: unexpected end of input after $ at source line 1
 context is
	 >>>  <<< 
awk: parse error at source line 1
awk: illegal statement at source line 1
	missing }
=== a byte above 127 outside strings and comments is not taken for the end of the program
status: 2
args: -f prog.awk
--- file prog.awk py
"BEGIN { x = 1 \xc3\xa9; print \"ran\" }\n"
--- stderr py
b'awk: invalid byte \\303 in program text at source line 1 source file prog.awk\n context is\n\tBEGIN { x = 1 >>>  \xc3 <<< \n'
=== bytes above 127 inside strings, regular expressions and comments are ordinary
args: -f prog.awk
--- file prog.awk py
"BEGIN { s = \"\xe9t\xe9\"; print length(s), (s ~ /\xe9t/) }  # caf\xe9\n"
--- stdout
3 1
=== a NUL byte in the program text ends it
args: -f prog.awk
--- file prog.awk py
"BEGIN { print \"before\" }\x00 this is never read ("
--- stdout
before
=== return outside a function
status: 2
args: 'BEGIN { print "ran" } BEGIN { return }'
--- stderr
awk: return not in function at source line 1
 context is
	BEGIN { print "ran" } BEGIN { >>>  return <<<  }
awk: parse error at source line 1
awk: illegal statement at source line 1
=== a function defined inside another
status: 2
--- args
'function f() {
function g() { } }
BEGIN { print "ran" }'
--- stderr
awk: illegal nested function at source line 2 in function f
 context is
	 >>> function <<<  g() { } }
awk: parse error at source line 3 in function f
awk: illegal statement at source line 3 in function f
=== break and continue outside loops
# grammar and tree checks
status: 2
--- args
'BEGIN { print "ran" }
{ break }
{ if (1) continue }'
--- stderr
awk: break illegal outside of loops at source line 2
 context is
	{ break >>>  } <<< 
awk: continue illegal outside of loops at source line 3
=== break and continue inside loops, also inside functions, are fine
--- args
'function f(n) { while (1) { if (++n > 3) break; continue } return n }
BEGIN { do { break } while (1); for (;;) break; for (k in ENVIRON) break; print f(0) }'
--- stdout
4
=== next and nextfile inside a function
status: 2
--- args
'function f() { next }
function g() { nextfile }
BEGIN { print "ran" }'
--- stderr
awk: next is illegal inside a function at source line 1 in function f
 context is
	function f() { next >>>  } <<< 
awk: nextfile is illegal inside a function at source line 2 in function g
=== a duplicate parameter
status: 2
args: 'BEGIN { print "ran" } function f(a, b, a) { return }'
--- stderr
awk: duplicate argument a at source line 1 in function f
 context is
	BEGIN { print "ran" } function f(a, b, >>>  a <<< ) { return }
awk: parse error at source line 1 in function f
awk: bailing out at source line 1 in function f
=== a function defined twice
status: 2
--- args
'function f(x) { return }
function f(y) { return }
BEGIN { print "ran" }'
--- stderr
awk: you can't define function f more than once at source line 2
 context is
	function >>>  f <<< (y) { return }
awk: parse error at source line 3 in function f
awk: bailing out at source line 3 in function f
=== an array used as a function name is reported when it is named and when it is defined
status: 2
--- args
'BEGIN { f[1] = 1; print "ran" }
function f(x) { return }'
--- stderr
awk: f is an array, not a function at source line 2
 context is
	function >>>  f <<< (x) { return }
awk: `f' is an array name and a function name at source line 2
=== the rest of the line shown after an array used as a function name is still parsed
status: 2
--- args
'BEGIN { f[1] = 1 } function f(x) { [ x = = 1
}'
--- stderr
awk: f is an array, not a function at source line 1
 context is
	BEGIN { f[1] = 1 } function >>>  f <<< (x) { [ x = = 1
awk: parse error at source line 1 in function f
awk: illegal statement at source line 1 in function f
	missing ]
=== a function over an array is refused twice: when it is named and when it is defined
status: 2
--- args
'BEGIN { f[1] = 1; print "ran" }
function f
(x) { return }'
--- stderr
awk: f is an array, not a function at source line 2
 context is
	function >>>  f <<< 
awk: `f' is an array name and a function name at source line 3
=== a function used as an array
status: 2
--- args
'function f(x) { return }
BEGIN { f[1] = 1; print "ran" }'
--- stderr
awk: f is a function, not an array at source line 2
 context is
	BEGIN { >>>  f[1] <<< 
=== a function with a parameter of its own name
status: 2
--- args
'function f(f) { return }
BEGIN { print "ran" }'
--- stderr
awk: `f' is both function name and argument name at source line 1
 context is
	function f(f) { return >>>  } <<< 
=== index with a regular-expression literal
status: 2
args: 'BEGIN { print "ran"; print index("abc", /b/) }'
--- stderr
awk: index() doesn't permit regular expressions at source line 1
 context is
	BEGIN { print "ran"; print index("abc", >>>  /b/) <<< 
=== BEGIN with its brace on the next line
status: 2
--- args
'BEGIN
{ print "ran" }'
--- stderr
awk: parse error at source line 2
 context is
	BEGIN >>> 
 <<< 
awk: bailing out at source line 2
=== safe mode refuses system
# safe mode
status: 2
args: -safe 'BEGIN { print "ran"; system("ls") }'
--- stderr
awk: system is unsafe at source line 1
 context is
	BEGIN { print "ran"; >>>  system <<< ("ls") }
awk: parse error at source line 1
awk: illegal statement at source line 1
=== safe mode refuses output pipes
status: 2
args: -safe 'BEGIN { print "ran" | "cat" }'
--- stderr
awk: print | is unsafe at source line 1
 context is
	BEGIN { print "ran" | "cat" >>>  } <<< 
=== safe mode refuses appending to files
status: 2
args: -safe 'BEGIN { print "ran" >> "f" }'
--- stderr
awk: print >> is unsafe at source line 1
 context is
	BEGIN { print "ran" >> "f" >>>  } <<< 
--- check
test ! -e f
=== safe mode refuses writing files
status: 2
args: -safe 'BEGIN { printf "ran" > "f" }'
--- stderr
awk: print > is unsafe at source line 1
 context is
	BEGIN { printf "ran" > "f" >>>  } <<< 
--- check
test ! -e f
=== safe mode refuses command input
status: 2
args: -safe 'BEGIN { print "ran"; while (("echo x" | getline line) > 0) n++ }'
--- stderr
awk: cmd | getline is unsafe at source line 1
 context is
	BEGIN { print "ran"; while (("echo x" | getline >>>  line) <<< 
=== safe mode still reads files
args: -safe 'BEGIN { while ((getline line < "in") > 0) print line }'
--- file in
one
--- stdout
one
=== fifty range patterns are allowed
# limits
--- args
'/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
END { print NR }'
--- stdin
x
--- stdout
1
=== the fifty-first range pattern is refused
status: 2
--- args
'/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/ /a/,/b/
/a/,/b/
BEGIN { print "ran" }'
--- stderr
awk: limited to 50 pat,pat statements at source line 7
 context is
	/a/,/b/ >>> 
 <<< BEGIN { print "ran" }
=== nesting past the parser's stack limit is reported, not a crash
args: 'BEGIN { }'
--- check
python3 -c 'print("BEGIN { print 1; x = " + "(" * 12000 + "1" + ")" * 12000 + " }")' >deep.awk
awk -f deep.awk >out 2>err; test $? = 2 && test ! -s out &&
grep -q "parser stack overflow at source line 1 source file deep.awk" err
=== nesting well within the limit is fine
args: 'BEGIN { }'
--- check
python3 -c 'print("BEGIN { x = " + "(" * 4000 + "1" + ")" * 4000 + "; print x }")' >nest.awk
test "$(awk -f nest.awk)" = 1
=== pushing back more than 100 bytes at once is fatal
status: 2
args: 'BEGIN { x = 1e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+ }'
--- stderr
awk: pushed back too much:  +e+e+e+e+e+e+e+e+e+...
 source line number 1
 context is
	BEGIN { x = >>>  1e+e+e+e+e+e+e+e+e+e+e <<< +e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+e+ }
