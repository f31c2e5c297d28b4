-- Whole numbers turned into strings: u = i "" on every turn, and the length of the text.
local size = tonumber(arg[1]) or 24000000
local n, u = 0, ""
for i = 0, size - 1 do u = i .. ""; n = n + #u end
print(n .. " " .. u)
