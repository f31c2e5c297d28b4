# Lines that fetch one API record.
while (<>) { print if m{"GET /api/[a-z]+/[0-9]+ } }
