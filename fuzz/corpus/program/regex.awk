$0 ~ "^(ab|cd)*[^x-z]?e+f{0,1}.$" { print "dyn" }
/\/|\.|\t|[[:alpha:][:digit:]]+|\(|\)/ { c++ }
{ if (match($0, "[" $1 "]")) print RSTART; r = "a" $2; if ("abc" ~ r) print }
