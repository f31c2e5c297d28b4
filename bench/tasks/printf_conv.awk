# input: sales.csv
# args: -F,
# Region, product, quantity and price in fixed columns.
{ printf "%-8s %-14s %4d %10.2f\n", $2, $3, $4, $5 }
