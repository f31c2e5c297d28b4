# A recursive function: two calls and a comparison per call, the result a number.
my $size = $ARGV[0] // 35;
sub fib { my $n = shift; return $n < 2 ? $n : fib($n - 1) + fib($n - 2) }
print fib($size), "\n";
