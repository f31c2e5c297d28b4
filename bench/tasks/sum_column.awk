# input: access.log
# Total bytes sent.
{ s += $10 }
END { print s }
