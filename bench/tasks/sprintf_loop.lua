-- sprintf of a padded number, a string and hexadecimal digits on every turn.
local size = tonumber(arg[1]) or 8000000
local n, s = 0, ""
for i = 0, size - 1 do s = string.format("%6d|%-4s|%x", i, "ab", i); n = n + #s end
print(n .. " " .. s)
