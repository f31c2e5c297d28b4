BEGIN { FS = ":"; x = 1 + 2 * 3 ^ 2 % 5; s = "a" "b"; print x, s }
{ n[$1]++; if ($2 ~ /^[0-9]+$/) sum += $2; else next }
END { for (k in n) printf "%s %d\n", k, n[k]; print sum }
