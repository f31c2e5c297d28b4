# input: corpus.txt
# How often each word occurs, sorted by word.
{ for (i = 1; i <= NF; i++) c[$i]++ }
END { for (w in c) print w, c[w] | "sort" }
