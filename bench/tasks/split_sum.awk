# input: sales.csv
# Net revenue: quantity times price less discount, summed over all lines.
{ split($0, f, ","); t += f[4] * f[5] * (1 - f[6]) }
END { printf "%.2f\n", t }
