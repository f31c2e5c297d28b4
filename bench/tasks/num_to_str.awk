# input: none
# group: evaluator
# small: 100000
# Whole numbers turned into strings: u = i "" on every turn, and the length of the text.
# (size, which the check of the outputs gives with -v, is the number of turns)
BEGIN {
    if (!size) size = 24000000
    for (i = 0; i < size; i++) { u = i ""; n += length(u) }
    print n, u
}
