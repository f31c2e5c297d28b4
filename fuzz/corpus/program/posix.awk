/^[0-9]{3}(-[a-z]{1,2}){0,2}$/ { n++ }
/x/ + 1 > 1,
/y/ { print $0, /z/ * 2, -/a^b/ }
{ x; a = !/[[.-.]z-a\v]/ + /(ab){2,}c{0}/; func = SYMTAB = a }
END { print n, a, func, SYMTAB, ("ab" ~ "(a|b){2,}"), ("a{" ~ /a{/) }
