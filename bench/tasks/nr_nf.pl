# Record number and field count of every line.
while (<>) { my @f = split ' '; print "$. ", scalar(@f), "\n" }
