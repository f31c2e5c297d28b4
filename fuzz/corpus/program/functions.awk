function fact(n) { return n <= 1 ? 1 : n * fact(n - 1) }
function fill(a, k,   i) { for (i = 0; i < k; i++) a[i] = i * i; delete a[1] }
BEGIN { print fact(10); fill(arr, 5); print length(arr), (2 in arr), ((1) in arr) }
