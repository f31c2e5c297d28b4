# input: access.log
# Blank out the client of every line; the record is rebuilt with single blanks.
{ $1 = "-"; print }
