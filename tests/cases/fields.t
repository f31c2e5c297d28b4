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
=== fields found across the reader's block boundaries, by blanks and by one character, rebuilt with OFS
# records of every length around 8, 16, 32, 64 and 128 bytes, fields longer than a block,
# separators on either side of a boundary; a NUL byte ends the fields wherever it falls
--- args
'BEGIN { OFS = "|" } { $1 = $1; print NF ":" $0 }'
--- stdin py
'\n,\ny \n\t,y\nyx x\ny\t,xy\n xy yx\nyx\t,yxy\ny yx xyx\nyxy\t,xyx \nyx xy yxyx\nyxyx\t,yxy y\nyxy yx xyxy\t\n xyxy\t,xyx xy\n,xyx xy yxyx\t,\ny yxyx\t,yxy yx \n\t,yxy yx xyxy\t,x\nyx xyxy\t,xyx xy y\ny\t,xyx xy yxyx\t,yx\ny\t,xyx xy yxyx\t,yxy yx xyxy\t,xy\n xy yxyx\t,yxy yx xyxy\t,xyx xy yx\nyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy\ny yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxy\nyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy \nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\nyxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy y\nyxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t\n xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy\n,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,\nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\nyxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx x\nyxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b\n                                                                 z\n,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq\nab\x00cd ef\na b\x00\x00\x00\nx x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x \x00y z\nx,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x\x00,q\n\x00 a\n'
--- stdout
1:
1:,
1:y
1:,y
2:yx|x
2:y|,xy
2:xy|yx
2:yx|,yxy
3:y|yx|xyx
2:yxy|,xyx
3:yx|xy|yxyx
3:yxyx|,yxy|y
3:yxy|yx|xyxy
3:xyxy|,xyx|xy
4:,xyx|xy|yxyx|,
4:y|yxyx|,yxy|yx
4:,yxy|yx|xyxy|,x
5:yx|xyxy|,xyx|xy|y
5:y|,xyx|xy|yxyx|,yx
8:y|,xyx|xy|yxyx|,yxy|yx|xyxy|,xy
8:xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yx
8:yx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy
12:y|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxy
11:yxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy
12:yx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy
15:yx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx
15:yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|y
15:yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy
15:xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy
16:,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,
30:yx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy
30:yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|x
30:yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx|,yxy|yx|xyxy|,xyx|xy|yxyx
2:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
2:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|b
1:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b
1:z
1:,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq
1:ab
2:a|b
40:x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x
1:x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x
1:
=== the same records split at commas
--- args
-F, 'BEGIN { OFS = "|" } { $1 = $1; print NF ":" $0 }'
--- stdin py
'\n,\ny \n\t,y\nyx x\ny\t,xy\n xy yx\nyx\t,yxy\ny yx xyx\nyxy\t,xyx \nyx xy yxyx\nyxyx\t,yxy y\nyxy yx xyxy\t\n xyxy\t,xyx xy\n,xyx xy yxyx\t,\ny yxyx\t,yxy yx \n\t,yxy yx xyxy\t,x\nyx xyxy\t,xyx xy y\ny\t,xyx xy yxyx\t,yx\ny\t,xyx xy yxyx\t,yxy yx xyxy\t,xy\n xy yxyx\t,yxy yx xyxy\t,xyx xy yx\nyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy\ny yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxy\nyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy \nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\nyxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy y\nyxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t\n xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy\n,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,\nyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\nyxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx x\nyxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t,yxy yx xyxy\t,xyx xy yxyx\t\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b\n                                                                 z\n,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq\nab\x00cd ef\na b\x00\x00\x00\nx x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x \x00y z\nx,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x\x00,q\n\x00 a\n'
--- stdout
1:
2:|
1:y 
2:	|y
1:yx x
2:y	|xy
1: xy yx
2:yx	|yxy
1:y yx xyx
2:yxy	|xyx 
1:yx xy yxyx
2:yxyx	|yxy y
1:yxy yx xyxy	
2: xyxy	|xyx xy
3:|xyx xy yxyx	|
2:y yxyx	|yxy yx 
3:	|yxy yx xyxy	|x
2:yx xyxy	|xyx xy y
3:y	|xyx xy yxyx	|yx
4:y	|xyx xy yxyx	|yxy yx xyxy	|xy
3: xy yxyx	|yxy yx xyxy	|xyx xy yx
4:yx	|yxy yx xyxy	|xyx xy yxyx	|yxy
4:y yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxy
5:yxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy 
4:yx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy
5:yx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx
6:yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy y
5:yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	
6: xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy
7:|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|
10:yx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy
11:yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx x
10:yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	|yxy yx xyxy	|xyx xy yxyx	
1:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
1:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b
2:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|b
1:                                                                 z
65:||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||||qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq
1:ab
1:a b
1:x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x 
32:x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x
1:
=== rebuilding after assignments: numbers, multi-byte and empty OFS, fields kept past a lowered NF
# the record is rebuilt from untouched and assigned fields alike, whether or not the input
# had single separators between them
--- args
'NR == 3 { FS = "," }
{ OFS = " "; $3 = "X"; $1 = 3 * 7; print
  OFS = "--"; $1 = $1; print
  OFS = ""; $2 = $2; print
  OFS = " "; NF = 2; $1 = $1; print
  NF = 4; $4 = "y"; print }
'
--- stdin
a b c d e
  p   q  r  
one
a,,b,c,,
--- stdout
21 b X d e
21--b--X--d--e
21bXde
21 b
21 b X y
21 q X
21--q--X
21qX
21 q
21 q X y
21  X
21----X
21X
21 
21  X y
21  X c  
21----X--c----
21Xc
21 
21  X y
=== a field past a lowered NF keeps what is assigned to it, by every kind of assignment
# NF is lowered, a lower field assigned (so the record grows again), then a field past the new
# NF that still owns its text from before is assigned: the record grows to it and the new text
# stays, whether it fits the old text's room or not
--- args
'BEGIN { $4 = "x"; NF = 0; $2 = "y"; $4 = "z"; print "[" $0 "]" NF
         $6 = "abcdef"; NF = 1; $3 = "q"; $6 = "uvw"; print "[" $0 "]" NF
         $0 = "a b c d e"; NF = 2; $3 = "t"; $5 = $5 "!"; print "[" $0 "]"
         $0 = "a b c d e"; NF = 2; $3 = "t"; sub(/$/, "?", $5); print "[" $0 "]"
         $0 = "a b c d e"; NF = 2; $3 = "t"; $5 = 7; print "[" $0 "]" }'
--- stdout
[ y  z]4
[ y q   uvw]6
[a b t  e!]
[a b t  e?]
[a b t  7]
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
awk: trying to access field -1
 input record number 1, file 
 source line number 1
=== field texts that read as numbers: signs, fractions, exponents, hexadecimal, inf and nan
# ($1 == $1 + 0) compares numerically only when the field reads as a number; a text the
# number does not take whole (trailing garbage, a bare exponent, carriage return) stays a string
--- args
'BEGIN { FS = "\t" } { print ($1 == $1 + 0), ($1 < 2), $1 * 1 }'
--- stdin py
"12\n-0\n+.5\n 7 \n1e3\n1E-2\n1e\n1.5e+\n0x1A\n.\n-\ninf\n-inf\nnan\ninfo\n1.2.3\n12abc\n123456789012345678\n1e400\n2.675\n\v5\n5\r\n"
--- stdout
1 0 12
1 1 -0
1 1 0.5
1 0 7
1 0 1000
1 1 0.01
0 1 1
0 1 1.5
1 0 26
0 1 0
0 1 0
1 0 inf
1 1 -inf
0 0 nan
0 0 inf
0 1 1.2
0 1 12
1 0 123456789012345680
0 1 inf
1 0 2.675
1 0 5
0 0 5
=== fields of every length up to 20, with control and high bytes inside, in both split modes
# control bytes other than blank, tab and newline, DEL and bytes past 127 are field text
--- args
'NR == 2 { FS = "," } { for (i = 1; i <= NF; i++) printf "%d%s", length($i), (i < NF ? " " : "\n") }'
--- stdin py
'x  \t xx  \t xxx x\x01\x7fx\tx\xa0xxx x\x01\x7fx\x0bx\txx\x7fxxxx xx\x0b\x01x\xa0xx  \t xxx\x01\xa0xxxx x\x7fxxxxx\xa0xx xxx\r\xa0xxxxxx xxxxxx\xa0x\x01xxx xx\rxxxxxx\x7fxxx xx\x0bxxx\rx\x7fxxxxx\txxxx\xa0xxxxx\x0bxxxx  \t xxxx\x7fxx\x0b\xa0xx\x01xxxx\txxxxxxx\x7fxxxxxxx\x01x  \t xxxxxxxxxxxxxx\r\x7fxx xxxxxx\x7fxx\x0bxxx\x01xxxxx xxxxxxxxxxxx\x7fxxx\x0bx\x01x \n  xxxxxxxxx\x0b\xa0xxxxxxxxx xxxxxx\rxx\xa0xxxxxxx\x7fx xxxxxxxxxxxx\x01xxxxx xxxxxxxxxxxxxx\x0bxx xxxxxxxxxxxx\x7fx\xa0x xxxxxxxxxxx\rx\x01x xxxxxxxxx\x0bxxxx x\x7fx\rxxxxxxx\xa0x xxx\xa0xxxxx\x7fxx xx\x0bxxx\xa0\x7f\rxx xxxxxxxxxx xxx\x01x\x7fxxx xx\x7f\rx\x01xx xxxx\rxx x\rx\x0b\x7fx x\xa0\x0bxx x\x7f\xa0x xxx xx x\nx,xx,xxx,,x\x01x\rx,xxx\xa0\x0bx,xxxx\x0b\xa0x,,xx\x0bxx\x01xxx,xxx\x01x\xa0\x0bxxx,xxxxxxx\x01\x7f\x0bx,,xxxxx\x7fxxxxx\x01x,x\x0b\rxx\xa0xxxxxxxx,xxxxx\rxx\x0bxxxxxx,,xx\x7fx\xa0xxxx\x0bxxxxxxx,xxxxxxxxxxxxxx\x01xxx,xxxx\x01xxxxx\x7fxxxxxxxx,,\n,,xxxxxx\xa0\x7fxxxxxxxxxxxx,xxxx\xa0xxxxxxxxxxxxxx,xxxxxxxxxxxx\xa0x\x0bx\x01x,xxxxx\rxxx\xa0x\x0bxxxxx,xx\r\xa0xxxxxxxxx\x01xx,xxxxxx\xa0\x0bxxx\x7f\x01xx,xx\rxxx\x7f\x01xxxxxx,xxx\x01\x7fxx\x0bx\rxxx,xxxx\x7fxxx\x0bx\xa0x,xxxxxx\x01xxxx,xxxxxx\rxxx,x\x01\x0bx\xa0xxxx,xx\x7fx\xa0\x0bxx,xxx\x7f\x0b\xa0x,x\xa0x\x7fxx,x\xa0x\x7fx,x\xa0\rx,xxx,xx,x\n'
--- stdout
1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20
20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1
1 2 3 0 5 6 7 0 9 10 11 0 13 14 15 0 17 18 19 0 0
0 0 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1
=== a field or $0 reads as a number by its text as split or read, whatever happened before its first use
# assigned texts stay strings; fields keep their type across NF changes; $0 from getline < file,
# a rebuilt $0 and an assigned $0 follow their own rules; END sees the last record's types
--- args
'{ $2 = "10"; print ($2 < 9), ($1 < 9), ($4 < 9) }
NR == 1 { NF = 2; print ($3 < 9), ($3 == "x"); $0 = "4 05 y"; print ($2 < 9), ($2 == 5), ($0 < 9) }
NR == 2 { x = $0; $1 = "2"; print ($0 < 9), (x < 9), ($1 < 9); if ((getline < "g5") > 0) print ($0 < 9), ($1 < 9), ($2 == 8) }
END { print ($1 < 9), ($NF < 9), NF; $0 = "12"; print ($0 < 9), ($1 < 9) }
'
--- file g5
7 8
--- stdin
3 20 x 1
10 9 0 15
--- stdout
1 1 1
0 1
1 1 1
1 0 0
1 1 1
1 1 1
1 1 2
1 0
