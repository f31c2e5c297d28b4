# input: corpus.txt
# Total characters and longest line.
{ n += length($0); if (length($0) > max) max = length($0) }
END { print n, max, NR }
