# Gross revenue per region.
my %s;
while (<>) { my @f = split /,/; $s{$f[1]} += $f[3] * $f[4] }
open(my $out, "|-", "sort") or die "sort: $!";
printf $out "%s %.2f\n", $_, $s{$_} for keys %s;
close $out;
