BEGIN {
  i = 0; while (i < 3) { i++; if (i == 2) continue; print i }
  do { i-- } while (i > 0)
  for (;;) { if (++j > 4) break }
  print j, !j, -j, j++ + ++j, j--, --j, j += 2, j -= 1, j *= 3, j /= 2, j %= 4, j ^= 2
  x = y = 3; print ((x == y) && (x != 4) || (x < 1)), (x >= 3), (x <= 2), (x > 1)
  getline line < "/nonexistent"; close("/nonexistent"); fflush(); exit 3
}
END { print "end" }
