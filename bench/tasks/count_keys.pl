# Requests per client, sorted by client.
my %n;
while (<>) { $n{(split ' ')[0]}++ }
open(my $out, "|-", "sort") or die "sort: $!";
print $out "$_ $n{$_}\n" for keys %n;
close $out;
