# input: access.log
# Every number replaced by "#".
{ gsub(/[0-9]+/, "#"); print }
