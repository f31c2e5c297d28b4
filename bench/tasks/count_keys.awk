# input: access.log
# Requests per client, sorted by client.
{ n[$1]++ }
END { for (k in n) print k, n[k] | "sort" }
