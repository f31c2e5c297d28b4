# sprintf of a padded number, a string and hexadecimal digits on every turn.
my $size = $ARGV[0] // 8000000;
my ($n, $s) = (0, "");
for (my $i = 0; $i < $size; $i++) { $s = sprintf("%6d|%-4s|%x", $i, "ab", $i); $n += length($s) }
print "$n $s\n";
