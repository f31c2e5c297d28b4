# input: none
# group: evaluator
# small: 100000
# sprintf of a padded number, a string and hexadecimal digits on every turn.
# (size, which the check of the outputs gives with -v, is the number of turns)
BEGIN {
    if (!size) size = 8000000
    for (i = 0; i < size; i++) { s = sprintf("%6d|%-4s|%x", i, "ab", i); n += length(s) }
    print n, s
}
