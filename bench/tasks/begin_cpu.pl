# No input: a loop of arithmetic, concatenation and substr, and a recursive function.
sub fib { my $n = shift; return $n < 2 ? $n : fib($n - 1) + fib($n - 2) }
my ($x, $s) = (0, "");
for (my $i = 0; $i < 2000000; $i++) {
    $x += $i * 3 % 7;
    $s .= substr("abcdefghij", $i % 10, 1);
    $s = substr($s, 30) if length($s) > 60;
}
print "$x $s ", fib(24), "\n";
