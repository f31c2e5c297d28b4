# Total bytes sent.
my $s = 0;
while (<>) { $s += (split ' ')[9] }
print "$s\n";
