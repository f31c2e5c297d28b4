# input: none
# group: evaluator
# small: 100000
# A string built from pieces cut with substr, cut back with substr when it grows long.
# (size, which the check of the outputs gives with -v, is the number of turns)
BEGIN {
    if (!size) size = 30000000
    t = "the quick brown fox jumps over the lazy dog"
    for (i = 0; i < size; i++) {
        s = s substr(t, i % 40 + 1, 3)
        if (length(s) > 100) { n += length(s); s = substr(s, 51) }
    }
    print n, s
}
