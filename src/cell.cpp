// cell.cpp: reading and assigning the values of cells, and the string helpers.
// Every read and write of a value goes through getfval, getsval, setfval and setsval.
//
// A cell holds a number (NUM), a string (STR) or both. The string is owned by the cell
// exactly when STR is set and NOFREE is clear (freeable); in every other state sval is
// borrowed, stale or null and is never released here. Field and record cells also keep the
// lazy split/rebuild protocol: reading a field splits $0 first when the fields are stale,
// reading $0 rebuilds it first when a field changed, assigning a field makes $0 stale (and
// extends NF when the field lies beyond it), assigning $0 makes the fields stale.
#include "cell.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>

#include "diag.h"
#include "eval.h"
#include "fields.h"

static bool readnum(const char *s, double *val);

static const char *nameof(const Cell *vp) { return vp->name != nullptr ? vp->name : "(null)"; }
static const char *strof(const char *s) { return s != nullptr ? s : "(null)"; }

KnownSlot knownslots[2 * NKNOWN];

size_t checkasciirest(const char *s, const KnownLength &k, size_t a) {
    a += u8asciirun(s + a, k.len - a);
    knowascii(k, a);
    return a;
}

size_t charlengthslow(const Cell *vp, const char *s, bool variable, const KnownLength *k) {
    if (k == nullptr) {
        size_t n = measurelength(vp, s, variable);
        if (n < KNOWNMIN && !(vp->flags & CONSTVAL))    // not remembered: just look
            return u8ascii(s, n) ? n : u8count(s, n);
        k = knownentry(vp, s);
        if (k == nullptr)
            return u8ascii(s, n) ? n : u8count(s, n);
    }
    // ASCII bytes are characters of their own, so the count resumes where they end
    size_t a = checkascii(s, *k);
    return a == k->len ? a : a + u8count(s + a, k->len - a);
}

// charlengthvar for a string that is remembered, or is about to be (k null, n its length).
[[gnu::noinline]] static size_t charlengthknown(const Cell *vp, const KnownLength *k, size_t n) {
    if (k == nullptr) {
        KnownLength &e = knownslot(vp);
        e = {vp, vp->sval, n, 0};
        asciiknown(e) = 0;
        k = &e;
    }
    size_t a = checkascii(vp->sval, *k);
    return a == k->len ? a : a + u8count(vp->sval + a, k->len - a);
}

size_t charlengthvar(const Cell *vp, const KnownLength *k) {
    if (k != nullptr)
        return charlengthknown(vp, k, 0);
    const char *s = vp->sval;
    size_t n = std::strlen(s);
    if (n >= KNOWNMIN || (vp->flags & CONSTVAL))
        return charlengthknown(vp, nullptr, n);
    return u8ascii(s, n) ? n : u8count(s, n);       // not remembered: just look
}

// (Out of line: one more inline copy of measurelength in the routes would change how the
// compiler inlines it there.)
size_t measureknown(const Cell *vp, const char *s, bool variable, const KnownLength *&known) {
    size_t n = measurelength(vp, s, variable);
    known = knownentry(vp, s);
    return n;
}

// The number of field vp, and whether assigning it grows the record to it. Growing clears
// the fields from the last one split up to it (newfld), the buffers they own included.
static bool growsrecord(const Cell *vp, int *n) {
    *n = vp->name != nullptr ? fieldindex(vp->name) : 0;
    // NF's number, read through getfval when NF was last given a string (NF = "2"):
    // its stored number is then stale, and comparing with it would drop the field.
    return nfloc != nullptr && *n > (isnum(nfloc) ? *NF : getfval(nfloc));
}

// Whether field vp lies within NF for certain, without reading a number NF does not hold
// (a read that -d would trace): its old buffer then survives the assignment.
static bool withinrecord(const Cell *vp) {
    return nfloc != nullptr && isnum(nfloc) && vp->name != nullptr && fieldindex(vp->name) <= *NF;
}

// NF is assigned the string news (the number newf when news is null) under --posix.
[[gnu::noinline]] static void nfstored(const char *news, double newf) {
    if (news != nullptr)
        readnum(news, &newf);
    nfassigned(newf);
}

// The field/record side effects of an assignment; trace is printed for a field.
static void assigned(Cell *vp, const char *news, double newf) {
    forgetlength(vp);
    if (isfld(vp)) {
        donerec = 0;
        int n;
        if (growsrecord(vp, &n))
            newfld(n);
        if (dbg) {
            if (news != nullptr)
                printf("setting field %d to %s (%p)\n", n, news, static_cast<const void *>(news));
            else
                printf("setting field %d to %g\n", n, newf);
        }
    } else if (vp->flags & (RECVAL | NFVAL)) {
        if (isrec(vp)) {
            donefld = 0;
            donerec = 1;
        } else if (vp == nfloc) {   // NF under --posix: $0 is rebuilt from $1 to $NF
            nfstored(news, newf);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Number to string.
//
// CONVFMT comes from the program, so it is checked before it reaches the formatter: it may
// hold at most one conversion, of a floating kind (an integer kind or %c gets the value
// converted to match); anything else (%s, %n, a '*' width, several conversions) would read
// arguments that are not there, and the default "%.6g" is used instead. Length modifiers
// are dropped, so the double is always passed as the conversion expects.

enum FmtKind { FMT_NONE, FMT_FLOAT, FMT_INT, FMT_CHAR, FMT_BAD };

// Rewrites fmt into out (length modifiers removed, "ll" added for integer kinds).
static FmtKind checkfmt(const char *fmt, std::string &out) {
    FmtKind kind = FMT_NONE;
    out.clear();
    for (const char *s = fmt; *s != '\0'; s++) {
        if (*s != '%') {
            out += *s;
            continue;
        }
        if (s[1] == '%') {
            out += "%%";
            s++;
            continue;
        }
        if (kind != FMT_NONE)
            return FMT_BAD;
        out += *s++;
        while (*s != '\0' && strchr("-+ #0'", *s) != nullptr)
            out += *s++;
        while (*s >= '0' && *s <= '9')
            out += *s++;
        if (*s == '.') {
            out += *s++;
            while (*s >= '0' && *s <= '9')
                out += *s++;
        }
        while (*s != '\0' && strchr("hlLqjzt", *s) != nullptr)
            s++;
        if (*s == '\0')
            return FMT_BAD;
        if (strchr("aAeEfFgG", *s) != nullptr) {
            kind = FMT_FLOAT;
        } else if (strchr("diouxX", *s) != nullptr) {
            kind = FMT_INT;
            out += "ll";
        } else if (*s == 'c') {
            kind = FMT_CHAR;
        } else {
            return FMT_BAD;
        }
        out += *s;
    }
    return kind;
}

static long long clampll(double d) {
    if (!(d == d))
        return 0;
    if (d >= 9223372036854775807.0)
        return 9223372036854775807LL;
    if (d <= -9223372036854775808.0)
        return -9223372036854775807LL - 1;
    return static_cast<long long>(d);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
// Formats f with the checked format into a new owned string.
[[gnu::always_inline]] static inline char *formatnum(const char *fmt, double f) {
    static std::string lastfmt, rewritten;    // the last format checked, and its safe form
    static FmtKind kind = FMT_BAD;
    if (fmt == nullptr)
        fmt = "%.6g";
    if (kind == FMT_BAD || lastfmt != fmt) {
        lastfmt = fmt;
        kind = checkfmt(fmt, rewritten);
        if (kind == FMT_BAD) {
            rewritten = "%.6g";
            kind = FMT_FLOAT;
            lastfmt.clear();    // check again next time, which is cheap enough
        }
    }
    char small[100];
    auto print = [&](char *buf, size_t n) -> int {
        switch (kind) {
        case FMT_NONE: return snprintf(buf, n, rewritten.c_str());
        case FMT_INT: return snprintf(buf, n, rewritten.c_str(), clampll(f));
        case FMT_CHAR: return snprintf(buf, n, rewritten.c_str(), static_cast<int>(clampll(f) & 0xff));
        default: return snprintf(buf, n, rewritten.c_str(), f);
        }
    };
    int len = print(small, sizeof small);
    if (len < 0) {
        len = snprintf(small, sizeof small, "%.6g", f);
        return tostring(small);
    }
    if (static_cast<size_t>(len) < sizeof small)
        return tostring(small);
    char *big = static_cast<char *>(malloc(static_cast<size_t>(len) + 1));
    if (big == nullptr)
        FATAL("out of space converting %g", f);
    print(big, static_cast<size_t>(len) + 1);
    return big;
}
#pragma GCC diagnostic pop

const char digitpairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

double zerosign = -0.0;             // f + zerosign is f, but under --posix -0 + 0 is 0

// An owned copy of the n bytes at s and the NUL after them, in a spare buffer when one is
// free (a cell that takes turns holding a number and being read as a string then reuses the
// buffer it gave up, not the allocator).
static char *ownedtext(const char *s, size_t n) {
    char *t = tempbuf(n + 1);
    if (t == nullptr)
        FATAL("out of space in tostring on %s", s);
    memcpy(t, s, n + 1);
    return t;
}

// Integral values print as whole numbers; the rest with CONVFMT. CONVFMT itself, while it
// holds no valid string, converts with the default format.
static char *numtostr(Cell *vp) {
    char buf[100];
    int k = wholetext(vp->fval, buf);
    if (k >= 0)
        return ownedtext(buf, static_cast<size_t>(k));
    double ip;
    if (modf(vp->fval, &ip) == 0) {
        snprintf(buf, sizeof buf, "%.30g", vp->fval);
        return tostring(buf);
    }
    const char *fmt = nullptr;
    if (CONVFMT != nullptr && &vp->sval != CONVFMT)
        fmt = *CONVFMT;
    return formatnum(fmt, vp->fval);
}

// Under --posix an integral value is written as an integer only within the range of a 64-bit
// integer; 1e20 is formatted with CONVFMT (or OFMT in print) like any value that is not
// integral. Writes the integer text of f to buf (at least 24 bytes) and returns true, or
// returns false when f needs the format.
static bool posixinteger(double f, char *buf) {
    if (wholetext(f, buf) >= 0)
        return true;
    double ip;
    if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0) || modf(f, &ip) != 0)
        return false;
    snprintf(buf, 24, "%lld", static_cast<long long>(f));
    return true;
}

// ---------------------------------------------------------------------------------------------
// String to number.

// Sets *val to the number s begins with (as atof reads it) and returns whether the whole
// string reads as a number (see is_number). The whole-string rule and its fast reading of plain
// decimals are the input fields' (fieldnumber); only a text that fails it is read again, for
// the number at its start.
static bool readnum(const char *s, double *val) {
    if (fieldnumber(s, val))
        return true;
    const char *p = s;
    while (*p == ' ' || *p == '\t' || *p == '\n')
        p++;
    // Text that cannot begin a number strtod reads (digits, a sign, a point, inf, nan, or
    // further white space) reads as 0.
    char c0 = *p;
    if (!(c0 >= '0' && c0 <= '9') && c0 != '-' && c0 != '+' && c0 != '.' && c0 != 'i' &&
        c0 != 'I' && c0 != 'n' && c0 != 'N' && c0 != '\v' && c0 != '\f' && c0 != '\r') {
        *val = 0;
        return false;
    }
    *val = strtod(s, nullptr);
    return false;
}

// ---------------------------------------------------------------------------------------------

// A string that reads as a number is marked numeric when read unless the cell has one of these
// flags: a constant never is, and under --posix no cell is (only input makes numeric strings).
static int nomarkflags = CONSTVAL;

double getfvalslow(Cell *vp) {
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "read value of");
    refresh(vp);
    if (!isnum(vp)) {
        if (vp->sval == nullptr) {
            vp->fval = 0;
        } else if (readnum(vp->sval, &vp->fval) && !(vp->flags & nomarkflags)) {
            vp->flags |= NUM;
        }
    }
    if (dbg)
        printf("getfval %p: %s = %g, t=%o\n", static_cast<void *>(vp), nameof(vp), vp->fval,
               static_cast<unsigned>(vp->flags));
    return vp->fval;
}

static bool posixstrings;       // a number's string is made by the POSIX rules (posixstring)
static char *posixstring(Cell *vp);

char *getsvalslow(Cell *vp) {
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "read value of");
    refresh(vp);
    if (!isstr(vp)) {
        if (posixstrings)
            return posixstring(vp);
        vp->sval = numtostr(vp);
        vp->flags &= ~NOFREE;
        vp->flags |= STR;
    }
    if (dbg)
        printf("getsval %p: %s = \"%s (%p)\", t=%o\n", static_cast<void *>(vp), nameof(vp),
               strof(vp->sval), static_cast<void *>(vp->sval), static_cast<unsigned>(vp->flags));
    return vp->sval;
}

char *(*printnumtext)(Cell *vp) = getsvalslow;

// ---------------------------------------------------------------------------------------------
// The POSIX rules (--posix).
//
// A number whose string CONVFMT makes keeps that string aside, not as its own: cached in the
// cell, it would outlive a change of CONVFMT, and every reader of a cell that holds its string
// takes that string as it is. convtab holds the text last made for each cell, with the value
// and the CONVFMT it was made from, so reading the same value again under the same CONVFMT gives
// the same string; a text is replaced only when the same cell is read again with another value
// or format. Replaced texts wait in a short queue before they are freed, so that a reader that
// holds one while CONVFMT changes under it still holds valid text.

namespace {
struct ConvText {
    const Cell *cell;   // the cell, or null for a free slot
    uint64_t bits;      // its value, bit for bit
    unsigned gen;       // the CONVFMT the text was made with (convgen)
    char *text;         // owned
};
ConvText *convtab;                  // open addressing; a power of two of slots, at most half full
size_t convcap, convcount;
unsigned convgen;                   // changes whenever CONVFMT's text changes
char *convseen;                     // that text, when convgen last changed; owned
constexpr int NRETIRED = 16;
char *retired[NRETIRED];            // replaced texts, freed in turn
int nextretired;
}

static size_t convhash(const Cell *vp, size_t cap) {
    return (reinterpret_cast<uintptr_t>(vp) >> 4) * 0x9e3779b97f4a7c15ULL >> 32 & (cap - 1);
}

// The slot of cell vp in convtab, a free one (cell null) when vp has none yet.
static ConvText &convslot(const Cell *vp) {
    if (2 * (convcount + 1) > convcap) {
        size_t cap = convcap == 0 ? 64 : 2 * convcap;
        auto *tab = static_cast<ConvText *>(calloc(cap, sizeof(ConvText)));
        if (tab == nullptr)
            FATAL("out of space converting %g", vp->fval);
        for (size_t i = 0; i < convcap; i++) {
            if (convtab[i].cell == nullptr)
                continue;
            size_t k = convhash(convtab[i].cell, cap);
            while (tab[k].cell != nullptr)
                k = (k + 1) & (cap - 1);
            tab[k] = convtab[i];
        }
        free(convtab);
        convtab = tab;
        convcap = cap;
    }
    size_t k = convhash(vp, convcap);
    while (convtab[k].cell != nullptr && convtab[k].cell != vp)
        k = (k + 1) & (convcap - 1);
    return convtab[k];
}

static void retire(char *t) {
    free(retired[nextretired]);
    retired[nextretired] = t;
    nextretired = (nextretired + 1) % NRETIRED;
}

// The CONVFMT a number of cell vp is formatted with: CONVFMT's own number uses the default.
static const char *convfmt(const Cell *vp) {
    if (CONVFMT != nullptr && &vp->sval != CONVFMT)
        return *CONVFMT;
    return "%.6g";
}

// The text of vp's number formatted with CONVFMT, kept in convtab.
static char *convtext(Cell *vp) {
    const char *fmt = convfmt(vp);
    if (convseen == nullptr || strcmp(convseen, fmt) != 0) {
        free(convseen);
        convseen = tostring(fmt);
        convgen++;
    }
    uint64_t bits;
    memcpy(&bits, &vp->fval, sizeof bits);
    ConvText &c = convslot(vp);
    if (c.cell == vp && c.bits == bits && c.gen == convgen)
        return c.text;
    if (c.cell == nullptr)
        convcount++;
    else
        retire(c.text);
    forgetlength(vp);       // a length remembered for its last text is stale
    c = {vp, bits, convgen, formatnum(fmt, vp->fval)};
    return c.text;
}

// The string of vp, which holds only a number, under --posix: an integral value within the
// 64-bit range is its own string, written as an integer; any other value has the text convtext
// keeps, except for the variables whose string the interpreter reads through a pointer (OFS,
// CONVFMT, ...), which keep theirs.
static char *posixstring(Cell *vp) {
    char buf[24];
    char *s;
    if (posixinteger(vp->fval, buf)) {
        s = ownedtext(buf, strlen(buf));
    } else if (builtinkind(vp) != STRBUILTIN) {
        s = convtext(vp);
        if (dbg)
            printf("getsval %p: %s = \"%s (%p)\", t=%o\n", static_cast<void *>(vp), nameof(vp),
                   s, static_cast<void *>(s), static_cast<unsigned>(vp->flags));
        return s;
    } else {
        s = formatnum(convfmt(vp), vp->fval);
    }
    vp->sval = s;
    vp->flags &= ~NOFREE;
    vp->flags |= STR;
    if (dbg)
        printf("getsval %p: %s = \"%s (%p)\", t=%o\n", static_cast<void *>(vp), nameof(vp), s,
               static_cast<void *>(s), static_cast<unsigned>(vp->flags));
    return s;
}

// printnumtext under --posix: the number formatted with OFMT, or an integer.
static char *printnumposix(Cell *vp) {
    static char *last;      // the text returned last time
    free(last);
    char buf[24];
    if (posixinteger(vp->fval, buf))
        last = tostring(buf);
    else
        last = formatnum(OFMT != nullptr && &vp->sval != OFMT ? *OFMT : "%.6g", vp->fval);
    return last;
}

void posixvalues() {
    posixfields();
    nomarkflags = ~0;
    zerosign = 0.0;
    posixstrings = true;
    printnumtext = printnumposix;
}

double setfvalslow(Cell *vp, double f) {
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "assign to");
    assigned(vp, nullptr, f);
    if (freeable(vp)) {
        sparebuffer(vp->sval);  // a short one serves the next string made, a number's text say
        vp->sval = nullptr;
    }
    vp->flags &= ~STR;
    vp->flags |= NUM;
    if (dbg)
        printf("setfval %p: %s = %g, t=%o\n", static_cast<void *>(vp), nameof(vp), f,
               static_cast<unsigned>(vp->flags));
    vp->fval = f;
    if (builtinkind(vp) == STRBUILTIN)
        getsval(vp);    // the interpreter reads these strings directly: keep one valid
    return f;
}

// Stores the owned string t as vp's only value.
static char *storesval(Cell *vp, char *t) {
    assigned(vp, t, 0);
    if (freeable(vp))
        free(vp->sval);
    vp->flags &= ~(NUM | NOFREE);
    vp->flags |= STR;
    if (dbg)
        printf("setsval %p: %s = \"%s (%p)\", t=%o\n", static_cast<void *>(vp), nameof(vp), t,
               static_cast<void *>(t), static_cast<unsigned>(vp->flags));
    vp->sval = t;
    return t;
}

size_t strcapacity(char *p) {
#if defined(__GLIBC__)
    return malloc_usable_size(p);
#else
    return strlen(p) + 1;
#endif
}

// setsval's store of the n bytes at s (a NUL follows them) once it is traced and checked.
static char *storetext(Cell *vp, const char *s, size_t n) {
    if (freeable(vp)) {
        // The buffer the cell owns is reused when the new string fits it and it is not much
        // larger (a cell does not keep a huge buffer for a short string). s may lie in it.
        // Not for a field past NF: growing the record to it frees that buffer.
        size_t cap = strcapacity(vp->sval);
        if (fitsbuffer(cap, n) && (!isfld(vp) || withinrecord(vp))) {
            memmove(vp->sval, s, n + 1);
            assigned(vp, vp->sval, 0);
            vp->flags &= ~NUM;
            if (dbg)
                printf("setsval %p: %s = \"%s (%p)\", t=%o\n", static_cast<void *>(vp),
                       nameof(vp), vp->sval, static_cast<void *>(vp->sval),
                       static_cast<unsigned>(vp->flags));
            return vp->sval;
        }
    }
    char *t = static_cast<char *>(malloc(n + 1));   // a copy first: s may be vp's own
    if (t == nullptr)
        FATAL("out of space in tostring on %s", s);
    memcpy(t, s, n + 1);
    return storesval(vp, t);
}

char *setsval(Cell *vp, const char *s) {
    if (dbg)
        printf("starting setsval %p: %s = \"%s\", t=%o\n", static_cast<void *>(vp), nameof(vp),
               strof(s), static_cast<unsigned>(vp->flags));
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "assign to");
    if (s == nullptr)
        s = "";
    return storetext(vp, s, strlen(s));
}

char *setsvaln(Cell *vp, const char *s, size_t n) {
    if (dbg)
        printf("starting setsval %p: %s = \"%s\", t=%o\n", static_cast<void *>(vp), nameof(vp),
               s, static_cast<unsigned>(vp->flags));
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "assign to");
    return storetext(vp, s, n);
}

char *setsvalown(Cell *vp, char *t) {
    if (dbg)
        printf("starting setsval %p: %s = \"%s\", t=%o\n", static_cast<void *>(vp), nameof(vp),
               strof(t), static_cast<unsigned>(vp->flags));
    if ((vp->flags & (NUM | STR)) == 0)
        funnyvar(vp, "assign to");
    return storesval(vp, t);
}

void funnyvar(Cell *vp, const char *verb) {
    if (isarr(vp))
        FATAL("can't %s %s; it's an array name.", verb, nameof(vp));
    if (isfcn(vp))
        FATAL("can't %s %s; it's a function.", verb, nameof(vp));
    WARNING("funny variable %p: n=%s s=\"%s\" f=%g t=%o", static_cast<void *>(vp), nameof(vp),
            strof(vp->sval), vp->fval, static_cast<unsigned>(vp->flags));
}

char *tostring(const char *s) {
    size_t n = strlen(s) + 1;
    char *p = static_cast<char *>(malloc(n));
    if (p == nullptr)
        FATAL("out of space in tostring on %s", s);
    memcpy(p, s, n);
    return p;
}

char *qstring(const char *is, int delim) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(is);
    char *buf = static_cast<char *>(malloc(strlen(is) + 3));
    if (buf == nullptr)
        FATAL("out of space in qstring(%s)", is);
    char *bp = buf;
    for (int c; (c = *s) != delim && c != '\0'; s++) {
        if (c == '\n') {
            SYNTAX("newline in string %.20s...", is);
        } else if (c != '\\') {
            *bp++ = static_cast<char>(c);
        } else {
            c = *++s;
            if (c == '\0') {    // a trailing backslash stands for itself
                *bp++ = '\\';
                break;
            }
            switch (c) {
            case '\\': *bp++ = '\\'; break;
            case 'n': *bp++ = '\n'; break;
            case 't': *bp++ = '\t'; break;
            case 'b': *bp++ = '\b'; break;
            case 'f': *bp++ = '\f'; break;
            case 'r': *bp++ = '\r'; break;
            default:
                if (c >= '0' && c <= '9') {    // up to three digits, counted in eights
                    int n = c - '0';
                    for (int k = 1; k < 3 && s[1] >= '0' && s[1] <= '9'; k++)
                        n = 8 * n + *++s - '0';
                    *bp++ = static_cast<char>(n);
                } else {
                    *bp++ = static_cast<char>(c);
                }
                break;
            }
        }
    }
    *bp = '\0';
    return buf;
}

int is_number(const char *s) {
    double r;
    return readnum(s, &r);
}
