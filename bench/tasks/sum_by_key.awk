# input: sales.csv
# args: -F,
# Gross revenue per region.
{ s[$2] += $4 * $5 }
END { for (r in s) printf "%s %.2f\n", r, s[r] | "sort" }
