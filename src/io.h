// io.h: output streams, redirection, getline and close.
#pragma once
#include "awk.h"

#include <cstdio>
#include <cstring>

extern FILE *blockout;      // standard output when it is fully buffered (not a terminal), else null

// Writes the n bytes at s to fp. With the GNU C library, bytes for the fully buffered standard
// output that fit the room left in its buffer are copied there directly, which is all fwrite
// does with them; anything else goes to fwrite, which writes the buffer out as it needs. Line
// buffered streams, whose flushing at a newline fwrite decides, always take fwrite's path.
inline void putbytes(const char *s, size_t n, FILE *fp)
{
#ifdef __GLIBC__
    if (fp == blockout && static_cast<size_t>(fp->_IO_write_end - fp->_IO_write_ptr) >= n) {
        if (n > 0)  // the buffer may not exist before the first write
            memcpy(fp->_IO_write_ptr, s, n);
        fp->_IO_write_ptr += n;
        return;
    }
    fwrite_unlocked(s, 1, n, fp);
#else
    fwrite(s, 1, n, fp);
#endif
}

// Room for n bytes at the end of the buffer of fp when putbytes would copy them there, else
// null. Bytes written there are part of the output once putdone has counted them; the rest of
// the room stays free.
inline char *putroom(FILE *fp, size_t n)
{
#ifdef __GLIBC__
    if (fp == blockout && static_cast<size_t>(fp->_IO_write_end - fp->_IO_write_ptr) >= n)
        return fp->_IO_write_ptr;
#else
    (void)fp;
    (void)n;
#endif
    return nullptr;
}

inline void putdone(FILE *fp, size_t n)
{
#ifdef __GLIBC__
    fp->_IO_write_ptr += n;
#else
    (void)fp;
    (void)n;
#endif
}

// The error indicator of fp, read without taking the stream's lock where that is possible.
inline bool writefailed(FILE *fp)
{
#ifdef __GLIBC__
    return ferror_unlocked(fp) != 0;
#else
    return ferror(fp) != 0;
#endif
}

void stdinit();
FILE *openfile(int mode, const char *s);    // null when it cannot be opened (or, for fflush, found)
FILE *redirect(int mode, Node *b);          // never null
const char *filename(FILE *fp);
Cell *printstat(Node **a, int op);
Cell *getline(Node **a, int op);
Cell *closefile(Node **a, int op);
void closeall();
void flush_all();
