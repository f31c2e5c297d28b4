# Total characters and longest line.
my ($n, $max) = (0, 0);
while (<>) { chomp; my $l = length; $n += $l; $max = $l if $l > $max }
print "$n $max $.\n";
