BEGIN {
  s = "Hello, World"; print length(s), substr(s, 2, 3), index(s, "World")
  t = s; gsub(/o/, "[&]", t); sub("l+", "L", s); print t, s, toupper(s), tolower(s)
  n = split("a:b:c", parts, ":"); print n, parts[3]; print match("xxabc", /a+b/), RSTART, RLENGTH
  printf("%5.2f|%-4s|%c|%x|%o|%e|%i\n", 3.14159, "ab", 65, 255, 8, 12345.678, -3)
  print sprintf("%*d", 6, 42), int(-3.7), sqrt(16), exp(0), log(1), sin(0), cos(0), atan2(0, 1)
  srand(1); r = rand(); print (r >= 0 && r < 1)
}
