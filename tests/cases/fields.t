# Field splitting in every FS mode, field and NF assignment, and rebuilding $0 with OFS.
=== default FS: runs of blanks, tabs and newlines separate; none at either end counts
args: '{ printf "%d:", NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }'
--- stdin
  a   b  
	x	 y z
   

one
--- stdout
2:[a][b]
3:[x][y][z]
0:
0:
1:[one]
=== single-character FS: empty fields between, before and after separators
args: -F: '{ printf "%d:", NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }'
--- stdin
a::b
a:
:

abc
 a : b 
--- stdout
3:[a][][b]
2:[a][]
2:[][]
0:
1:[abc]
2:[ a ][ b ]
=== a single-character FS is a literal character, not a pattern
--- args
'BEGIN { FS = "|" } { print NF, $2 }
'
--- stdin
a|b|c
a.b
--- stdout
3 b
1 
=== tab FS: adjacent tabs give an empty field; -Ft means tab
args: -Ft '{ print NF, "[" $2 "]", $3 }'
--- stdin
a		c
--- stdout
3 [] c
=== empty FS makes every character a field
--- args
'BEGIN { FS = "" } { print NF, $1, $3; $2 = "-"; print }
'
--- stdin
abc
--- stdout
3 a c
a - c
=== regular-expression FS
# one table row per separator: the record, then NF and each field in brackets
--- args
'{ FS = $0; getline
   printf "%s %d:", FS, NF; for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }
'
--- stdin
[,;]+
a,,b;c
,+
,a
^x
xaxb
 +
a  b 
ab|cd
1ab2cd3
--- stdout
[,;]+ 3:[a][b][c]
,+ 2:[][a]
^x 2:[][axb]
 + 3:[a][b][]
ab|cd 3:[1][2][3]
=== assigning a field beyond NF pads with empty fields and rebuilds with OFS
--- args
'{ $5 = "x"; print NF; print; OFS = "-"; $1 = $1; print }
'
--- stdin
a b c
--- stdout
5
a b c  x
a-b-c--x
=== NF assignment alone leaves $0 until a field changes
--- args
'NR == 1 { NF = 2; print; print $3; $1 = $1; print }
NR == 2 { NF = 5; $1 = $1; print $0 "|" }
'
--- stdin
a b c
a b c
--- stdout
a b c
c
a b
a b c  |
=== $0 assignment re-splits at the next use, with the FS of the last record read
--- args
'BEGIN { FS = ":"; $0 = "a:b"; print NF, $1 }
{ $0 = "p:q:r"; print NF, $2; $0 = "x y"; print NF }
'
--- stdin
ignored
--- stdout
1 a:b
3 q
1
=== a rebuilt $0 is a plain string, an input $0 and fields are numeric strings
--- args
'{ print ($0 < 10), ($1 < 10); $1 = 7; print ($0 < 10), ($1 < 10) }
'
--- stdin
5
--- stdout
1 1
0 1
=== fields are kept apart from the record buffer when the record grows and shrinks
# field texts of a short record must not survive a long one, and NF raised past the field
# table grows it with empty fields
--- args
'BEGIN { s = "x"; while (length(s) < 10000) s = s s
  $0 = "a b c d e"; NF = 2; $3 = "z"
  $0 = s; NF = 5; $1 = $1; print length($0)
  $0 = "p q"; NF = 500; $2 = $2; print length($0), $3 "|" }
{ print NF, $1, $4 "|" }
'
--- stdin
a b c d e f g h
i j
--- stdout
16388
501 |
8 a d|
2 i |
=== field numbers: large ones grow the table, negative ones are fatal
status: 2
--- args
'{ $300 = "x"; print NF, length($0); print $(-1) }
'
--- stdin
a
--- stdout
300 301
--- stderr
trying to access field -1
input record number 1
