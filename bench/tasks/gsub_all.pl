# Every number replaced by "#".
while (<>) { s/[0-9]+/#/g; print }
