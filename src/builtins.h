// builtins.h: the string and numeric built-ins.
#pragma once
#include "awk.h"
#include "expr.h"

#include <cstdio>

Cell *bltin(Node **a, int op);
double lengthof(Cell *x);               // length of x: an array's element count, else its string's
Cell *substr(Node **a, int op);
// What substr with arguments a gives, without a cell of its own: n bytes at s, in the string
// of x, a cell to release once they are used (null when there is none).
struct Slice {
    Cell *x;
    const char *s;
    size_t n;
};
Cell *slicetemp(Slice sl);   // a temporary holding a copy of the slice, which is released

// substr(s, m[, n]): n bytes of s from byte m (counting from 1), clamped to the string.
// A start below 1 moves to 1 without shortening n. The position and length are read once all
// three arguments have run; FIXEDM and FIXEDN say that the position or the length is a number
// that cannot change once it is evaluated (a constant, or a computed number), which is then
// read as soon as it is evaluated, with no temporary.
template <bool FIXEDM = false, bool FIXEDN = false>
[[gnu::always_inline]] inline Slice substrslice(Node **a) {
    Cell *x = execute(a[0]);
    Cell *y = nullptr, *z = nullptr;
    double mv = 0, nv = 0;
    if (FIXEDM)
        mv = numof(a[1]);
    else
        y = execute(a[1]);
    bool hasn = a[2] != nullptr;
    if (hasn) {
        if (FIXEDN)
            nv = numof(a[2]);
        else
            z = execute(a[2]);
    }
    // Numbers first: reading them cannot disturb the string taken last.
    if (y != nullptr)
        mv = getfval(y);
    if (z != nullptr)
        nv = getfval(z);
    const char *s = getsval(x);
    int k = static_cast<int>(stringlength(x, s, isvalue(a[0]))) + 1;
    if (k <= 1) {
        tempfree(x);
        if (y != nullptr)
            tempfree(y);
        if (z != nullptr)
            tempfree(z);
        return {nullptr, "", 0};
    }
    int m;
    if (mv >= 1 && mv < k)  // the usual start, inside the string (NaN is not)
        m = static_cast<int>(mv);
    else if ((m = clampint(mv)) <= 0)
        m = 1;
    else if (m > k)
        m = k;
    if (y != nullptr)
        tempfree(y);
    int n = k - m;          // the rest of the string
    if (hasn) {
        if (nv >= 0 && nv < n) {    // the usual length, inside what is left
            n = static_cast<int>(nv);
        } else {
            int c = clampint(nv);
            if (c < n)
                n = c < 0 ? 0 : c;
        }
        if (z != nullptr)
            tempfree(z);
    }
    if (dbg)
        printf("substr: m=%d, n=%d, s=%s\n", m, n, s);
    return {x, s + m - 1, static_cast<size_t>(n)};
}

Cell *sindex(Node **a, int op);
