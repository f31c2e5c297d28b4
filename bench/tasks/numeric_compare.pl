# Responses larger than 45000 bytes.
while (<>) { print if (split ' ')[9] > 45000 }
