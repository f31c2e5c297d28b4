# input: access.log
# Record number and field count of every line.
{ print NR, NF }
