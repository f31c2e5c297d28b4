-- An arithmetic loop: a counter, a product, a remainder and a sum on every turn.
local size = tonumber(arg[1]) or 90000000
local s = 0
for i = 0, size - 1 do s = s + i * i % 7 end
print(s)
