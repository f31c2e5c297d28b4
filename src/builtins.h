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
// substrslice's end under --utf8, once x's string s of len bytes and the numbers are read:
// the position mv and the length nv (when hasn) count characters.
Slice charslice(Cell *x, const char *s, size_t len, double mv, bool hasn, double nv);

// substr(s, m[, n]): n bytes of s from byte m (counting from 1), clamped to the string.
// A start below 1 moves to 1 without shortening n. The position and length are read once all
// three arguments have run; FIXEDM and FIXEDN say that the position or the length is a number
// that cannot change once it is evaluated (a constant, or a computed number), which is then
// read as soon as it is evaluated, with no temporary. With U8 (under --utf8) the position and
// the length count characters, and ascii (when not null) is set to whether the part's bytes
// are known to be ASCII.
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
    [[maybe_unused]] size_t *known = nullptr;
    int k = static_cast<int>(U8 ? stringlength(x, s, isvalue(a[0]), known)
                                : stringlength(x, s, isvalue(a[0]))) + 1;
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
    if constexpr (U8) {
        // Counted in bytes, the part is the one counted in characters when every byte before
        // its end is ASCII; when it runs to the end, when every byte before its start is.
        size_t end = static_cast<size_t>(m - 1 + n);
        bool tail = end + 1 >= static_cast<size_t>(k);     // the part runs to the end
        if (!asciiprefix(s, tail ? static_cast<size_t>(m - 1) : end, known))
            return charslice(x, s, static_cast<size_t>(k - 1), mv, hasn, nv);
        if (ascii != nullptr)
            *ascii = !tail;     // only the bytes before it were looked at when it runs to the end
    }
    if (dbg)
        printf("substr: m=%d, n=%d, s=%s\n", m, n, s);
    return {x, s + m - 1, static_cast<size_t>(n)};
}

Cell *sindex(Node **a, int op);
