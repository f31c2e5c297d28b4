# Net revenue: quantity times price less discount, summed over all lines.
my $t = 0;
while (<>) { chomp; my @f = split /,/; $t += $f[3] * $f[4] * (1 - $f[5]) }
printf "%.2f\n", $t;
