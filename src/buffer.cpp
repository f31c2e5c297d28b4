// buffer.cpp: growth of every variable-length byte buffer.
// Growth is to the requested size rounded up to the caller's granule, never by doubling.
#include "buffer.h"

#include <cstdlib>

#include "diag.h"

int adjbuf(char **pbuf, int *psize, int minlen, int quantum, char **pptr, const char *who) {
    if (minlen <= *psize)
        return 1;
    long long want = minlen;
    if (quantum > 0 && want % quantum != 0)
        want += quantum - want % quantum;
    if (want > 0x7fffffff) {    // the size must still fit the int the caller keeps
        if (who != nullptr)
            FATAL("out of memory in %s", who);
        return 0;
    }
    long offset = pptr != nullptr ? static_cast<long>(*pptr - *pbuf) : 0;
    char *nbuf = static_cast<char *>(realloc(*pbuf, static_cast<size_t>(want)));
    if (nbuf == nullptr) {
        if (who != nullptr)
            FATAL("out of memory in %s", who);
        return 0;
    }
    *pbuf = nbuf;
    *psize = static_cast<int>(want);
    if (pptr != nullptr)
        *pptr = nbuf + offset;
    return 1;
}
