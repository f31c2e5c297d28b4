# How often each word occurs, sorted by word.
my %c;
while (<>) { $c{$_}++ for split ' ' }
open(my $out, "|-", "sort") or die "sort: $!";
print $out "$_ $c{$_}\n" for keys %c;
close $out;
