// printf.cpp: the printf statement and the sprintf function.
// format() walks an AWK format string and hands each conversion, one at a time, to snprintf.
//
// Every conversion is parsed into its flags, width, precision, length modifiers and letter
// and then rebuilt in a normalised form whose argument type we choose ourselves, so no format
// text from the program can make snprintf read an argument of the wrong type: %hd, %Lf, %lc
// and %ls all get exactly the type they are passed.  Numbers that do not fit the integer type
// of a conversion are clamped for %d and %i; %o %u %x %X print the low bits of the value
// truncated to 64 bits (clamped there); infinities and NaN print as "inf", "-inf" and "nan"
// padded to the width.  The output buffer grows to
// whatever snprintf reports it needs, so no conversion is ever cut short.
#include "printf.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "buffer.h"
#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "io.h"
#include "utf8.h"

namespace {

constexpr int NUMROOM = 50;     // room assumed for the text of any converted number
constexpr int GRANMAX = 1 << 20;    // largest growth granule
constexpr int KEEPMAX = 4 << 20;    // a scratch buffer larger than this is not kept for reuse
constexpr int WIDEPAD = 1 << 16;    // wider conversions are padded here rather than by snprintf
constexpr int FLOATPREC = 1500;     // digits enough for the exact expansion of any double

// U8STRING and U8CHARACTER are %s and %c under --utf8, counting characters.
enum Conv { FLOATING, LONGINT, INTEGER, STRING, CHARACTER, ODD, U8STRING, U8CHARACTER };

// A scratch buffer reused from one statement to the next. The statement in progress borrows
// the pool's buffer; a printf nested inside another (through a function called from one of its
// arguments) finds the pool busy and works in a buffer of its own. The destructor gives the
// (possibly grown) buffer back, also when exit unwinds through a printf.
struct Pool {
    char *buf = nullptr;        // kept between statements; still reachable at exit
    int size = 0;
    bool busy = false;
};

Pool outpool, specpool, fmtpool;

struct Scratch {
    Pool *pool = nullptr;       // the pool borrowed from, or null for a private buffer
    char *buf = nullptr;
    int size = 0;
    Scratch(Pool &p, int want, const char *fatalmsg) {
        if (!p.busy) {
            p.busy = true;
            pool = &p;
            buf = p.buf;
            size = p.size;
        }
        if (size < want) {
            char *nb = static_cast<char *>(realloc(buf, want));
            if (nb == nullptr)
                FATAL("%s", fatalmsg);
            buf = nb;
            size = want;
            if (pool != nullptr)
                pool->buf = buf, pool->size = size;
        }
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch() {
        if (pool != nullptr && size <= KEEPMAX) {
            pool->buf = buf;
            pool->size = size;
        } else {
            free(buf);      // a private buffer, or one grown too large to keep
            if (pool != nullptr)
                pool->buf = nullptr, pool->size = 0;
        }
        if (pool != nullptr)
            pool->busy = false;
    }
};

// The growth granule: the record size, which may have grown with a long record, capped so
// that buffers stay of a size worth keeping and rounding can never overflow an int.
inline int quantum() { return recsize <= 0 ? 8192 : recsize < GRANMAX ? recsize : GRANMAX; }

inline bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isdig(int c) { return c >= '0' && c <= '9'; }
inline bool isflag(int c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }

// The bits an unsigned conversion prints for v (finite): values in [2^63, 2^64) keep their
// unsigned value, others go through a signed long (so -1 prints as all ones).
unsigned long ulongbits(double v) {
    if (v >= 9223372036854775808.0 && v < 18446744073709551616.0)
        return static_cast<unsigned long>(v);
    return static_cast<unsigned long>(clampint64(v));
}

// One conversion directive taken apart.
struct Directive {
    char flags[8];      // distinct flags among "-+ #0", NUL-terminated
    int width;          // -1 when absent
    int prec;           // -1 when absent
    int charprec;       // U8STRING: the precision, in characters (prec is then -1)
    bool lbefore;       // an 'l' directly precedes the letter
    int letter;         // conversion letter, 0 when the format ended first
};

// Reads a decimal number that starts at *p, clamped to int.
int readnum(const char **p) {
    long long n = 0;
    while (isdig(**p)) {
        if (n < std::numeric_limits<int>::max())
            n = n * 10 + (**p - '0');
        (*p)++;
    }
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(n);
}

// Parses the text of one directive ("%-5.2f"). Returns false for text that the C
// formatter would not accept as a single conversion (for example "%5-d" or "%1$d").
bool parsedirective(const char *t, Directive *sp) {
    const char *p = t + 1;
    int nf = 0;
    sp->flags[0] = 0;
    for (; isflag(*p); p++) {
        if (*p != '\'' && !strchr(sp->flags, *p)) {
            sp->flags[nf++] = *p;
            sp->flags[nf] = 0;
        }
    }
    sp->width = isdig(*p) ? readnum(&p) : -1;
    sp->prec = -1;
    if (*p == '.') {
        p++;
        sp->prec = readnum(&p);
    }
    sp->lbefore = false;
    while (*p == 'h' || *p == 'l' || *p == 'L') {
        sp->lbefore = (*p == 'l');
        p++;
    }
    sp->letter = *p;
    if (!isletter(*p) || p[1] != 0)
        return false;
    return true;
}

// Writes the normalised conversion for sp with the given modifier and letter into out.
void builddirective(char *out, const Directive *sp, const char *mod, int letter, bool keepprec) {
    char *o = out;
    *o++ = '%';
    for (const char *f = sp->flags; *f; f++)
        *o++ = *f;
    if (sp->width >= 0)
        o += snprintf(o, 16, "%d", sp->width);
    if (keepprec && sp->prec >= 0)
        o += snprintf(o, 16, ".%d", sp->prec);
    while (*mod)
        *o++ = *mod++;
    *o++ = static_cast<char>(letter);
    *o = 0;
}

// The class of sp's conversion. Under --utf8 the precision of %s moves to charprec, so that
// nothing reading prec as a count of bytes sees it.
[[gnu::always_inline]] inline Conv classify(Directive *sp) {
    switch (sp->letter) {
    case 'e': case 'f': case 'g': case 'E': case 'G':
        return FLOATING;
    case 'd': case 'i':
        return LONGINT;
    case 'o': case 'u': case 'x': case 'X':
        return sp->lbefore ? LONGINT : INTEGER;
    case 's':
        if (utf8mode) {
            sp->charprec = sp->prec;
            sp->prec = -1;
            return U8STRING;
        }
        return STRING;
    case 'c':
        return utf8mode ? U8CHARACTER : CHARACTER;
    default:
        return ODD;
    }
}

// The state of one call of format: the output buffer and how much of it is used.
struct Out {
    char **pbuf;
    int *psize;
    long long len;      // bytes produced so far
};

// Fails when n more bytes after the output so far (plus the terminator) cannot fit any buffer.
void reservelimit(Out *o, long long n, const char *fmt) {
    long long need = o->len + n + 1;
    if (need <= std::numeric_limits<int>::max() - static_cast<long long>(GRANMAX))
        return;     // the usual case: below the limit for any granule
    if (need > std::numeric_limits<int>::max() - static_cast<long long>(quantum()))
        FATAL("huge string/format (%lld chars) in printf %.30s... ran format() out of memory",
              need, fmt);
}

// Makes room for n more bytes after the output so far (plus the terminator).
void reserve(Out *o, long long n, const char *fmt) {
    reservelimit(o, n, fmt);
    long long need = o->len + n + 1;
    if (need > *o->psize) {
        adjbuf(o->pbuf, o->psize, static_cast<int>(need), quantum(), nullptr, "format");
    }
}

// Formats one value at the end of the output; grows the buffer until the text fits whole.
// Returns the number of bytes snprintf produced.
template <typename T>
long long emit(Out *o, const char *conv, T value, const char *fmt) {
    for (;;) {
        long long room = *o->psize - o->len;
        int n = snprintf(*o->pbuf + o->len, static_cast<size_t>(room), conv, value);
        if (n < 0)
            FATAL("printf conversion %s in %.30s... cannot be formatted", conv, fmt);
        if (n < room)
            return n;
        reserve(o, n, fmt);
    }
}

// Copies the n bytes at s to d, or n blanks when s is null. Up to 16 bytes, the usual size of
// a field, a number or its padding, go by two overlapping copies of a fixed size, which touch
// no byte outside the n.
inline void putshort(char *d, const char *s, size_t n) {
    auto two = [&](size_t k) {
        if (s == nullptr) {
            memset(d, ' ', k);
            memset(d + n - k, ' ', k);
        } else {
            memcpy(d, s, k);
            memcpy(d + n - k, s + n - k, k);
        }
    };
    if (n > 16) {
        if (s == nullptr)
            memset(d, ' ', n);
        else
            memcpy(d, s, n);
    } else if (n >= 8) {
        two(8);
    } else if (n >= 4) {
        two(4);
    } else if (n > 0) {
        d[0] = s == nullptr ? ' ' : s[0];
        d[n / 2] = s == nullptr ? ' ' : s[n / 2];
        d[n - 1] = s == nullptr ? ' ' : s[n - 1];
    }
}

// Appends n bytes from s.
void append(Out *o, const char *s, long long n, const char *fmt) {
    reserve(o, n, fmt);
    putshort(*o->pbuf + o->len, s, static_cast<size_t>(n));
    o->len += n;
    (*o->pbuf)[o->len] = 0;
}

// Text of an integer conversion of a value that is not finite: "inf", "-inf" or "nan",
// with the flags '-' (and '+', ' ' for the sign) and the width honoured.
void emitnonfinite(Out *o, const Directive *sp, double v, const char *fmt) {
    const char *sign = "";
    if (std::signbit(v) && !std::isnan(v))
        sign = "-";
    else if (strchr(sp->flags, '+'))
        sign = "+";
    else if (strchr(sp->flags, ' '))
        sign = " ";
    char text[8];
    snprintf(text, sizeof text, "%s%s", sign, std::isnan(v) ? "nan" : "inf");
    char conv[40];
    Directive s2 = *sp;
    s2.flags[0] = strchr(sp->flags, '-') ? '-' : 0;
    s2.flags[1] = 0;
    builddirective(conv, &s2, "", 's', false);
    o->len += emit(o, conv, text, fmt);
}

// Substitutes the value of one '*' at the end of the directive text.
void putstar(char **pspec, int *pspecsz, char **pq, int v, const char *fmt) {
    if (!adjbuf(pspec, pspecsz, static_cast<int>(*pq - *pspec) + 51, quantum(), pq, nullptr))
        FATAL("format item %.30s... ran format() out of memory", fmt);
    if (v < 0 && *pq > *pspec && (*pq)[-1] == '.') {
        (*pq)--;        // a negative precision means none: drop the '.' as well
        return;
    }
    *pq += snprintf(*pq, 16, "%d", v);
}

void convert(Out *o, const char *dirtext, const Directive &sp, Conv kind, Cell *x, const char *fmt);

// Whether %c of x is the number 0, which produces one NUL byte and no padding.
bool charisnul(Cell *x) { return isnum(x) && getfval(x) == 0; }

// Whether a conversion asks for so much padding that it is produced by widepad.
bool iswide(const Directive &sp, Conv kind, Cell *x) {
    if (kind == ODD)
        return false;
    if ((kind == LONGINT || kind == INTEGER) && sp.prec > WIDEPAD)
        return true;
    if (kind == FLOATING && sp.prec > FLOATPREC)
        return true;
    return sp.width > WIDEPAD && !((kind == CHARACTER || kind == U8CHARACTER) && charisnul(x));
}

// Inserts count copies of c at offset at of the output.
void insertfill(Out *o, long long at, long long count, char c, const char *fmt) {
    reserve(o, count, fmt);
    char *t = *o->pbuf + at;
    memmove(t + count, t, static_cast<size_t>(o->len - at));
    memset(t, c, static_cast<size_t>(count));
    o->len += count;
    (*o->pbuf)[o->len] = 0;
}

// Offset, within the n bytes of text t, of the first (hexadecimal) digit after a sign and a
// "0x" prefix; -1 when no digit is there (inf, nan).
long long digitstart(const char *t, long long n) {
    long long at = n > 0 && strchr("+- ", t[0]) != nullptr ? 1 : 0;
    if (n - at >= 2 && t[at] == '0' && (t[at + 1] == 'x' || t[at + 1] == 'X'))
        at += 2;
    return at < n && isxdigit(static_cast<unsigned char>(t[at])) ? at : -1;
}

// A conversion with a very wide field or a very long precision. The C formatter pads a
// gigabyte field slowly (and twice, since the first try only measures), so the text is
// produced without the width, and integers without the precision, and the zeros and blanks
// are filled in here. A double's exact decimal expansion ends within FLOATPREC digits, so a
// longer precision only adds zeros: before the exponent of %e, at the end of %f, and for %g
// only with the '#' flag. The '0' flag pads numbers after the sign and any "0x" prefix, and
// integers only without a precision; "inf", "nan" and strings are padded with blanks.
void widepad(Out *o, const char *dirtext, const Directive &sp, Conv kind, Cell *x, const char *fmt) {
    bool isint = kind == LONGINT || kind == INTEGER;
    if ((kind == CHARACTER || kind == U8CHARACTER) && !isnum(x) && getsval(x)[0] == 0) {
        // the text ends at the empty string's NUL: only the padding before it remains
        if (strchr(sp.flags, '-') == nullptr)
            insertfill(o, o->len, sp.width - 1, ' ', fmt);
        return;
    }
    Directive bare = sp;
    bare.width = -1;
    int nf = 0;
    for (const char *f = sp.flags; *f; f++)
        if (*f != '-' && *f != '0')
            bare.flags[nf++] = *f;
    bare.flags[nf] = 0;
    if (isint && sp.prec > WIDEPAD)
        bare.prec = -1;
    if (kind == FLOATING && sp.prec > FLOATPREC)
        bare.prec = FLOATPREC;
    long long before = o->len;
    convert(o, dirtext, bare, kind, x, fmt);
    const char *t = *o->pbuf + before;
    long long digits = digitstart(t, o->len - before);
    if (digits >= 0 && isint && sp.prec > WIDEPAD && o->len - before - digits < sp.prec)
        insertfill(o, before + digits, sp.prec - (o->len - before - digits), '0', fmt);
    if (digits >= 0 && kind == FLOATING && sp.prec > FLOATPREC) {
        const char *e = sp.letter == 'f' ? nullptr : strpbrk(t, "eE");
        if ((sp.letter != 'g' && sp.letter != 'G') || strchr(sp.flags, '#') != nullptr)
            insertfill(o, e != nullptr ? before + (e - t) : o->len, sp.prec - FLOATPREC, '0', fmt);
    }
    long long n = o->len - before;
    if (kind == U8STRING || kind == U8CHARACTER)    // the width counts characters
        n = static_cast<long long>(u8count(*o->pbuf + before, static_cast<size_t>(n)));
    if (n >= sp.width)
        return;
    long long pad = sp.width - n;
    if (strchr(sp.flags, '-') != nullptr) {
        insertfill(o, o->len, pad, ' ', fmt);
        return;
    }
    bool zeros = strchr(sp.flags, '0') != nullptr && digits >= 0 &&
                 (kind == FLOATING || (isint && sp.prec < 0));
    insertfill(o, before + (zeros ? digits : 0), pad, zeros ? '0' : ' ', fmt);
}

// ---------------------------------------------------------------------------------------------
// The commonest conversions, %s, %d and %.Nf with at most the '-' flag, a width and (for %s)
// a precision, are produced here without the C formatter, byte for byte as it produces them.

// Appends the n bytes of t padded with blanks to sp's width, on the right with '-'.
void putpadded(Out *o, const char *t, long long n, const Directive &sp, const char *fmt) {
    long long pad = sp.width > n ? sp.width - n : 0;
    reserve(o, n + pad, fmt);
    char *d = *o->pbuf + o->len;
    bool left = sp.flags[0] == '-';
    if (!left) {
        putshort(d, nullptr, static_cast<size_t>(pad));
        d += pad;
    }
    putshort(d, t, static_cast<size_t>(n));
    d += n;
    if (left) {
        putshort(d, nullptr, static_cast<size_t>(pad));
        d += pad;
    }
    *d = 0;
    o->len += n + pad;
}


// The text of %.{prec}f for v, for prec <= 4 and |v| < 1e14, in buf (40 bytes); its length,
// or -1 outside that range. v * 10^prec is exact in a long double of 64 or more mantissa
// bits (5^4 needs 10 bits beside the double's 53), so rounding it to an integer in the
// current (nearest, ties to even) mode rounds the exact value as the C formatter does.
int fixedpoint(double v, int prec, char *buf) {
    static const long double pow5[] = {1, 5, 25, 125, 625};
    static const long double pow2[] = {1, 2, 4, 8, 16};
    static const unsigned long long pow10[] = {1, 10, 100, 1000, 10000};
    if (std::numeric_limits<long double>::digits < 64 || prec > 4 || !(std::fabs(v) < 1e14))
        return -1;
    long double scaled = static_cast<long double>(v) * pow5[prec] * pow2[prec];    // both exact
    unsigned long long q = static_cast<unsigned long long>(std::fabs(std::rint(scaled)));
    char digits[40];
    char *end = digits + sizeof digits;
    char *d = end;
    if (prec > 0) {
        unsigned long long frac = q % pow10[prec];
        for (int i = 0; i < prec; i++, frac /= 10)
            *--d = static_cast<char>('0' + frac % 10);
        *--d = '.';
    }
    d = putdigits(d, q / pow10[prec]);
    if (std::signbit(v))
        *--d = '-';
    int n = static_cast<int>(end - d);
    memcpy(buf, d, static_cast<size_t>(n));
    return n;
}

// Produces a conversion without the C formatter when it is one of the common forms; false,
// having produced nothing, otherwise.
bool convertplain(Out *o, const Directive &sp, Conv kind, Cell *x, const char *fmt) {
    if (sp.flags[0] != 0 && (sp.flags[0] != '-' || sp.flags[1] != 0))
        return false;
    char buf[40];
    switch (kind) {
    case STRING: {
        const char *s = getsval(x);
        long long n = static_cast<long long>(strlen(s));
        if (sp.prec >= 0 && n > sp.prec)
            n = sp.prec;
        putpadded(o, s, n, sp, fmt);
        return true;
    }
    case U8STRING: {    // ASCII text: its characters are its bytes
        const char *s = getsval(x);
        long long n = static_cast<long long>(strlen(s));
        if (sp.charprec >= 0 && n > sp.charprec)
            n = sp.charprec;
        if (!u8ascii(s, static_cast<size_t>(n)))
            return false;
        putpadded(o, s, n, sp, fmt);
        return true;
    }
    case LONGINT: {
        if (sp.prec >= 0 || (sp.letter != 'd' && sp.letter != 'i'))
            return false;
        double v = getfval(x);
        if (!std::isfinite(v))
            return false;
        long l = clampint64(v);
        unsigned long long u = l < 0 ? 0ULL - static_cast<unsigned long long>(l)
                                     : static_cast<unsigned long long>(l);
        char *end = buf + sizeof buf;
        char *d = putdigits(end, u);
        if (l < 0)
            *--d = '-';
        putpadded(o, d, end - d, sp, fmt);
        return true;
    }
    case FLOATING: {
        if (sp.letter != 'f' || sp.prec < 0)
            return false;
        int n = fixedpoint(getfval(x), sp.prec, buf);
        if (n < 0)
            return false;
        putpadded(o, buf, n, sp, fmt);
        return true;
    }
    default:
        return false;
    }
}

// %s and %c under --utf8: the width and the precision of %s count characters, and %c of a
// number writes that code point (U+FFFD for a number that is none).
[[gnu::noinline]] void convertchars(Out *o, const Directive &sp, Conv kind, Cell *x, const char *fmt) {
    char one[4];
    const char *s;
    size_t n;
    if (kind == U8CHARACTER && isnum(x)) {
        double v = getfval(x);
        uint32_t c = v >= 1 && v < U8MAX + 1.0 ? static_cast<uint32_t>(v) : 0xFFFD;
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        n = static_cast<size_t>(u8encode(c, one));
        s = one;
    } else {
        s = getsval(x);
        if (kind == U8CHARACTER)
            n = static_cast<size_t>(u8len(s));
        else
            n = sp.charprec >= 0 ? u8offset(s, strlen(s), static_cast<size_t>(sp.charprec)) : strlen(s);
    }
    // Padded with blanks as the C formatter pads %s, whatever other flags there are: on the
    // right with '-', else on the left; the width in bytes is the width in characters plus the
    // bytes beyond one of each character.
    Directive d = sp;
    d.flags[0] = strchr(sp.flags, '-') != nullptr ? '-' : 0;
    d.flags[1] = 0;
    if (d.width > 0)
        d.width += static_cast<int>(n - u8count(s, n));
    putpadded(o, s, static_cast<long long>(n), d, fmt);
}

// Produces the text of the conversion dirtext (taken apart in sp, of class kind) for the
// argument x at the end of the output.
void convertformatted(Out *o, const char *dirtext, const Directive &sp, Conv kind, Cell *x, const char *fmt);

void convert(Out *o, const char *dirtext, const Directive &sp, Conv kind, Cell *x, const char *fmt) {
    // A width or number precision that no buffer can hold fails at once, before the C
    // formatter spends seconds producing gigabytes of padding only to overflow its count.
    long long most = static_cast<long long>(sp.width > 0 ? sp.width : 0) +
                     (kind != STRING && sp.prec > 0 ? sp.prec : 0);
    if (kind != ODD)
        reservelimit(o, most + NUMROOM, fmt);
    if (iswide(sp, kind, x)) {
        widepad(o, dirtext, sp, kind, x, fmt);
        return;
    }
    if (!convertplain(o, sp, kind, x, fmt))
        convertformatted(o, dirtext, sp, kind, x, fmt);
}

// The conversions convertplain leaves, through the C formatter.
[[gnu::noinline]] void convertformatted(Out *o, const char *dirtext, const Directive &sp, Conv kind,
                                       Cell *x, const char *fmt) {
    char conv[48];
    switch (kind) {
    case FLOATING:
        builddirective(conv, &sp, "", sp.letter, true);
        o->len += emit(o, conv, getfval(x), fmt);
        break;
    case LONGINT:
    case INTEGER: {
        double v = getfval(x);
        if (!std::isfinite(v)) {
            emitnonfinite(o, &sp, v, fmt);
            break;
        }
        bool issigned = sp.letter == 'd' || sp.letter == 'i';
        if (kind == INTEGER) {
            builddirective(conv, &sp, "", sp.letter, true);
            o->len += emit(o, conv, static_cast<unsigned int>(ulongbits(v)), fmt);
        } else if (issigned) {
            builddirective(conv, &sp, "l", 'd', true);
            o->len += emit(o, conv, clampint64(v), fmt);
        } else {
            builddirective(conv, &sp, "l", sp.letter, true);
            o->len += emit(o, conv, ulongbits(v), fmt);
        }
        break;
    }
    case STRING: {
        const char *s = getsval(x);
        reserve(o, static_cast<long long>(strlen(s)) + (sp.width > 0 ? sp.width : 0), fmt);
        builddirective(conv, &sp, "", 's', true);
        o->len += emit(o, conv, s, fmt);
        break;
    }
    case CHARACTER:
        builddirective(conv, &sp, "", 'c', false);
        if (isnum(x)) {
            double v = getfval(x);
            if (v == 0) {
                append(o, "", 1, fmt);      // exactly one NUL byte, width unused
                break;
            }
            // the code reduced to a byte; snprintf's count keeps a NUL it produces
            o->len += emit(o, conv, clampint(v), fmt);
        } else {
            const char *s = getsval(x);
            long long before = o->len;
            emit(o, conv, static_cast<int>(static_cast<unsigned char>(s[0])), fmt);
            // the text ends at the first NUL: an empty string leaves only leading padding
            o->len = before + static_cast<long long>(strlen(*o->pbuf + before));
        }
        break;
    case U8CHARACTER:
        if ((isnum(x) && getfval(x) == 0) || (!isnum(x) && getsval(x)[0] == 0)) {
            convertformatted(o, dirtext, sp, CHARACTER, x, fmt);    // a NUL byte, as in bytes
            break;
        }
        convertchars(o, sp, kind, x, fmt);
        break;
    case U8STRING:
        convertchars(o, sp, kind, x, fmt);
        break;
    case ODD: {
        append(o, dirtext, static_cast<long long>(strlen(dirtext)), fmt);
        const char *s = getsval(x);
        append(o, s, static_cast<long long>(strlen(s)), fmt);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// A printf in a record loop formats with the same text every time. A short format without '*'
// is taken apart once into the steps below, and later calls with the same text run the steps:
// the same appends, reservations, warnings, argument checks and conversions as the walk in
// format() makes, without finding and parsing each directive again.

enum StepKind { PLAINTEXT, PERCENT, DIRECTIVE };

struct Step {
    StepKind what;
    int at;             // PLAINTEXT: offset of the text in the format; DIRECTIVE: of its text in dirtexts
    int len;            // PLAINTEXT: its length
    Directive sp;       // DIRECTIVE: taken apart
    Conv kind;
};

struct Plan {
    std::string text;       // the format
    std::string dirtexts;   // the text of each directive, NUL-terminated, one after another
    std::vector<Step> steps;
    int users = 0;          // formats running the plan: it is not rebuilt under them
};

constexpr size_t PLANTEXTMAX = 256;     // longer formats are walked every time
constexpr int PLANS = 4;
Plan plans[PLANS];
int nextplan;           // the plan to rebuild next when no plan matches

// Takes the format s apart into p's steps as format() walks it; false for a format with '*',
// whose directives depend on the arguments.
bool buildplan(Plan *p, const char *s) {
    p->text.assign(s);
    p->dirtexts.clear();
    p->steps.clear();
    const char *base = s;
    while (*s) {
        if (*s != '%') {
            const char *e = strchr(s, '%');
            long long n = e != nullptr ? e - s : static_cast<long long>(strlen(s));
            p->steps.push_back(Step{PLAINTEXT, static_cast<int>(s - base), static_cast<int>(n), {}, ODD});
            s += n;
            continue;
        }
        if (s[1] == '%') {
            p->steps.push_back(Step{PERCENT, 0, 0, {}, ODD});
            s += 2;
            continue;
        }
        // the directive runs up to and including its letter, or to the end of the format
        const char *start = s;
        for (;;) {
            if (*s == 0)
                break;
            if (*s == '*')
                return false;
            char c = *s++;
            if (s - start > 1 && isletter(c) && c != 'l' && c != 'h' && c != 'L')
                break;
        }
        Step st{DIRECTIVE, static_cast<int>(p->dirtexts.size()), 0, {}, ODD};
        p->dirtexts.append(start, static_cast<size_t>(s - start));
        p->dirtexts.push_back('\0');
        st.kind = parsedirective(p->dirtexts.c_str() + st.at, &st.sp) ? classify(&st.sp) : ODD;
        p->steps.push_back(st);
    }
    return true;
}

// The plan for the format s, built when no plan holds it; null when s is not worth a plan or
// cannot have one, or when every plan is in use by a format in progress.
Plan *findplan(const char *s) {
    size_t n = strlen(s);
    if (n > PLANTEXTMAX)
        return nullptr;
    for (Plan &p : plans)
        if (p.text.size() == n && !p.steps.empty() && memcmp(p.text.data(), s, n) == 0)
            return &p;
    for (int tries = 0; tries < PLANS; tries++) {
        Plan *p = &plans[nextplan];
        nextplan = (nextplan + 1) % PLANS;
        if (p->users > 0)
            continue;
        if (buildplan(p, s) && !p->steps.empty())
            return p;
        p->text.clear();
        p->steps.clear();
        return nullptr;
    }
    return nullptr;
}

// Marks a plan in use while a format runs it, also when exit unwinds through an argument.
struct PlanUse {
    Plan *p;
    explicit PlanUse(Plan *plan) : p(plan) { p->users++; }
    PlanUse(const PlanUse &) = delete;
    PlanUse &operator=(const PlanUse &) = delete;
    ~PlanUse() { p->users--; }
};

// format() by the plan p of the format fmt.
// Ends the formatted text of len bytes; the surplus arguments from a on are evaluated for
// their side effects only. Returns the length.
int finishformat(char **pbuf, long long len, Node *a) {
    (*pbuf)[len] = 0;
    for (; a != nullptr; a = a->next) {
        Cell *x = execute(a);
        tempfree(x);
    }
    return static_cast<int>(len);
}

int runplan(Plan *p, char **pbuf, int *pbufsize, const char *fmt, Node *a) {
    PlanUse use(p);
    Out o{pbuf, pbufsize, 0};
    reserve(&o, 0, fmt);
    (*pbuf)[0] = 0;
    for (const Step &st : p->steps) {
        switch (st.what) {
        case PLAINTEXT:
            append(&o, p->text.data() + st.at, st.len, fmt);
            break;
        case PERCENT:
            reserve(&o, NUMROOM + 1, fmt);
            (*pbuf)[o.len++] = '%';
            (*pbuf)[o.len] = 0;
            break;
        case DIRECTIVE: {
            reserve(&o, NUMROOM + 1, fmt);
            const char *dirtext = p->dirtexts.c_str() + st.at;
            if (st.kind == ODD)
                WARNING("weird printf conversion %s", dirtext);
            if (a == nullptr)
                FATAL("not enough args in printf(%s)", fmt);
            Cell *x = execute(a);
            a = a->next;
            convert(&o, dirtext, st.sp, st.kind, x, fmt);
            tempfree(x);
            break;
        }
        }
    }
    return finishformat(pbuf, o.len, a);
}

} // namespace

int format(char **pbuf, int *pbufsize, const char *s, Node *a) {
    if (Plan *p = findplan(s))
        return runplan(p, pbuf, pbufsize, s, a);
    const char *fmt = s;
    int q = quantum();
    Scratch dirtext(specpool, q, "out of memory in format()");
    Out o{pbuf, pbufsize, 0};
    reserve(&o, 0, fmt);
    (*pbuf)[0] = 0;

    while (*s) {
        if (*s != '%') {    // a run of plain text, copied whole
            const char *e = strchr(s, '%');
            long long n = e != nullptr ? e - s : static_cast<long long>(strlen(s));
            append(&o, s, n, fmt);
            s += n;
            continue;
        }
        reserve(&o, NUMROOM + 1, fmt);
        if (s[1] == '%') {
            (*pbuf)[o.len++] = '%';
            (*pbuf)[o.len] = 0;
            s += 2;
            continue;
        }
        // Copy the directive up to and including its letter, replacing each '*' by the
        // value of the next argument.
        char *t = dirtext.buf;
        bool complete = false;
        for (;;) {
            if (static_cast<int>(t - dirtext.buf) + 51 > dirtext.size &&
                !adjbuf(&dirtext.buf, &dirtext.size, static_cast<int>(t - dirtext.buf) + 51, q, &t, nullptr))
                FATAL("format item %.30s... ran format() out of memory", fmt);
            if (*s == 0)
                break;
            if (*s == '*') {
                if (a == nullptr)
                    FATAL("not enough args in printf(%s)", fmt);
                Cell *x = execute(a);
                a = a->next;
                int v = clampint(getfval(x));
                tempfree(x);
                putstar(&dirtext.buf, &dirtext.size, &t, v, fmt);
                s++;
                continue;
            }
            char c = *s++;
            *t++ = c;
            if (t - dirtext.buf > 1 && isletter(c) && c != 'l' && c != 'h' && c != 'L') {
                complete = true;
                break;
            }
        }
        *t = 0;
        Directive sp;
        Conv kind = parsedirective(dirtext.buf, &sp) ? classify(&sp) : ODD;
        if (kind == ODD)
            WARNING("weird printf conversion %s", dirtext.buf);
        if (a == nullptr)
            FATAL("not enough args in printf(%s)", fmt);
        Cell *x = execute(a);
        a = a->next;
        convert(&o, dirtext.buf, sp, kind, x, fmt);
        tempfree(x);
        if (!complete)
            break;
    }
    return finishformat(pbuf, o.len, a);
}

namespace {

// The format string of a printf or sprintf: a copy unless its cell cannot change while the
// arguments are evaluated (a temporary or a string constant), so an argument that assigns to
// the format's variable cannot pull the text out from under format().
struct FormatText {
    Cell *cell;
    const char *text;
    std::optional<Scratch> copy;    // in a reused buffer, so a per-record printf allocates nothing
    explicit FormatText(Node *fmtnode) {
        cell = execute(fmtnode);
        const char *s = getsval(cell);
        if (istemp(cell) || (cell->sub == SCONST && !isnum(cell))) {
            text = s;
        } else {
            size_t n = strlen(s) + 1;
            if (n > static_cast<size_t>(std::numeric_limits<int>::max()))
                FATAL("printf format too long");
            copy.emplace(fmtpool, static_cast<int>(n), "out of memory in format()");
            memcpy(copy->buf, s, n);
            text = copy->buf;
        }
    }
    FormatText(const FormatText &) = delete;
    FormatText &operator=(const FormatText &) = delete;
    ~FormatText() { tempfree(cell); }
};

} // namespace

Cell *awksprintf(Node **a, int) {
    Node *y = a[0];
    char *text;
    {
        Scratch ob(outpool, 3 * quantum(), "out of memory in awksprintf");
        FormatText f(y);
        format(&ob.buf, &ob.size, f.text, y->next);
        text = tostring(ob.buf);    // the value ends at the first NUL; kept at its own size
    }
    Cell *x = gettemp();
    x->sval = text;
    x->flags = STR;
    return x;
}

Cell *awkprintf(Node **a, int) {
    Node *y = a[0];
    Scratch ob(outpool, 3 * quantum(), "out of memory in awkprintf");
    int len;
    {
        FormatText f(y);
        len = format(&ob.buf, &ob.size, f.text, y->next);
    }
    if (a[1] == nullptr) {
        putbytes(ob.buf, static_cast<size_t>(len), stdout);
        if (writefailed(stdout))
            FATAL("write error on stdout");
    } else {
        FILE *fp = redirect(ptoi(a[1]), a[2]);
        putbytes(ob.buf, static_cast<size_t>(len), fp);
        fflush(fp);
        if (writefailed(fp))
            FATAL("write error on %s", filename(fp));
    }
    return True;
}
