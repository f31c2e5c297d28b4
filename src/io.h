// io.h: output streams, redirection, getline and close.
#pragma once
#include "awk.h"

#include <cstdio>
#include <cstring>

extern FILE *blockout;      // standard output when it is fully buffered (not a terminal), else null

// Whether, with the GNU C library, fp is the fully buffered standard output and n bytes fit
// the room its buffer has left. Copying bytes into that room is all fwrite does with them.
// (Before the first write the buffer may not exist; it then has no room.)
inline bool hasroom(FILE *fp, size_t n)
{
#ifdef __GLIBC__
    return fp == blockout && static_cast<size_t>(fp->_IO_write_end - fp->_IO_write_ptr) >= n;
#else
    (void)fp;
    (void)n;
    return false;
#endif
}

// Writes the n bytes at s to fp: into the room of its buffer when hasroom says so, else
// through fwrite, which writes the buffer out as it needs. Line buffered streams, whose
// flushing at a newline fwrite decides, always take fwrite's path.
inline void putbytes(const char *s, size_t n, FILE *fp)
{
#ifdef __GLIBC__
    if (hasroom(fp, n)) {
        if (n > 0)
            memcpy(fp->_IO_write_ptr, s, n);
        fp->_IO_write_ptr += n;
        return;
    }
    fwrite_unlocked(s, 1, n, fp);
#else
    fwrite(s, 1, n, fp);
#endif
}

// Room for n bytes at the end of the buffer of fp when hasroom says so, else null. Bytes
// written there are part of the output once putdone has counted them; the rest of the room
// stays free.
inline char *putroom(FILE *fp, size_t n)
{
#ifdef __GLIBC__
    if (hasroom(fp, n))
        return fp->_IO_write_ptr;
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
// PRINT: the list a[0] printed to standard output or the stream of a[1] and a[2]. digits (the
// special route of print): a cell that holds only a whole number gets its digits written
// straight into the output buffer, without their becoming its string (see celltext).
Cell *printcells(Node **a, bool digits);
Cell *getline(Node **a, int op);
Cell *closefile(Node **a, int op);
void closeall();
void flush_all();
