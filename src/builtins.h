// builtins.h: the string and numeric built-ins.
#pragma once
#include "awk.h"

Cell *bltin(Node **a, int op);
Cell *substr(Node **a, int op);
// What substr with arguments a gives, without a cell of its own: n bytes at s, in the string
// of x, a cell to release once they are used (null when there is none).
struct Slice {
    Cell *x;
    const char *s;
    size_t n;
};
Slice substrslice(Node **a);
Cell *stringtemp(const char *s, size_t n);  // a temporary holding a copy of the n bytes at s
Cell *sindex(Node **a, int op);
