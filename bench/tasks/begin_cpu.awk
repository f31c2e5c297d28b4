# input: none
# No input: a loop of arithmetic, concatenation and substr, and a recursive function.
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
BEGIN {
    for (i = 0; i < 2000000; i++) {
        x += i * 3 % 7
        s = s substr("abcdefghij", i % 10 + 1, 1)
        if (length(s) > 60)
            s = substr(s, 31)
    }
    print x, s, fib(24)
}
