// buffer.h: growth of every variable-length byte buffer.
#pragma once

// Grows *pbuf to at least minlen bytes, rounded up to a multiple of quantum (0: no rounding),
// keeping *pptr at the same offset. Returns 1; on exhaustion FATAL naming who, or 0 when who is null.
int adjbuf(char **pbuf, int *psize, int minlen, int quantum, char **pptr, const char *who);
