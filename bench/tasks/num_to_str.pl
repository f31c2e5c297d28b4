# Whole numbers turned into strings: u = i "" on every turn, and the length of the text.
my $size = $ARGV[0] // 24000000;
my ($n, $u) = (0, "");
for (my $i = 0; $i < $size; $i++) { $u = $i . ""; $n += length($u) }
print "$n $u\n";
