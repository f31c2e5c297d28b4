// builtins.cpp: the string and numeric built-in functions.
// bltin serves every function of the BLTIN group by its code; substr and index have their own.
#include "builtins.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "fields.h"
#include "io.h"
#include "utf8.h"

// A temporary holding the string s (copied).
[[gnu::always_inline]] static inline Cell *texttemp(const char *s, size_t n) {
    if (n < TEMPTEXT)
        return shorttemp(s, n);
    char *buf = tempbuf(n + 1);
    if (buf == nullptr)
        FATAL("out of memory in string built-in");
    memcpy(buf, s, n);
    buf[n] = 0;
    Cell *x = gettemp();
    x->sval = buf;
    x->flags = STR;
    return x;
}

Cell *slicetemp(Slice sl) {
    Cell *r = texttemp(sl.s, sl.n);
    if (sl.x != nullptr)
        tempfree(sl.x);
    return r;
}

namespace {

// Calls a math routine with the error indicator cleared, so only its own error is reported.
// An underflow to zero or a subnormal is not an error: the tiny result is the right answer.
double mathcall(double (*fn)(double), double v, const char *name) {
    errno = 0;
    double r = fn(v);
    if (errno == ERANGE && std::isfinite(r) && std::fabs(r) < DBL_MIN)
        errno = 0;
    return errcheck(r, name);
}


// toupper and tolower: a copy of the argument's string with the letters of one case mapped.
Cell *casemap(Cell *x, int code) {
    Cell *y = gettemp();
    setsval(y, getsval(x));
    tempfree(x);
    for (unsigned char *p = reinterpret_cast<unsigned char *>(y->sval); *p; p++) {
        if (code == B_TOUPPER && islower(*p))
            *p = static_cast<unsigned char>(toupper(*p));
        else if (code == B_TOLOWER && isupper(*p))
            *p = static_cast<unsigned char>(tolower(*p));
    }
    return y;
}

// fflush: everything for no argument or "", else the one open stream of that name.
double flushcall(Cell *x) {
    if (isrec(x) || *getsval(x) == 0) {
        flush_all();
        return 0;
    }
    FILE *fp = openfile(B_FFLUSH, getsval(x));
    if (fp == nullptr)
        return -1;
    return fflush(fp) == EOF ? -1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The forms that count characters, under --utf8 (utf8.h says what a character is).

double charlengthof(Cell *x) {
    if (isarr(x))
        return reinterpret_cast<Array *>(x->sval)->count;
    const char *s = getsval(x);
    return static_cast<double>(charlength(x, s, false));
}

Slice charsubstr(Cell *x, const char *s, const KnownLength *known, bool variable, double mv,
                 bool hasn, double nv, bool &ascii) {
    size_t len = known != nullptr ? known->len : measureknown(x, s, variable, known);
    ascii = false;
    // A remembered string is looked at to its end, or to its first byte that is not ASCII,
    // once: a string all ASCII is then cut by bytes in line (substrslice), and what follows
    // knows where the ASCII bytes of any other end.
    size_t head = known != nullptr ? checkascii(s, *known) : 0;
    int k = static_cast<int>(len) + 1;
    if (k <= 1) {
        tempfree(x);
        return {nullptr, "", 0};
    }
    int m, n;
    substrbounds(k, mv, hasn, nv, m, n);
    // Counted in bytes, the part is the one counted in characters when every byte before its
    // end is ASCII; when it runs to the end, when every byte before its start is.
    size_t end = static_cast<size_t>(m - 1 + n);
    bool tail = end + 1 >= static_cast<size_t>(k);
    size_t before = tail ? static_cast<size_t>(m - 1) : end;
    if (known != nullptr ? head < before : !u8ascii(s, before))
        return charslice(x, s, len, mv, hasn, nv);
    // only the bytes before it were looked at when it runs to the end, unless all were
    ascii = !tail || head >= end;
    if (dbg)
        printf("substr: m=%d, n=%d, s=%s\n", m, n, s);
    return {x, s + m - 1, static_cast<size_t>(n)};
}

Slice charslice(Cell *x, const char *s, size_t len, double mv, bool hasn, double nv) {
    if (len == 0) {
        tempfree(x);
        return {nullptr, "", 0};
    }
    int m = mv >= 1 && mv < 2147483647.0 ? static_cast<int>(mv) : clampint(mv);
    size_t skip = m <= 1 ? 0 : static_cast<size_t>(m) - 1;
    size_t want = 0;
    if (hasn) {
        int c = nv >= 0 && nv < 2147483647.0 ? static_cast<int>(nv) : clampint(nv);
        want = c < 0 ? 0 : static_cast<size_t>(c);
    }
    // Where the bytes are characters, positions in one are positions in the other.
    size_t look = std::min(len, hasn ? skip + want : skip);
    size_t from, to;
    if (u8ascii(s, look)) {
        from = std::min(skip, len);
        to = hasn ? std::min(skip + want, len) : len;
    } else {
        from = u8offset(s, len, skip);
        to = hasn ? from + u8offset(s + from, len - from, want) : len;
    }
    if (dbg)
        printf("substr: m=%d, n=%zu, s=%s\n", m < 1 ? 1 : m, u8count(s + from, to - from), s);
    return {x, s + from, to - from};
}

// index(s, t) by characters: t must begin and end where characters of s do.
Cell *sindex8(Node **a, int) {
    Cell *x = execute(a[0]);
    Cell *y = execute(a[1]);
    const char *s1 = getsval(x);
    const char *s2 = y == x ? s1 : getsval(y);
    double v = 0;
    if (*s1 != '\0') {
        size_t n2 = strlen(s2);
        for (const char *p = strstr(s1, s2); p != nullptr; p = strstr(p + 1, s2)) {
            if (u8inside(s1, p) == 0 && u8inside(s1, p + n2) == 0) {
                v = static_cast<double>(u8count(s1, static_cast<size_t>(p - s1)) + 1);
                break;
            }
        }
    }
    tempfree(x);
    if (y != x)
        tempfree(y);
    Cell *r = gettemp();
    setfval(r, v);
    return r;
}

Cell *substr8(Node **a, int) {
    bool ascii;
    return slicetemp(substrslice<false, false, true>(a, &ascii));
}

namespace {

// toupper and tolower mapping every letter with a single-character case mapping.
[[gnu::noinline]] Cell *charcase(Cell *x, int code) {
    const char *s = getsval(x);
    size_t n;
    char *t = u8casemap(s, stringlength(x, s, false), code == B_TOUPPER, &n);
    if (t == nullptr)
        FATAL("out of memory in %s", code == B_TOUPPER ? "toupper" : "tolower");
    tempfree(x);
    Cell *y = gettemp();
    y->sval = t;
    y->flags = STR;
    return y;
}

} // namespace

double lengthof(Cell *x) {
    if (isarr(x))
        return reinterpret_cast<Array *>(x->sval)->count;
    return static_cast<double>(stringlength(x, getsval(x), false));
}

// substr(s, m[, n]) under --posix, x holding s and more the nodes of m and n: the characters
// (bytes, or with U8 characters) at the positions m to m + n - 1 that s has, so a start below
// 1 leaves fewer than n. The numbers are read as substrslice reads them, truncated toward zero;
// once a start below 1 has taken its toll of n, the rest is as substrslice makes it.
template <bool U8>
[[gnu::noinline]] static Cell *posixsubstr(Cell *x, Node *more) {
    Cell *y = execute(more);
    Cell *z = more->next != nullptr ? execute(more->next) : nullptr;
    double mv = getfval(y);
    double nv = z != nullptr ? getfval(z) : 0;
    tempfree(y);
    if (z != nullptr)
        tempfree(z);
    int m = clampint(mv);
    if (m < 1) {
        nv = clampint(nv) + (m - 1.0);  // the positions m to 0 are none of the string's
        mv = 1;
    }
    const char *s = getsval(x);
    size_t len = stringlength(x, s, false);
    if (U8)
        return slicetemp(charslice(x, s, len, mv, z != nullptr, nv));
    size_t from = std::min(static_cast<size_t>(clampint(mv)) - 1, len);
    size_t to = len;
    if (z != nullptr) {
        int c = clampint(nv);
        to = c <= 0 ? from : std::min(from + static_cast<size_t>(c), len);
    }
    if (dbg)
        printf("substr: m=%zu, n=%zu, s=%s\n", from + 1, to - from, s);
    return slicetemp({x, s + from, to - from});
}

// bltin, and with U8 its form under --utf8, where length, toupper and tolower count and map
// characters.
template <bool U8>
static Cell *bltincall(Node **a) {
    int code = ptoi(a[0]);
    Cell *x = execute(a[1]);
    Node *nextarg = a[1]->next;
    double u = 0;
    switch (code) {
    case B_LENGTH:
        u = U8 ? charlengthof(x) : lengthof(x);
        break;
    case B_SQRT:
        u = mathcall(std::sqrt, getfval(x), "sqrt");
        break;
    case B_EXP:
        u = mathcall(std::exp, getfval(x), "exp");
        break;
    case B_LOG:
        u = mathcall(std::log, getfval(x), "log");
        break;
    case B_INT: {
        double ip;
        modf(getfval(x), &ip);
        u = ip;     // the sign of a negative zero is kept: int(-0.5) is -0
        break;
    }
    case B_SYSTEM:
        if (safe)       // the parser refuses it already; never start a command in safe mode
            FATAL("system is unsafe");
        fflush(stdout);
        u = system(getsval(x)) / 256.0;
        break;
    case B_RAND:
        u = (rand() % 2147483647) / 2147483647.0;
        break;
    case B_SRAND: {
        static double lastseed = 0;     // the seed of the last call; 0 before the first
        double seed = isrec(x) ? static_cast<double>(time(nullptr)) : getfval(x);
        srand(static_cast<unsigned int>(static_cast<uint64_t>(clampint64(seed)) & 0xffffffffu));
        u = posixmode ? lastseed : seed;    // under --posix, the previous seed
        lastseed = seed;
        break;
    }
    case B_SIN:
        u = sin(getfval(x));
        break;
    case B_COS:
        u = cos(getfval(x));
        break;
    case B_ATAN2:
        if (nextarg != nullptr) {
            double v = getfval(x);
            Cell *y = execute(nextarg);
            u = atan2(v, getfval(y));
            tempfree(y);
            nextarg = nextarg->next;
        } else {
            WARNING("atan2 requires two arguments; returning 1.0");
            u = 1.0;
        }
        break;
    case B_TOUPPER:
    case B_TOLOWER:     // surplus arguments are neither reported nor evaluated
        return U8 ? charcase(x, code) : casemap(x, code);
    case B_FFLUSH:
        u = flushcall(x);
        break;
    default:
        if (code == B_POSIXSUBSTR)      // only made under --posix
            return posixsubstr<U8>(x, nextarg);
        FATAL("illegal function type %d", code);
    }
    tempfree(x);
    x = gettemp();
    setfval(x, u);
    if (nextarg != nullptr) {
        WARNING("warning: function has too many arguments");
        for (; nextarg != nullptr; nextarg = nextarg->next) {
            Cell *y = execute(nextarg);
            tempfree(y);
        }
    }
    return x;
}

Cell *bltin(Node **a, int) {
    return bltincall<false>(a);
}

Cell *bltin8(Node **a, int) {
    return bltincall<true>(a);
}

Cell *substr(Node **a, int) {
    return slicetemp(substrslice(a));
}

// index(s, t): the position of the first occurrence of t in s, counting from 1, or 0.
Cell *sindex(Node **a, int) {
    Cell *x = execute(a[0]);
    Cell *y = execute(a[1]);
    // Both strings are taken after both arguments ran, so neither can be freed by the other's
    // evaluation; the same cell twice is read once.
    const char *s1 = getsval(x);
    const char *s2 = y == x ? s1 : getsval(y);
    // The library's search takes time in proportion to the lengths, whatever the strings.
    double v = 0;
    if (*s1 != '\0') {     // index("", "") is 0
        if (const char *p = strstr(s1, s2))
            v = static_cast<double>(p - s1 + 1);
    }
    tempfree(x);
    if (y != x)
        tempfree(y);
    Cell *r = gettemp();
    setfval(r, v);
    return r;
}
