-- A string built from pieces cut with substr, cut back with substr when it grows long.
local size = tonumber(arg[1]) or 30000000
local t = "the quick brown fox jumps over the lazy dog"
local s, n = "", 0
for i = 0, size - 1 do
    local m = i % 40 + 1
    s = s .. string.sub(t, m, m + 2)
    if #s > 100 then n = n + #s; s = string.sub(s, 51) end
end
print(n .. " " .. s)
