# input: access.log
# Responses larger than 45000 bytes.
$10 > 45000
