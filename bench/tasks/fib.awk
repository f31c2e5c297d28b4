# input: none
# group: evaluator
# small: 20
# A recursive function: two calls and a comparison per call, the result a number.
# (size, which the check of the outputs gives with -v, is the argument; 35 by default)
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
BEGIN { print fib(size ? size : 35) }
