# An arithmetic loop: a counter, a product, a remainder and a sum on every turn.
my $size = $ARGV[0] // 90000000;
my $s = 0;
for (my $i = 0; $i < $size; $i++) { $s += $i * $i % 7 }
print "$s\n";
