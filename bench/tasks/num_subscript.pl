# Numeric subscripts: a sum kept per i % 5000, then the elements visited once.
my $size = $ARGV[0] // 40000000;
my %a;
for (my $i = 0; $i < $size; $i++) { $a{$i % 5000} += $i }
my ($n, $s) = (0, 0);
for my $k (keys %a) { $n++; $s += $a{$k} }
print "$n $s $a{0} $a{4999}\n";
