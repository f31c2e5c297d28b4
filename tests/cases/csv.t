# --csv: records end at a newline outside quotes, fields are separated by commas, quoted
# fields hold commas, newlines and "" for a quote; the quotes are not part of the value.
# Fields are printed between brackets, so that empty fields and blanks show.

=== the RFC 4180 examples: CRLF ends, a header, quoted fields, a last record without an ending
args: --csv '{ printf "%d %d:", NR, NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }' f.csv
--- file f.csv py
'field_name,field_name,field_name\r\naaa,bbb,ccc\r\n"aaa","bbb","ccc"\r\n"aaa","b\r\nbb","ccc"\r\n"aaa","b""bb","ccc"\r\nzzz,yyy,xxx'
--- stdout py
'1 3: [field_name] [field_name] [field_name]\n2 3: [aaa] [bbb] [ccc]\n3 3: [aaa] [bbb] [ccc]\n4 3: [aaa] [b\r\nbb] [ccc]\n5 3: [aaa] [b"bb] [ccc]\n6 3: [zzz] [yyy] [xxx]\n'
=== $0 keeps the record as read; blanks belong to fields; an empty line has no fields
args: --csv '{ printf "%d <%s>", NF, $0; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }'
--- stdin py
' a , "b" ,c\n"x ""y"", z",\n,\n\n"multi\nline"\n'
--- stdout
3 < a , "b" ,c> [ a ] [ "b" ] [c]
2 <"x ""y"", z",> [x "y", z] []
2 <,> [] []
0 <>
1 <"multi
line"> [multi
line]
=== a carriage return is dropped only right before the newline that ends a record
args: --csv '{ gsub(/\r/, "<CR>"); print NR ": " $0 }'
--- stdin py
'a\rb,c\r\n"in\r\nside"\r\nlast\r\r\nno newline\r'
--- stdout
1: a<CR>b,c
2: "in<CR>
side"
3: last<CR>
4: no newline<CR>
=== FS and RS do not change how records are read or split
args: --csv -F: -v RS=x '{ print NF, $2 }'
--- stdin
a:1,b:2,"c:3"
x,y
--- stdout
3 b:2
2 y
=== a numeric field is a numeric string whether or not it was quoted
args: --csv '{ print ($1 < $2), ($2 == 9), $1 + $2 }'
--- stdin
"10",9
--- stdout
0 1 19
=== a quote inside an unquoted field is data, and text after a closing quote is appended
# Malformed quoting: nothing is lost.
args: --csv '{ for (i = 1; i <= NF; i++) printf "[%s] ", $i; print NF }'
--- stdin
ab"c,d""e,f
"a"b,"c"d"e",""x,"""a""" tail
--- stdout
[ab"c] [d""e] [f] 3
[ab] [cd"e"] [x] ["a" tail] 4
=== an unclosed quote runs to the end of the input with one warning, and the status stays 0
args: --csv '{ printf "%d %d [%s]\n", NR, NF, $2 }' f.csv
--- file f.csv
a,b
c,"open
d,e
f,g
--- stdout
1 2 [b]
2 2 [open
d,e
f,g]
--- stderr
awk: unclosed quote in record 2: its field runs to the end of the input
 input record number 2, file f.csv
 source line number 1
=== an unclosed quote ends with its file: the next file starts afresh
args: --csv '{ print FILENAME, FNR, NR, NF }' a.csv b.csv
--- file a.csv
1,"2
--- file b.csv
3,4
--- stdout
a.csv 1 1 2
b.csv 1 2 2
--- stderr
awk: unclosed quote in record 1: its field runs to the end of the input
 input record number 1, file a.csv
 source line number 1
=== fields and NF assign as usual; the rebuilt record joins the values with OFS
# Assigning fields and rebuilding the record.
args: --csv '{ $2 = "x"; print; print NF; $5 = "e"; print; NF = 2; $1 = $1; print }'
--- stdin
"a,b","c ""d""",e
--- stdout
a,b x e
3
a,b x e  e
a,b x
=== with OFS "," a rebuilt value that holds a comma, a quote or a line break is quoted
# and so is an empty value alone, which would otherwise be a record of no fields
args: --csv -v OFS=, '{ $1 = $1; print; n = NF; $0 = $0; print n, NF, $1, $2 }'
--- stdin
"a,b","say ""hi""","two
lines",plain,
""
x,y,z
--- stdout
"a,b","say ""hi""","two
lines",plain,
5,5,a,b,say "hi"
""
1,1,,
x,y,z
3,3,x,y
=== an assigned $0 is split by the CSV rules, in BEGIN as well; a newline in it is data
args: --csv 'BEGIN { $0 = "1,\"2,3\",4"; print NF, $2 } { $0 = "x,\"y"; print NF, $2; $0 = "a\nb,c"; print NF, $1 }'
--- stdin
z
--- stdout
3 2,3
2 y
2 a
b
=== split without a separator follows the CSV rules; with one it does not
# split
--- args
--csv 'BEGIN {
    n = split("a,\"b,c\",,\"d\"\"\"", p); for (i = 1; i <= n; i++) printf "[%s]", p[i]; print " " n
    n = split("a,\"b,c\"", p, ","); for (i = 1; i <= n; i++) printf "[%s]", p[i]; print " " n
    print split("", p), split(",", p), length(p[1] p[2])
}'
--- stdout
[a][b,c][][d"] 4
[a]["b][c"] 3
0 2 0
=== plain getline and getline var read the next record and count it
# getline reads records by the same rules in every form.
args: --csv 'NR == 1 { getline; print NR, NF, $2; getline line; print NR, line; print NF, $2 }' f.csv
--- file f.csv
h1,h2
"a
b","c,d"
"e",f
--- stdout
2 2 c,d
3 "e",f
2 c,d
=== getline < file and getline var < file read records without counting them
--- args
--csv 'BEGIN {
    while ((getline < "f.csv") > 0) print NR, NF, $2
    close("f.csv")
    while ((getline line < "f.csv") > 0) print "<" line ">"
}'
--- file f.csv
1,"two
lines"
3,"x""y"
--- stdout
0 2 two
lines
0 2 x"y
<1,"two
lines">
<3,"x""y">
=== a command piped into getline is read by the same rules, with or without a variable
--- args
--csv 'BEGIN {
    cmd = "printf \"a,\\\"b\\nc\\\"\\nd,e\\n\""
    while ((cmd | getline) > 0) print NF, $2
    close(cmd)
    while ((cmd | getline v) > 0) n++
    print n
}'
--- stdout
2 b
c
2 e
2
=== getline < file warns once about an unclosed quote, naming the file
args: --csv 'BEGIN { while ((getline l < "f.csv") > 0) print "<" l ">" }'
--- file f.csv
a,"b
c
--- stdout
<a,"b
c>
--- stderr
awk: unclosed quote in the last record of f.csv: its field runs to the end of the input
 source line number 1
=== a quoted field of 380,000 bytes across many lines is one record, read whole
# The file is written by a first run and read by the check, so that the record crosses the
# input buffer of the main input.
--- args
'BEGIN {
    print "id,text,end" > "big.csv"
    printf "1,\"" > "big.csv"
    for (i = 1; i <= 10000; i++)
        printf "line %05d, with a comma and \"\"quotes\"\"\n", i > "big.csv"
    print "\",last" > "big.csv"
    print "2,short,end" > "big.csv"
}'
--- check
test "$(awk --csv '{ print NR, NF, length($2), $3 }' big.csv)" = "1 3 4 end
2 3 380000 last
3 3 5 end"
=== a spreadsheet export: CRLF, a header, quoted multi-line notes, amounts with commas
--- args
--csv 'NR == 1 { next }
{
    gsub(/,/, "", $4)
    total[$2] += $4
    lines = split($5, l, "\n")
    printf "%-8s %-10s %9.2f  %d note line%s\n", $1, $2, $4, lines, (lines == 1 ? "" : "s")
}
END { for (c in total) printf "total %s %.2f\n", c, total[c] | "sort"; close("sort") }' export.csv
--- file export.csv py
('Invoice,Customer,Date,Amount,Notes\r\n'
 'INV-001,Acme,2026-01-03,"1,200.50","Paid by wire.\nReceipt sent."\r\n'
 'INV-002,"Smith, J.",2026-01-05,89.99,\r\n'
 'INV-003,Acme,2026-01-09,"2,000.00","Customer said ""urgent"".\nCall back\non Monday"\r\n'
 'INV-004,"Smith, J.",2026-01-12,10.01,"One line, with a comma"\r\n')
--- stdout
INV-001  Acme         1200.50  2 note lines
INV-002  Smith, J.      89.99  0 note lines
INV-003  Acme         2000.00  3 note lines
INV-004  Smith, J.      10.01  1 note line
total Acme 3200.50
total Smith, J. 100.00
