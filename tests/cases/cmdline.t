# The command line: options, the program source, operands and the exit status.
=== no arguments at all prints the usage line and exits 1
args:
status: 1
--- stderr
Usage: awk [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]
=== -V prints the version and exits at once
args: -V 'BEGIN { print "not run" }'
--- stdout
awk version 20020101
=== -V with text attached does the same
args: -Vanything
--- stdout
awk version 20020101
=== -d alone prints the version and exits quietly
args: -d
--- stdout
awk version 20020101
=== -safe alone has no program
args: -safe
status: 2
--- stderr
awk: no program given

=== options without a program
args: -v x=1 -F:
status: 2
--- stderr
awk: no program given

=== -f as the last argument
args: -f
status: 2
--- stderr
awk: no program filename

=== a -f file that cannot be opened
args: -f nosuch.awk
status: 2
--- stderr
awk: can't open file nosuch.awk
 source line number 1 source file nosuch.awk
 context is
	 >>>  <<< 
=== messages begin with the command name as invoked
args: -f nosuch.awk
status: 2
--- stderr
awk: can't open file nosuch.awk
 source line number 1 source file nosuch.awk
 context is
	 >>>  <<< 
--- check
awk -f nosuch.awk 2>err; test $? = 2 && grep -q "^awk: can't open file nosuch.awk$" err
=== -m is obsolete and ignored, the program still runs
args: -mr 'BEGIN { print "ran" }'
--- stdout
ran
--- stderr
awk: obsolete option -mr ignored

=== an unknown option is ignored with a warning
args: -x -q 'BEGIN { print "ran" }'
--- stdout
ran
--- stderr
awk: unknown option -x ignored

awk: unknown option -q ignored

=== start-up warnings carry no source context
args: -z 'BEGIN { }'
--- stderr
awk: unknown option -z ignored

--- check
awk -z 'BEGIN { }' 2>err; printf 'awk: unknown option -z ignored\n\n' | cmp - err
=== any other -s option is ignored silently
args: -sfoo 'BEGIN { print "ran" }'
--- stdout
ran
=== --version prints the version and exits at once
args: --version 'BEGIN { print "not run" }'
--- stdout
awk version 20020101
=== --help prints the usage and the options on standard output
args: 'BEGIN { }'
--- check
awk --help >out 2>err; test $? = 0 && test ! -s err && grep -q '^Usage: awk ' out && grep -q -- '--csv' out && grep -q -- '--posix' out
=== other long words stay unknown options, ignored with a warning
args: --csvx --POSIX --utf8=1 'BEGIN { print "ran" }'
--- stdout
ran
--- stderr
awk: unknown option --csvx ignored

awk: unknown option --POSIX ignored

awk: unknown option --utf8=1 ignored

=== the mode options are taken as options, before the program
args: --csv --utf8 --posix -- 'BEGIN { print "ran" }'
--- stdout
ran
=== -- ends the options so a program may begin with a minus
args: -- '-1 { print "got " $0 }'
--- stdin
line
--- stdout
got line
=== a lone minus is the program text, not an option
args: - data
status: 2
--- file data
x
--- stderr
awk: parse error at source line 1
 context is
	 >>>  <<< 
awk: bailing out at source line 1
=== several -f files form one program in command-line order
# ---- program files
args: -f a.awk -f b.awk
--- file a.awk
BEGIN { x = "from a" }
--- file b.awk
BEGIN { print x; print "then b" }
--- stdout
from a
then b
=== line numbers restart in each -f file
args: -f p1.awk -f p2.awk
status: 2
--- file p1.awk
BEGIN { x = 1 }
BEGIN { y = 2 }
--- file p2.awk
BEGIN { z = 3 }
BEGIN { z = = 3 }
--- stderr
awk: parse error at source line 2 source file p2.awk
 context is
	BEGIN { z = >>>  = <<<  3 }
awk: illegal statement at source line 3 source file p2.awk
=== -f - reads the program from standard input
args: -f -
--- stdin
BEGIN { print "program from stdin" }
--- stdout
program from stdin
=== text attached to -f is ignored and the next argument is the file
args: -fignored prog.awk
--- file prog.awk
BEGIN { print "prog" }
--- stdout
prog
=== operands after -f programs are input files
args: -f prog.awk in1 in2
--- file prog.awk
{ print FILENAME ": " $0 }
--- file in1
one
--- file in2
two
--- stdout
in1: one
in2: two
=== more than twenty -f files
--- args
-f p1.awk -f p2.awk -f p3.awk -f p4.awk -f p5.awk -f p6.awk -f p7.awk -f p8.awk -f p9.awk -f p10.awk -f p11.awk -f p12.awk -f p13.awk -f p14.awk -f p15.awk -f p16.awk -f p17.awk -f p18.awk -f p19.awk -f p20.awk -f p21.awk -f p22.awk -f p23.awk -f p24.awk -f end.awk
--- file p1.awk
BEGIN { n++ }
--- file p2.awk
BEGIN { n++ }
--- file p3.awk
BEGIN { n++ }
--- file p4.awk
BEGIN { n++ }
--- file p5.awk
BEGIN { n++ }
--- file p6.awk
BEGIN { n++ }
--- file p7.awk
BEGIN { n++ }
--- file p8.awk
BEGIN { n++ }
--- file p9.awk
BEGIN { n++ }
--- file p10.awk
BEGIN { n++ }
--- file p11.awk
BEGIN { n++ }
--- file p12.awk
BEGIN { n++ }
--- file p13.awk
BEGIN { n++ }
--- file p14.awk
BEGIN { n++ }
--- file p15.awk
BEGIN { n++ }
--- file p16.awk
BEGIN { n++ }
--- file p17.awk
BEGIN { n++ }
--- file p18.awk
BEGIN { n++ }
--- file p19.awk
BEGIN { n++ }
--- file p20.awk
BEGIN { n++ }
--- file p21.awk
BEGIN { n++ }
--- file p22.awk
BEGIN { n++ }
--- file p23.awk
BEGIN { n++ }
--- file p24.awk
BEGIN { n++ }
--- file end.awk
BEGIN { print n }
--- stdout
24
=== -Ft, -F t and -F '\t' all mean a tab
# ---- -F
args: -Ft '{ print $2 }'
--- stdin
a b	c d
--- stdout
c d
=== -F t detached
args: -F t '{ print $2 }'
--- stdin
a b	c d
--- stdout
c d
=== -F with an escape sequence
args: -F '\t' '{ print $2 }'
--- stdin
a b	c d
--- stdout
c d
=== an empty -F warns and keeps the default separator
args: -F '' '{ print $2 }'
--- stdin
a b	c d
--- stdout
b
--- stderr
awk: field separator FS is empty

=== an empty -F after a real one keeps the first without a warning
args: -F : -F '' '{ print $2 }'
--- stdin
a:b c
--- stdout
b c
=== -F is applied after -v FS=
args: -v FS=: -F , 'BEGIN { print FS } { print $2 }'
--- stdin
a:b,c
--- stdout
,
c
=== -v assignments survive the creation of the built-in variables
# ---- -v
args: -v FS=: -v OFS=- '{ $1 = $1; print }'
--- stdin
a:b:c
--- stdout
a-b-c
=== -v gives a numeric string, with escapes interpreted
args: -v n=010 -v 's=a\tb' -v x=abc 'BEGIN { print (n == 10), n, (x == 0); print s }'
--- stdout
1 010 0
a	b
=== -v with the assignment attached does nothing
args: -vx=1 'BEGIN { print "[" x "]" }'
--- stdout
[]
=== -v followed by something that is not an assignment drops it
args: -v notanassignment 'BEGIN { print "ran" }'
--- stdout
ran
=== -v to ARGV leaves ARGV an array
args: -v ARGV=1 'BEGIN { print ARGC, ARGV[1] }' operand
--- stdout
2 operand
