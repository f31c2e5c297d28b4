# input: none
# group: evaluator
# small: 100000
# Numeric subscripts: a sum kept per i % 5000, then the elements visited once.
# (size, which the check of the outputs gives with -v, is the number of turns)
BEGIN {
    if (!size) size = 40000000
    for (i = 0; i < size; i++) a[i % 5000] += i
    for (k in a) { n++; s += a[k] }
    print n, s, a[0], a[4999]
}
