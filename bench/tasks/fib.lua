-- A recursive function: two calls and a comparison per call, the result a number.
local size = tonumber(arg[1]) or 35
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
print(fib(size))
