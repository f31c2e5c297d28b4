// builtins.h: the string and numeric built-ins.
#pragma once
#include "awk.h"
#include "expr.h"

#include <cstdio>

#include "utf8.h"

Cell *bltin(Node **a, int op);
double lengthof(Cell *x);               // length of x: an array's element count, else its string's
Cell *substr(Node **a, int op);
// Under --utf8: bltin, substr and index counting characters, and length of x.
Cell *bltin8(Node **a, int op);
Cell *substr8(Node **a, int op);
Cell *sindex8(Node **a, int op);
double charlengthof(Cell *x);
// What substr with arguments a gives, without a cell of its own: n bytes at s, in the string
// of x, a cell to release once they are used (null when there is none).
struct Slice {
    Cell *x;
    const char *s;
    size_t n;
};
Cell *slicetemp(Slice sl);   // a temporary holding a copy of the slice, which is released
// substrslice under --utf8 for a string s of cell x not known to be ASCII, known being x's
// entry (null when it has none; variable says x is a variable or a constant, whose length may
// be remembered now): the position mv and the length nv (when hasn) count characters. ascii
// is set to whether the part's bytes are known to be ASCII. The bytes looked at are remembered
// as ASCII beside x's entry when x has one.
Slice charsubstr(Cell *x, const char *s, const KnownLength *known, bool variable, double mv,
                 bool hasn, double nv, bool &ascii);
// charsubstr's end once the string's length len is known and the bytes before the part are not
// all ASCII: the position and the length count characters.
Slice charslice(Cell *x, const char *s, size_t len, double mv, bool hasn, double nv);

// The first byte m (from 1) and the byte count n of substr(s, m[, n]) in a string of k - 1
// bytes (k >= 2), from the numbers mv and nv (nv only when hasn): the start clamped to the
// string, a start below 1 moved to 1 without shortening n, n clamped to what is left.
[[gnu::always_inline]] inline void substrbounds(int k, double mv, bool hasn, double nv, int &m,
                                                int &n) {
    if (mv >= 1 && mv < k)  // the usual start, inside the string (NaN is not)
        m = static_cast<int>(mv);
    else if ((m = clampint(mv)) <= 0)
        m = 1;
    else if (m > k)
        m = k;
    n = k - m;              // the rest of the string
    if (hasn) {
        if (nv >= 0 && nv < n) {    // the usual length, inside what is left
            n = static_cast<int>(nv);
        } else {
            int c = clampint(nv);
            if (c < n)
                n = c < 0 ? 0 : c;
        }
    }
}

// substr(s, m[, n]): n bytes of s from byte m (counting from 1), clamped to the string.
// A start below 1 moves to 1 without shortening n. The position and length are read once all
// three arguments have run; FIXEDM and FIXEDN say that the position or the length is a number
// that cannot change once it is evaluated (a constant, or a computed number), which is then
// read as soon as it is evaluated, with no temporary. With U8 (under --utf8) the position and
// the length count characters, and ascii (not null) is set to whether the part's bytes are
// known to be ASCII: a string remembered as all ASCII is cut here by bytes, any other by
// charsubstr, out of line.
template <bool FIXEDM = false, bool FIXEDN = false, bool U8 = false>
[[gnu::always_inline]] inline Slice substrslice(Node **a, [[maybe_unused]] bool *ascii = nullptr) {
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
    int k;
    if constexpr (U8) {
        const KnownLength *e = knownentry(x, s);
        if (e == nullptr || !allascii(*e)) {
            if (y != nullptr)
                tempfree(y);
            if (z != nullptr)
                tempfree(z);
            return charsubstr(x, s, e, isvalue(a[0]), mv, hasn, nv, *ascii);
        }
        *ascii = true;
        k = static_cast<int>(e->len) + 1;
    } else {
        k = static_cast<int>(stringlength(x, s, isvalue(a[0]))) + 1;
    }
    if (k <= 1) {
        tempfree(x);
        if (y != nullptr)
            tempfree(y);
        if (z != nullptr)
            tempfree(z);
        return {nullptr, "", 0};
    }
    if (y != nullptr)
        tempfree(y);
    if (z != nullptr)
        tempfree(z);
    int m, n;
    substrbounds(k, mv, hasn, nv, m, n);
    if (dbg)
        printf("substr: m=%d, n=%d, s=%s\n", m, n, s);
    return {x, s + m - 1, static_cast<size_t>(n)};
}

Cell *sindex(Node **a, int op);
