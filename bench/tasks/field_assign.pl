# Blank out the client of every line; the record is rebuilt with single blanks.
while (<>) { my @f = split ' '; $f[0] = "-"; print join(" ", @f), "\n" }
