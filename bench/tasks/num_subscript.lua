-- Numeric subscripts: a sum kept per i % 5000, then the elements visited once.
local size = tonumber(arg[1]) or 40000000
local a = {}
for i = 0, size - 1 do local k = i % 5000; a[k] = (a[k] or 0) + i end
local n, s = 0, 0
for _, v in pairs(a) do n = n + 1; s = s + v end
print(n .. " " .. s .. " " .. a[0] .. " " .. a[4999])
