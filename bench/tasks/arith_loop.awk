# input: none
# group: evaluator
# small: 100000
# An arithmetic loop: a counter, a product, a remainder and a sum on every turn.
# (size, which the check of the outputs gives with -v, is the number of turns)
BEGIN {
    if (!size) size = 90000000
    for (i = 0; i < size; i++) s += i * i % 7
    print s
}
