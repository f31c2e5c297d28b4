# The request path of every line.
while (<>) { print((split ' ')[6], "\n") }
