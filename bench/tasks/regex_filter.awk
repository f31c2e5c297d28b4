# input: access.log
# Lines that fetch one API record.
/"GET \/api\/[a-z]+\/[0-9]+ /
