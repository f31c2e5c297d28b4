// cell.h: reading and assigning values, and the string helpers.
#pragma once
#include "awk.h"
#include "utf8.h"
#include "symtab.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

double getfvalslow(Cell *vp);           // getfval for a cell needing conversion, refresh or a trace
char *getsvalslow(Cell *vp);            // getsval for the same (the POSIX rules after posixvalues)
// Chooses the POSIX rules for values, fields and records (--posix), before any value is made:
// a string read as a number is not marked numeric, a number's string made with CONVFMT is not
// kept as the cell's own, and the rules of posixfields. (syminit marks NF.)
void posixvalues();
// The text print writes for a cell holding only a number that is not integral below 1e18 in
// magnitude: getsvalslow, or under --posix the number formatted with OFMT (an integral value
// within the 64-bit range as an integer); valid until the next call or the cell's next change.
extern char *(*printnumtext)(Cell *vp);

// Whether reading vp needs no split of $0 (vp a field) or rebuild of $0 (vp the record).
inline bool current(const Cell *vp) {
    return (vp->flags & (FLDVAL | RECVAL)) == 0 ||
           (!((vp->flags & FLDVAL) && !donefld) && !((vp->flags & RECVAL) && !donerec));
}

// The numeric value (splits/rebuilds fields as needed). Inline for a cell that already holds
// its number and needs no refresh.
inline double getfval(Cell *vp) {
    if ((vp->flags & NUM) && current(vp) && !dbg)
        return vp->fval;
    return getfvalslow(vp);
}

// The cell's own string, valid until its value changes.
inline char *getsval(Cell *vp) {
    if ((vp->flags & STR) && current(vp) && !dbg)
        return vp->sval;
    return getsvalslow(vp);
}
double setfvalslow(Cell *vp, double f);  // setfval for any cell


// Assigns the number f. Inline for a cell that owns no string and is neither a field, $0
// nor a built-in variable whose string others read: nothing to release, mark or keep, and
// no trace.
inline double setfval(Cell *vp, double f) {
    if ((vp->flags & (NUM | STR)) != 0 && !freeable(vp) && !(vp->flags & (FLDVAL | RECVAL)) &&
        notstrglobal(vp) && !dbg) {
        vp->flags = (vp->flags & ~STR) | NUM;
        vp->fval = f;
        return f;
    }
    return setfvalslow(vp, f);
}
// Lengths of the long strings variables hold, remembered so that appending, length and substr
// need not measure a string again each time (building a string a piece at a time, or walking
// through one with substr, would otherwise take time in the square of its length). A small
// table indexed by the cell's address; an entry is good while its variable still holds that
// buffer, whose usable size is kept too when known (0 when not). Every store into a cell's
// string other than an append forgets the cell's entry. Only variables and constants are
// entered: the cells and buffers of array elements are recycled by their tables without such
// a store. Constants, whose strings never change, are remembered however short, in a half of
// the table of their own, so that a program's constants never push out a variable's entry.
struct KnownLength {
    const Cell *cell;
    const char *buf;
    size_t len;
    size_t cap;
};
constexpr int NKNOWN = 8;               // entries for variables, and as many for constants
constexpr size_t KNOWNMIN = 32;         // shorter strings of variables are simply measured
// An entry, and beside it what --utf8 knows of its string (asciiknown, below), in a slot whose
// size is a power of two: finding the one is finding the other.
struct alignas(64) KnownSlot {
    KnownLength entry;
    size_t ascii;
};
extern KnownSlot knownslots[2 * NKNOWN];

inline KnownLength &knownslot(const Cell *vp) {
    static_assert(CONSTVAL == NKNOWN, "the constant flag selects the constants' half");
    return knownslots[((reinterpret_cast<uintptr_t>(vp) >> 4) % NKNOWN) | (vp->flags & CONSTVAL)].entry;
}
inline void forgetlength(const Cell *vp) {
    KnownLength &k = knownslot(vp);
    if (k.cell == vp)
        k.cell = nullptr;
}
// The remembered entry for vp holding s, or null.
[[gnu::always_inline]] inline const KnownLength *knownentry(const Cell *vp, const char *s) {
    const KnownLength &k = knownslot(vp);
    if (k.cell == vp && k.buf == s && s[k.len] == '\0')
        return &k;
    return nullptr;
}
// Under --utf8, beside each entry: how many of the first bytes of its string are known to be
// ASCII, so that a string built by appends and read by length and substr is looked at once,
// not on every use. ALLASCII, more than any length: all of them, however long appends of
// ASCII text make the string, so such an append stores nothing. 0: nothing is known, as
// measurelength and every other maker of an entry leave it. The append routes of --utf8 keep
// it (routes.cpp), and counting characters or cutting by them raises it (knowascii). Without
// --utf8 it is never read.
constexpr size_t ALLASCII = SIZE_MAX;
inline size_t &asciiknown(const KnownLength &k) {
    return reinterpret_cast<KnownSlot *>(const_cast<KnownLength *>(&k))->ascii;
}
// Whether entry k's string is known to be all ASCII.
inline bool allascii(const KnownLength &k) { return asciiknown(k) >= k.len; }
// How many bytes at the start of entry k's string are known to be ASCII.
inline size_t asciihead(const KnownLength &k) { return std::min(asciiknown(k), k.len); }
// Records that the first a bytes of entry k's string (of its length now) are ASCII.
inline void knowascii(const KnownLength &k, size_t a) { asciiknown(k) = a >= k.len ? ALLASCII : a; }
// Remembers that variable vp's string s, in a buffer of cap usable bytes (0: not known), is n
// bytes long, as a store that knows both does, and that ascii of its first bytes are ASCII
// (asciiknown). A short string does not push out the entry of another variable's long one,
// which saves more.
[[gnu::always_inline]] inline void rememberlength(const Cell *vp, const char *s, size_t n,
                                                  size_t cap, size_t ascii) {
    KnownLength &k = knownslot(vp);
    if (k.cell != vp && k.cell != nullptr && k.len >= KNOWNMIN && n < KNOWNMIN)
        return;
    k = {vp, s, n, cap};
    asciiknown(k) = ascii;
}
// stringlength for a string whose length is not remembered: measured, and remembered now when
// it may be.
inline size_t measurelength(const Cell *vp, const char *s, bool variable) {
    size_t n = std::strlen(s);
    if (variable && (n >= KNOWNMIN || (vp->flags & CONSTVAL))) {
        KnownLength &k = knownslot(vp);
        k = {vp, s, n, 0};
        asciiknown(k) = 0;
    }
    return n;
}
// The length of s, the string of cell vp; variable says vp is a variable or a constant (not an
// element, a field or a temporary), whose length is then remembered: a variable's when long.
[[gnu::always_inline]] inline size_t stringlength(const Cell *vp, const char *s, bool variable) {
    if (const KnownLength *k = knownentry(vp, s))
        return k->len;
    return measurelength(vp, s, variable);
}
// measurelength out of line, and in known vp's entry when the string is remembered now (else
// null).
size_t measureknown(const Cell *vp, const char *s, bool variable, const KnownLength *&known);
// How many bytes at the start of the string s of entry k are ASCII, found by looking at those
// not yet known to be, as far as the first that is not; kept in the entry. (The first byte not
// known to be ASCII is looked at here: most often it is the one where they end, found before.)
size_t checkasciirest(const char *s, const KnownLength &k, size_t a);
inline size_t checkascii(const char *s, const KnownLength &k) {
    size_t a = asciihead(k);
    if (a == k.len || static_cast<unsigned char>(s[a]) >= 0x80)
        return a;
    return checkasciirest(s, k, a);
}
// stringlength counted in characters (utf8.h), for --utf8: at once for a remembered string
// known to be ASCII, else by charlengthslow, given vp's entry k (or null).
size_t charlengthslow(const Cell *vp, const char *s, bool variable, const KnownLength *k);
[[gnu::always_inline]] inline size_t charlength(const Cell *vp, const char *s, bool variable) {
    const KnownLength *k = knownentry(vp, s);
    if (k != nullptr && allascii(*k))
        return k->len;
    return charlengthslow(vp, s, variable, k);
}
// charlengthslow for the string of variable vp itself: the same count with fewer registers to
// keep, for the length routes.
size_t charlengthvar(const Cell *vp, const KnownLength *k);

size_t strcapacity(char *p);            // usable bytes of a malloc'd string buffer (>= strlen + 1)
char *setsval(Cell *vp, const char *s); // s may be the cell's own string
char *setsvalown(Cell *vp, char *t);    // as setsval, taking over t (malloc'd, not vp's own)
char *setsvaln(Cell *vp, const char *s, size_t n);  // as setsval, n = strlen(s) (s not null)
// Whether a string of n bytes goes into a buffer of cap usable bytes that a cell owns, as
// setsval reuses it: it fits, and the buffer is not much larger (a cell does not keep a huge
// buffer for a short string).
inline bool fitsbuffer(size_t cap, size_t n) { return cap > n && cap <= 2 * n + 66; }
void funnyvar(Cell *vp, const char *verb);
char *tostring(const char *s);          // new owned copy; release with free
char *qstring(const char *s, int delim);   // new owned copy with escapes interpreted
int is_number(const char *s);           // 1 when the whole string reads as a number

// The two digits of each number from 0 to 99, in order.
extern const char digitpairs[201];

// Writes the decimal digits of u just before end, two at a time; returns where they start.
// (Numbers that fit 32 bits are divided as such: the division is then cheaper.)
template <typename T>
inline char *putdigitsof(char *end, T u) {
    while (u >= 10000) {    // four digits a division; the two pairs by multiplication
        uint32_t r = static_cast<uint32_t>(u % 10000);
        u /= 10000;
        uint32_t hi = (r * 5243) >> 19;     // r / 100, exactly for r below 43699
        end -= 4;
        std::memcpy(end, digitpairs + 2 * hi, 2);
        std::memcpy(end + 2, digitpairs + 2 * (r - 100 * hi), 2);
    }
    if (u >= 100) {
        end -= 2;
        std::memcpy(end, digitpairs + 2 * (u % 100), 2);
        u /= 100;
    }
    if (u >= 10) {
        end -= 2;
        std::memcpy(end, digitpairs + 2 * u, 2);
    } else {
        *--end = static_cast<char>('0' + u);
    }
    return end;
}

inline char *putdigits(char *end, uint64_t u) {
    if (u <= UINT32_MAX)
        return putdigitsof(end, static_cast<uint32_t>(u));
    return putdigitsof(end, u);
}

// The number of decimal digits of u.
inline int digitcount(uint64_t u) {
    static constexpr uint64_t powers[20] = {
        0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
        10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
        100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
        100000000000000000ULL, 1000000000000000000ULL, 10000000000000000000ULL};
    int t = (64 - __builtin_clzll(u | 1)) * 1233 >> 12;    // log10 from log2, at most 1 short
    return t + 1 - (u < powers[t]);
}

extern double zerosign;                 // -0.0, or 0.0 under --posix, where -0 is written "0"

// The text "%.30g" gives an integral f with |f| < 1e18 (-0 keeps its sign), written to buf
// (at least 21 bytes, NUL-terminated); returns its length, or -1 for any other value.
inline int wholetext(double f, char *buf) {
    if (f >= 0 && f < 4294967296.0 && !__builtin_signbit(f)) {    // the usual count or index
        uint32_t w = static_cast<uint32_t>(f);
        if (static_cast<double>(w) != f)
            return -1;
        char *end = buf + digitcount(w);
        *end = '\0';
        putdigitsof(end, w);
        return static_cast<int>(end - buf);
    }
    if (!(f > -1e18 && f < 1e18))
        return -1;
    int64_t v = static_cast<int64_t>(f);
    if (static_cast<double>(v) != f)
        return -1;
    char *b = buf;
    if (__builtin_signbit(f + zerosign))
        *b++ = '-';
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char *end = b + digitcount(u);
    *end = '\0';
    putdigits(end, u);
    return static_cast<int>(end - buf);
}

// The text of x as getsval gives it, and its length in n. A cell that holds only a whole
// number below 1e18 in magnitude (and is no field) gets its digits written into buf (at least
// 24 bytes) instead, and they do not become its string: the text of a whole number is the same
// whenever it is made, whatever CONVFMT holds, so nothing could tell the two apart.
[[gnu::always_inline]] inline const char *celltext(Cell *x, char *buf, size_t &n) {
    if ((x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM) {
        int k = wholetext(x->fval, buf);
        if (k >= 0) {
            n = static_cast<size_t>(k);
            return buf;
        }
    }
    const char *s = getsval(x);
    n = stringlength(x, s, false);
    return s;
}

// A double truncated toward zero into an int, clamped to its range; NaN gives 0.
inline int clampint(double v) {
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// The same into a 64-bit integer.
inline int64_t clampint64(double v) {
    if (v != v)
        return 0;
    if (v >= 9223372036854775808.0)
        return INT64_MAX;
    if (v < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}
