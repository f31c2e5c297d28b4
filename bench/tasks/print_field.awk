# input: access.log
# The request path of every line.
{ print $7 }
