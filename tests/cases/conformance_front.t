# Values crossing units: built-in variables keep their kind, whatever the program declares.
=== a built-in variable cannot be used as an array
# The interpreter reads these variables' strings and numbers directly, so the program is
# refused before it runs rather than formatting or splitting with a table's bytes.
status: 2
--- args
'BEGIN { CONVFMT[1] = 1
split("a b", OFS)
NF[2] = 1 }
{ print "ran" }'
--- stdin
x
--- stderr
awk: CONVFMT is a built-in variable, not an array at source line 1
 context is
	BEGIN { >>>  CONVFMT[1] <<< 
awk: OFS is a built-in variable, not an array at source line 2
awk: NF is a built-in variable, not an array at source line 3
=== delete and in on a built-in variable are refused the same way
status: 2
--- args
'BEGIN { delete SUBSEP
if (1 in FS) print "in" }'
--- stderr
awk: SUBSEP is a built-in variable, not an array at source line 2
 context is
	BEGIN { delete SUBSEP >>> 
 <<< 
awk: FS is a built-in variable, not an array at source line 2
=== a built-in variable cannot be defined as a function
status: 2
args: 'function CONVFMT(x) { return x } BEGIN { print 0.5 "" }'
--- stderr
awk: CONVFMT is a built-in variable, not a function at source line 1
 context is
	function >>>  CONVFMT <<< (x) { return x } BEGIN { print 0.5 "" }
awk: parse error at source line 1 in function CONVFMT
awk: bailing out at source line 1 in function CONVFMT
=== a numeric built-in cannot be defined as a function either
status: 2
args: 'function NR() { return 1 } BEGIN { print NR() }'
--- stderr
awk: NR is a built-in variable, not a function at source line 1
 context is
	function >>>  NR <<< () { return 1 } BEGIN { print NR() }
awk: parse error at source line 1 in function NR
awk: bailing out at source line 1 in function NR
=== the arrays among the built-ins still work as arrays
args: 'BEGIN { ARGV[5] = "x"; ENVIRON["NEWVAR"] = 1; split("p q", SYMTAB); print ARGV[5], ENVIRON["NEWVAR"], (length(FS) > 0) }'
--- stdout
x 1 1
