# Region, product, quantity and price in fixed columns.
while (<>) { chomp; my @f = split /,/; printf "%-8s %-14s %4d %10.2f\n", @f[1 .. 4] }
