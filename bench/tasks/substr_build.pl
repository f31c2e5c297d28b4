# A string built from pieces cut with substr, cut back with substr when it grows long.
my $size = $ARGV[0] // 30000000;
my $t = "the quick brown fox jumps over the lazy dog";
my ($s, $n) = ("", 0);
for (my $i = 0; $i < $size; $i++) {
    $s .= substr($t, $i % 40, 3);
    if (length($s) > 100) { $n += length($s); $s = substr($s, 50) }
}
print "$n $s\n";
