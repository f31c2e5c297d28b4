// fields.cpp: the record $0 and its fields $1 ... $NF, kept consistent lazily.
// Splitting happens when a field is first used after $0 changed; rebuilding when $0 is used after a field changed.
//
// The invariant. Two flags say which side is current: donefld (the fields reflect $0) and
// donerec ($0 reflects the fields). Reading a record or assigning $0 clears donefld and sets
// donerec; assigning a field clears donerec. fldbld and recbld each repair one side and set its
// flag. Neither ever discards the side that is current.
//
// Storage. $0 normally borrows `record` (the reader fills it in place). The field texts of the
// last split all live in one buffer, `fields`, each followed by a NUL; field cells borrow
// pointers into it and are allocated once and reused, so a split allocates nothing once the
// buffer has grown to the longest record seen. A field cell owns its string only after the
// program assigned it. `highfld` is the highest field number that may still borrow `fields` or
// own a string; every split cleans the fields above its own count up to that mark, so no cell
// is left pointing into a buffer that a later, longer record has replaced.
#include "fields.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
#include <emmintrin.h>
#endif

#include "buffer.h"
#include "cell.h"
#include "csv.h"
#include "dfa.h"
#include "diag.h"
#include "utf8.h"

char *record;                   // text of $0 as read or rebuilt
int recsize = 8192;             // size of record; growth quantum of record buffers
Cell **fldtab;                  // fldtab[0] is $0, fldtab[i] is $i
int nfields = 200;              // field cells after $0
int lastfld = 0;                // fields produced by the last split or extension
int donefld = 0;                // 1: the fields reflect $0
int donerec = 0;                // 1: $0 reflects the fields

static char *fields;            // texts of the fields of the last split, each NUL-terminated
static size_t fieldscap;        // bytes allocated for fields
static int highfld = 0;         // highest field that may borrow fields or own a string
static char emptystr[] = "";    // the string of a cleaned field
static int rawlen = -1;         // length of the record as read or rebuilt, NUL bytes included
static int textlen = -1;        // strlen of that record once known, else -1
// Under --utf8, its characters once known, else -1. Valid only while textlen is: reading a
// record makes textlen -1 (recordchars then counts again) and a rebuild makes both new.
static int textchars = -1;
// Whether recbld may always join the split fields by their known texts: not under -d, which
// traces every read, nor under --csv, where a field may need quotes. Set by recinit, which
// runs after the options.
static bool joinknown = true;

// Where the last split put each field's text in `fields`, and its length. A field still holds
// that text while its string is that pointer, borrowed; a rebuild then copies it without
// measuring it, and copies fields that lie one byte apart (the NUL that ended each) at once.
struct FieldText {
    char *text;
    int len;
};
static FieldText *splittexts;   // entries 0 .. nfields; 1 .. splitcount are current
static int splitcount;          // fields produced by the last split

static const Cell dollar0 = {CELLKIND, SFIELD, nullptr, emptystr, 0.0, RECVAL | STR | NOFREE, nullptr};
static const Cell dollar1 = {CELLKIND, SFIELD, nullptr, emptystr, 0.0, FLDVAL | STR | NOFREE, nullptr};

// Makes `fields` hold at least need bytes; the old contents are not kept.
static void fieldsroom(size_t need, const char *who, size_t len)
{
    if (need <= fieldscap)
        return;
    char *p = static_cast<char *>(malloc(need));
    if (p == nullptr)
        FATAL("out of space for fields in %s %zu", who, len);
    free(fields);
    fields = p;
    fieldscap = need;
}

void recinit(unsigned int n)
{
    record = static_cast<char *>(malloc(n));
    fields = static_cast<char *>(malloc(n + 2));
    fldtab = static_cast<Cell **>(calloc(nfields + 1, sizeof(Cell *)));
    splittexts = static_cast<FieldText *>(calloc(nfields + 1, sizeof(FieldText)));
    Cell *c0 = static_cast<Cell *>(malloc(sizeof(Cell)));
    if (record == nullptr || fields == nullptr || fldtab == nullptr || splittexts == nullptr ||
        c0 == nullptr)
        FATAL("out of space for $0 and fields");
    recsize = static_cast<int>(n);
    fieldscap = n + 2;
    joinknown = !dbg && !csvmode;
    record[0] = '\0';
    fields[0] = '\0';
    *c0 = dollar0;
    c0->sval = record;
    c0->name = tostring("0");
    fldtab[0] = c0;
    makefields(1, nfields);
}

void makefields(int first, int last)
{
    for (int i = first; i <= last; i++) {
        Cell *p = static_cast<Cell *>(malloc(sizeof(Cell)));
        if (p == nullptr)
            FATAL("out of space in makefields %d", i);
        *p = dollar1;
        char num[24];
        snprintf(num, sizeof num, "%d", i);
        p->name = tostring(num);
        fldtab[i] = p;
    }
}

void growfldtab(int n)
{
    long long nf = 2LL * nfields;
    if (n > nf)
        nf = n;
    if (nf > 0x7fffffffLL - 1)
        nf = 0x7fffffffLL - 1;
    void *p = nf + 1 > static_cast<long long>(SIZE_MAX / sizeof(Cell *))
                  ? nullptr
                  : realloc(fldtab, static_cast<size_t>(nf + 1) * sizeof(Cell *));
    if (p == nullptr)
        FATAL("out of space creating %lld fields", nf);
    fldtab = static_cast<Cell **>(p);
    p = realloc(splittexts, static_cast<size_t>(nf + 1) * sizeof(FieldText));
    if (p == nullptr)
        FATAL("out of space creating %lld fields", nf);
    splittexts = static_cast<FieldText *>(p);
    memset(splittexts + nfields + 1, 0, static_cast<size_t>(nf - nfields) * sizeof(FieldText));
    makefields(nfields + 1, static_cast<int>(nf));
    nfields = static_cast<int>(nf);
}

// Fields beyond those of the last split that a program may make by $n or by raising NF.
// Each is a cell of its own, so without a bound "NF = 1e10" would use memory until the
// system killed the process; fields that come from input are bounded by the input instead.
static constexpr int MAXFIELDS = 10000000;

// Fails when field n cannot be made.
static void checkfieldnum(int n)
{
    if (n > nfields && static_cast<long long>(n) - lastfld > MAXFIELDS)
        FATAL("trying to access out of range field %d", n);
}

void cleanfld(int first, int last)
{
    if (last > nfields)
        last = nfields;
    for (int i = first; i <= last; i++) {
        Cell *p = fldtab[i];
        if (freeable(p))
            free(p->sval);
        p->sval = emptystr;
        p->flags = FLDVAL | STR | NOFREE;
    }
}

static bool settingnf;          // the fields themselves are setting NF (newfld, setnf)

void newfld(int n)
{
    if (n > nfields) {
        checkfieldnum(n);
        growfldtab(n);
    }
    if (lastfld > highfld)
        highfld = lastfld;
    cleanfld(lastfld + 1, n);
    lastfld = n;
    if (n > highfld)
        highfld = n;
    settingnf = true;
    setfval(nfloc, n);
    settingnf = false;
}

// Field i is about to receive a new text: make sure the cell exists and drop what it owns.
static inline Cell *takefield(int i)
{
    if (i > nfields)
        growfldtab(i);
    Cell *p = fldtab[i];
    if (freeable(p))
        free(p->sval);
    p->flags = FLDVAL | STR | NOFREE;
    return p;
}

// The split loops read the record 64 bytes at a time and take from each block one mask of the
// bytes that separate fields and one of the NUL bytes, then each field from the bits of those
// masks, with no test per byte. The masks come from the record itself, a grain of bytes at a
// time, and each grain is stored into `fields` as it is read with its separators turned into
// NUL bytes, which ends every field text in place.
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
constexpr size_t GRAIN = 16;
struct Sought {
    __m128i a, b, c;
    char ca, cb, cc;
};
// Each byte repeated by an integer multiplication: a broadcast from the byte itself may be
// compiled as a wide load of a byte just stored, which stalls.
static inline __m128i repeated(char c)
{
    return _mm_set1_epi32(static_cast<int>(0x01010101u * static_cast<unsigned char>(c)));
}
static inline Sought sought(char a, char b, char c)
{
    return {repeated(a), repeated(b), repeated(c), a, b, c};
}
// Bit k: byte k of the GRAIN bytes at p is one of the sought bytes; of *nul: it is a NUL.
// The grain is stored at dst with the sought bytes made NUL.
static inline uint32_t grainmask(const char *p, char *dst, const Sought &s, uint32_t *nul)
{
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    __m128i e = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, s.a), _mm_cmpeq_epi8(x, s.b)),
                             _mm_cmpeq_epi8(x, s.c));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_andnot_si128(e, x));
    *nul = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())));
    return static_cast<uint32_t>(_mm_movemask_epi8(e));
}
#else
constexpr size_t GRAIN = 8;
struct Sought {
    uint64_t a, b, c;   // the byte repeated in every byte of the word
    char ca, cb, cc;
};
static inline Sought sought(char a, char b, char c)
{
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    return {ONES * static_cast<unsigned char>(a), ONES * static_cast<unsigned char>(b),
            ONES * static_cast<unsigned char>(c), a, b, c};
}
// As above, eight bytes at a time: the high bit of each byte equal to the sought one, exactly,
// then those eight bits gathered into one byte by a multiplication.
static inline uint32_t grainmask(const char *p, char *dst, const Sought &s, uint32_t *nul)
{
    constexpr uint64_t LOWS = 0x7f7f7f7f7f7f7f7fULL;
    auto equal = [](uint64_t t) { return ~(((t & LOWS) + LOWS) | t) & ~LOWS; };
    auto gather = [](uint64_t high) {
        return static_cast<uint32_t>(((high >> 7) * 0x0102040810204080ULL) >> 56);
    };
    uint64_t w = 0;
    for (int j = 0; j < 8; j++)     // little-endian order whatever the machine's
        w |= static_cast<uint64_t>(static_cast<unsigned char>(p[j])) << (8 * j);
    uint64_t e = equal(w ^ s.a) | equal(w ^ s.b) | equal(w ^ s.c);
    uint64_t kept = w & ~((e >> 7) * 0xff);
    for (int j = 0; j < 8; j++)
        dst[j] = static_cast<char>(kept >> (8 * j));
    *nul = gather(equal(w));
    return gather(e);
}
#endif

// The masks of the 64 bytes at offset at of the record r, stored at the same offset of fr.
static inline uint64_t wholeblock(const char *r, size_t at, char *fr, const Sought &s, uint64_t *nul)
{
    uint64_t m = 0, z = 0;
    uint32_t zk;
    for (size_t k = 0; k < 64; k += GRAIN) {
        m |= static_cast<uint64_t>(grainmask(r + at + k, fr + at + k, s, &zk)) << k;
        z |= static_cast<uint64_t>(zk) << k;
    }
    *nul = z;
    return m;
}

// The masks of the block at offset off of the record r, whose terminating NUL is r[end - 1]:
// bit k stands for byte off + k. The block is stored at the same offset of fr. Nothing past
// that NUL is read: a last block that would pass it is read as the 64 bytes ending at it, or
// in a record shorter than that as grains that end at it at the latest, storing some bytes
// again with the same values, and the masks are shifted into place. No loop here depends on
// the record's length, so its end costs no mispredicted branch.
static inline uint64_t blockmask(const char *r, size_t end, size_t off, char *fr, const Sought &s,
                                 uint64_t *nul)
{
    if (off + 64 <= end)
        return wholeblock(r, off, fr, s, nul);
    if (end >= 64) {
        size_t from = end - 64, shift = off - from;
        uint64_t m = wholeblock(r, from, fr, s, nul) >> shift;
        *nul >>= shift;
        return m;
    }
    uint64_t m = 0, z = 0;      // off is 0 here
    if (end >= GRAIN) {
        uint32_t zk;
        for (size_t k = 0; k < 64; k += GRAIN) {
            size_t at = k < end - GRAIN ? k : end - GRAIN;
            m |= static_cast<uint64_t>(grainmask(r + at, fr + at, s, &zk)) << at;
            z |= static_cast<uint64_t>(zk) << at;
        }
    } else {    // a record shorter than a grain, byte by byte
        for (size_t k = 0; k < end; k++) {
            char ch = r[k];
            bool sep = ch == s.ca || ch == s.cb || ch == s.cc;
            fr[k] = sep ? '\0' : ch;
            m |= static_cast<uint64_t>(sep) << k;
            z |= static_cast<uint64_t>(ch == '\0') << k;
        }
    }
    *nul = z;
    return m;
}

static inline bool isdigitc(char c) { return c >= '0' && c <= '9'; }

// What may follow a number in a numeric string: blanks, and the bytes from a tab up to
// '\t' + tailrange, so tabs and newlines, or under --posix tabs alone (a trailing newline
// makes a string).
static unsigned char tailrange = '\n' - '\t';
static inline bool numbertail(char c)
{
    return static_cast<unsigned char>(c - '\t') <= tailrange || c == ' ';
}

// The rule of fieldnumber with strtod, for the texts its own reading does not settle.
[[gnu::noinline]] static bool librarynumber(const char *s, double *val)
{
    char *end;
    errno = 0;
    double r = strtod(s, &end);
    if (end == s || r == HUGE_VAL || errno == ERANGE)
        return false;
    while (numbertail(*end))
        end++;
    if (*end != '\0')
        return false;
    *val = r;
    return true;
}

// The reading of a whole field as a number by the rule of is_number: leading white space of
// any kind, the number, then only blanks, tabs and newlines (numbertail). Returns whether s
// reads as a number and sets *val to its value. Plain decimals whose digits make an integer m
// below 10^15 and whose scale 10^e has |e| <= 22 are read here: m and 10^e are exact doubles,
// so a single multiplication or division gives the correctly rounded value, the one strtod
// gives. A field without digits (and not spelling inf or nan) is rejected at once; everything
// else (hexadecimal, inf, nan, long digit strings, large exponents) goes to strtod.
bool fieldnumber(const char *s, double *val)
{
    static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = s;
    bool neg = false;
    if (!isdigitc(*p)) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
            p++;
        neg = *p == '-';
        if (*p == '-' || *p == '+')
            p++;
    }
    char first = *p;
    uint64_t m = 0;
    unsigned d;
    const char *digits = p;
    for (; (d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) < 10; p++)
        m = 10 * m + d;
    int ndig = static_cast<int>(p - digits), scale = 0;
    if (*p == '.') {
        const char *frac = ++p;
        for (; (d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) < 10; p++)
            m = 10 * m + d;
        scale = -static_cast<int>(p - frac);
        ndig -= scale;
    }
    if (ndig == 0) {
        if (first != 'i' && first != 'I' && first != 'n' && first != 'N')
            return false;   // no digits and no inf or nan: nothing strtod could take
    } else if (ndig <= 15 && *p != 'x' && *p != 'X') {
        bool fast = true;
        if (*p == 'e' || *p == 'E') {
            const char *q = p + 1;
            bool eneg = *q == '-';
            if (*q == '-' || *q == '+')
                q++;
            if (!isdigitc(*q))
                return false;   // strtod would stop before the 'e', which then trails
            int e = 0, edig = 0;
            for (; isdigitc(*q); q++, edig++)
                if (edig < 6)
                    e = 10 * e + (*q - '0');
            if (edig >= 6)
                fast = false;
            scale += eneg ? -e : e;
            p = q;
        }
        if (fast && scale >= -22 && scale <= 22) {
            while (numbertail(*p))
                p++;
            if (*p != '\0')
                return false;
            double v = static_cast<double>(m);
            v = scale < 0 ? v / pow10[-scale] : v * pow10[scale];
            *val = neg ? -v : v;
            return true;
        }
    }
    return librarynumber(s, val);
}

// Could s read as a number? A quick screen in front of fieldnumber, by the first byte: a
// digit, '.', a sign or white space may begin a number; 'i' and 'n' only "inf" and "nan".
// Under --posix an empty field is the uninitialized value, both "" and 0 (EMPTYZERO).
enum : uint8_t { NOTNUMBER, MAYBENUMBER, NEXTBYTE, EMPTYZERO };
static struct NumberStart {
    uint8_t may[256];   // NOTNUMBER, MAYBENUMBER, NEXTBYTE (when the next byte fits) or EMPTYZERO
    constexpr NumberStart() : may()
    {
        for (int c = '0'; c <= '9'; c++)
            may[c] = MAYBENUMBER;
        for (const char *c = ".+- \t\n\v\f\r"; *c != '\0'; c++)
            may[static_cast<unsigned char>(*c)] = MAYBENUMBER;
        for (const char *c = "iInN"; *c != '\0'; c++)
            may[static_cast<unsigned char>(*c)] = NEXTBYTE;
    }
} numberstart;

// The number of field text s for the rarer first bytes (NEXTBYTE, EMPTYZERO), in *v; false
// when it is none. $0 (record) is never the uninitialized value.
template <bool Record>
[[gnu::noinline]] static bool rarenumber(const char *s, uint8_t may, double *v)
{
    if (may == EMPTYZERO) {
        *v = 0;
        return !Record;
    }
    if (*s == 'i' || *s == 'I') {   // "inf", "infinity"
        if (s[1] != 'n' && s[1] != 'N')
            return false;
    } else if (s[1] != 'a' && s[1] != 'A') {   // "nan"
        return false;
    }
    return fieldnumber(s, v);
}

// A field (or, with Record, $0) that reads as a number gets that number and NUM, with one
// conversion.
template <bool Record = false>
static inline void marknumber(Cell *p)
{
    double v;
    uint8_t may = numberstart.may[static_cast<unsigned char>(*p->sval)];
    if (may == MAYBENUMBER ? fieldnumber(p->sval, &v) : may != NOTNUMBER && rarenumber<Record>(p->sval, may, &v)) {
        p->fval = v;
        p->flags |= NUM;
    }
}

// Field i of a split: a borrowed text of len bytes in `fields`, typed when first handed out.
// Grow is false when the split cannot produce more fields than the table holds.
template <bool Grow>
static inline void setfield(int i, char *text, int len)
{
    Cell *p;
    if (Grow) {
        p = takefield(i);
    } else {
        p = fldtab[i];
        if (freeable(p))
            free(p->sval);
        p->flags = FLDVAL | STR | NOFREE;
    }
    p->sval = text;
    splittexts[i] = {text, len};
}

// Fields and $0 are typed lazily. A split leaves its fields untyped and reading a record
// leaves $0 untyped; fieldadr types one (gives it NUM when its text reads as a number) the
// first time it hands it out, with the result typing at the split would have had: every use
// of a field or $0 by the program goes through fieldadr, and nothing changes their texts
// before that first use. Under -d everything is typed at once, as the trace shows flags.
static uint32_t *typedgen;      // typedgen[i] == splitgen: field i is typed since the last split
static int typedcap;            // entries allocated in typedgen
static uint32_t splitgen;       // count of splits, never 0 after the first
int untyped;                    // fields 1 to untyped came from the last split
static bool recuntyped;         // $0 holds a record as read that has not been typed yet

// A split produced n fields, none typed yet.
static void newsplit(int n)
{
    if (n >= typedcap) {
        int cap = typedcap * 2 > n + 1 ? typedcap * 2 : n + 1;
        void *p = realloc(typedgen, static_cast<size_t>(cap) * sizeof *typedgen);
        if (p == nullptr)
            FATAL("out of space for fields");
        typedgen = static_cast<uint32_t *>(p);
        memset(typedgen + typedcap, 0, static_cast<size_t>(cap - typedcap) * sizeof *typedgen);
        typedcap = cap;
    }
    if (++splitgen == 0) {      // the count wrapped: forget every old mark
        memset(typedgen, 0, static_cast<size_t>(typedcap) * sizeof *typedgen);
        splitgen = 1;
    }
    untyped = n;
}

[[gnu::always_inline]] static inline void typerecord()
{
    recuntyped = false;
    marknumber<true>(fldtab[0]);
}

Cell *fieldadr(int n)
{
    if (ofsplit(n)) {
        Cell *p = fldtab[n];    // a field of the current split: the common case
        if (typedgen[n] != splitgen) {
            typedgen[n] = splitgen;
            marknumber(p);
        }
        return p;
    }
    if (n < 0)
        FATAL("trying to access field %d", n);
    if (n > nfields) {
        checkfieldnum(n);
        growfldtab(n);
    }
    if (n == 0) {
        if (recuntyped && donerec)
            typerecord();
        return fldtab[0];
    }
    if (!donefld)
        fldbld();
    Cell *p = fldtab[n];
    if (n <= untyped) {
        if (typedgen[n] != splitgen) {
            typedgen[n] = splitgen;
            marknumber(p);
        }
    } else if (posixmode && p->sval == emptystr && p->flags == (FLDVAL | STR | NOFREE)) {
        p->fval = 0;    // a field past the split, never assigned: the uninitialized value
        p->flags |= NUM;
    }
    return p;
}

void nfassigned(double v)
{
    if (settingnf)
        return;
    if (!donefld)
        fldbld();
    int n = v >= INT_MAX - 1.0 ? INT_MAX - 1 : v > 0 ? static_cast<int>(v) : 0;
    if (n > nfields) {
        checkfieldnum(n);
        growfldtab(n);
    }
    if (lastfld > highfld)
        highfld = lastfld;
    if (n < lastfld)
        cleanfld(n + 1, lastfld);
    else
        cleanfld(lastfld + 1, n);
    if (n < untyped)
        untyped = n;    // the fields past NF no longer hold the split's texts
    lastfld = n;
    if (n > highfld)
        highfld = n;
    donerec = 0;
}

void posixfields()
{
    tailrange = 0;
    numberstart.may[0] = EMPTYZERO;
}

// Default splitting: runs of blanks, tabs and newlines separate; none at either end counts.
// The record r of n bytes is copied to fr as it is read. In each block, a field starts at a
// text byte after a non-text one and ends at the first non-text byte after text; the NUL that
// ends the record ends the last field.
template <bool Grow>
static int splitblank(const char *r, size_t n, char *fr)
{
    int i = 0;
    char *start = nullptr;      // the field being read, once its first byte is found
    uint64_t carry = 0;         // 1 when the byte before this block is text
    const Sought blanks = sought(' ', '\t', '\n');
    for (size_t off = 0;; off += 64) {
        char *base = fr + off;
        uint64_t nul, sep = blockmask(r, n + 1, off, fr, blanks, &nul);
        uint64_t stop = nul & (0 - nul);                // the record's end, when in this block
        uint64_t text = ~(sep | nul) & (stop - 1);      // stop - 1: the bytes before the end
        uint64_t after = (text << 1) | carry;           // bit k: byte k - 1 is text
        uint64_t starts = text & ~after, ends = ~text & after;
        carry = text >> 63;
        if (start != nullptr && ends != 0) {    // the field begun in an earlier block ends here
            char *end = base + __builtin_ctzll(ends);
            ends &= ends - 1;
            setfield<Grow>(++i, start, static_cast<int>(end - start));
            start = nullptr;
        }
        while (starts != 0) {   // every other start has its end in this block or a later one
            char *from = base + __builtin_ctzll(starts);
            starts &= starts - 1;
            if (ends == 0) {
                start = from;
                break;
            }
            char *end = base + __builtin_ctzll(ends);
            ends &= ends - 1;
            setfield<Grow>(++i, from, static_cast<int>(end - from));
        }
        if (stop != 0)
            return i;
    }
}

// splitchars under --utf8: each field text is one character, of up to four bytes, and a NUL.
[[gnu::noinline]] static int splitchars8(const char *r, char *fr)
{
    int i = 0;
    for (int k; *r != '\0'; r += k) {
        k = u8len(r);
        memcpy(fr, r, static_cast<size_t>(k));
        fr[k] = '\0';
        setfield<true>(++i, fr, k);
        fr += k + 1;
    }
    *fr = '\0';
    return i;
}

// Every character is a field. Each field text is one byte and a NUL in `fields`.
static int splitchars(const char *r, char *fr)
{
    if (utf8mode)
        return splitchars8(r, fr);
    int i = 0;
    for (; *r != '\0'; r++) {
        fr[0] = *r;
        fr[1] = '\0';
        setfield<true>(++i, fr, 1);
        fr += 2;
    }
    *fr = '\0';
    return i;
}

// One separator character; newline always separates too, unless Lines is false (the commas
// of a CSV record without quotes). Adjacent separators give empty fields. The record r of n
// bytes is copied to fr as it is read: every separator ends a field, and the NUL that ends
// the record ends the last.
template <bool Grow, bool Lines = true>
static int splitchar(const char *r, size_t n, char *fr, char sep)
{
    if (*r == '\0')
        return 0;
    int i = 0;
    char *start = fr;
    const Sought seps = Lines ? sought(sep, '\n', '\n') : sought(sep, sep, sep);
    for (size_t off = 0;; off += 64) {
        char *base = fr + off;
        uint64_t nul, ends = blockmask(r, n + 1, off, fr, seps, &nul);
        uint64_t stop = nul & (0 - nul);
        if (stop != 0)
            ends = (ends & (stop - 1)) | stop;
        while (ends != 0) {
            char *end = base + __builtin_ctzll(ends);
            ends &= ends - 1;
            setfield<Grow>(++i, start, static_cast<int>(end - start));
            start = end + 1;
        }
        if (stop != 0)
            return i;
    }
}

// CSV splitting (the rules are in csv.h). A record without a quote is split as by a
// one-character FS, newline aside. Otherwise the record is first copied to `fields` with its
// commas and quotes made NUL, as the other splits copy it, and the fields are then found from
// bit masks of where those bytes were. Most values are then already in place in the copy: an
// unquoted field is its text, a quoted one the text between its quotes, each ended by the NUL
// that was its comma or closing quote; a comma inside quotes is put back. Only a field with
// "" inside or text after its closing quote is rewritten, in its own place in the copy, by
// csvvalue. The masks come from the parity of the quotes (csvparity) for records that read
// the same that way, which are nearly all; the others are taken field by field by the rules.
static uint64_t *csvmasks;      // per 64 bytes of the record: one or two mask words
static size_t csvmaskcap;       // words allocated in csvmasks
static constexpr size_t NOMORE = SIZE_MAX;

// Room for two mask words for every 64 bytes of a record of n bytes.
static void csvmaskroom(size_t n)
{
    size_t need = 2 * (n / 64 + 1);
    if (need <= csvmaskcap)
        return;
    void *p = realloc(csvmasks, need * sizeof *csvmasks);
    if (p == nullptr)
        FATAL("out of space for fields in fldbld %zu", n);
    csvmasks = static_cast<uint64_t *>(p);
    csvmaskcap = need;
}

// Copies block w of the record r of n bytes (NUL-terminated) to fr with its commas and quotes
// made NUL. Returns their marks; *end is set to the length of the text (up to its first NUL)
// when that NUL is in this block, and left alone otherwise.
static inline CsvMarks csvblock(const char *r, size_t n, char *fr, size_t w, size_t *end)
{
    size_t off = 64 * w, k = n + 1 - off < 64 ? n + 1 - off : 64;
    uint64_t nul;
    blockmask(r, n + 1, off, fr, sought(',', '"', '"'), &nul);
    CsvMarks m = csvmarks(r + off, k, r);
    if (nul != 0) {
        uint64_t before = (nul & (0 - nul)) - 1;
        m.quotes &= before;
        m.commas &= before;
        *end = off + static_cast<size_t>(__builtin_ctzll(nul));
    }
    return m;
}

// Whether the second quote of a "" lies in [from, to) of the record, from the masks of
// splitbyparity.
static bool escapein(size_t from, size_t to)
{
    if (from >= to)
        return false;
    size_t w = from >> 6, last = (to - 1) >> 6;
    uint64_t bits = csvmasks[2 * w + 1] & (~0ULL << (from & 63));
    for (; w < last; bits = csvmasks[2 * ++w + 1])
        if (bits != 0)
            return true;
    return (bits & (~0ULL >> (63 - ((to - 1) & 63)))) != 0;
}

// The field whose text is [a, b) of the record r (of len bytes), made field i from the copy
// fr. Its value is in place unless the field is quoted and either not closed right before b
// or, with Escapes (the record holds a ""), holding a "" after its opening quote. The test
// is made without a branch on whether the field is quoted, which no processor could foresee.
template <bool Grow, bool Escapes>
static inline void csvfield(int i, const char *r, size_t len, char *fr, size_t a, size_t b)
{
    size_t quoted = r[a] == '"';
    const char *last = r + (b > a ? b - 1 : a);
    size_t closed = static_cast<size_t>(*last == '"') & static_cast<size_t>(b > a + 1);
    bool rewrite = (quoted & ~closed) != 0;
    if (Escapes)
        rewrite = rewrite || (quoted && escapein(a + 2, b));
    if (rewrite) {
        size_t vlen;    // "" inside, text after the closing quote, or never closed
        csvvalue(r + a, r + (b < len ? b : len), fr + a, &vlen);
        fr[a + vlen] = '\0';
        setfield<Grow>(i, fr + a, static_cast<int>(vlen));
        return;
    }
    fr[b - quoted] = '\0';     // the separator, or the closing quote
    setfield<Grow>(i, fr + a + quoted, static_cast<int>(b - a - 2 * quoted));
}

// The fields of a record split by parity, from the masks.
template <bool Grow, bool Escapes>
static int parityfields(const char *r, size_t len, char *fr, size_t words)
{
    int i = 0;
    size_t a = 0;
    for (size_t w = 0; w < words; w++) {
        for (uint64_t sep = csvmasks[2 * w]; sep != 0; sep &= sep - 1) {
            size_t b = 64 * w + static_cast<size_t>(__builtin_ctzll(sep));
            csvfield<Grow, Escapes>(++i, r, len, fr, a, b);
            a = b + 1;
        }
    }
    csvfield<Grow, Escapes>(++i, r, len, fr, a, len);
    return i;
}

// The split of a record that reads the same by parity; -1, having set no field, when it does
// not. The record is copied whole, then read 64 bytes at a time for two masks of each block,
// the separators and the second quotes of each "", and the fields are set from them.
template <bool Grow>
static int splitbyparity(const char *r, size_t n, char *fr)
{
    size_t len = static_cast<size_t>(static_cast<const char *>(memchr(r, '\0', n + 1)) - r);
    memcpy(fr, r, len + 1);
    CsvParity st = {0, 1};
    uint64_t prevquote = 0, escapes = 0;
    size_t words = len / 64 + 1;
    for (size_t w = 0; w < words; w++) {
        size_t off = 64 * w, k = len - off < 64 ? len - off : 64;
        CsvMarks m = csvmarks(r + off, k, r);
        uint64_t sep;
        if (!csvparity(m, &st, &sep))
            return -1;
        uint64_t second = m.quotes & ((m.quotes << 1) | prevquote);
        prevquote = m.quotes >> 63;
        escapes |= second;
        csvmasks[2 * w] = sep;
        csvmasks[2 * w + 1] = second;
    }
    return escapes != 0 ? parityfields<Grow, true>(r, len, fr, words)
                        : parityfields<Grow, false>(r, len, fr, words);
}

// The position of the first comma or quote at pos or after it, or NOMORE, from the masks of
// splitbyrules (every word of csvmasks).
static inline size_t nextspecial(size_t pos, size_t nwords)
{
    size_t w = pos >> 6;
    if (w >= nwords)
        return NOMORE;
    uint64_t bits = csvmasks[w] & (~0ULL << (pos & 63));
    while (bits == 0) {
        if (++w >= nwords)
            return NOMORE;
        bits = csvmasks[w];
    }
    return (w << 6) + static_cast<size_t>(__builtin_ctzll(bits));
}

// The split of any record, a field at a time by the rules.
template <bool Grow>
static int splitbyrules(const char *r, size_t n, char *fr)
{
    size_t len = NOMORE, nwords = 0;
    while (len == NOMORE) {
        CsvMarks m = csvblock(r, n, fr, nwords, &len);
        csvmasks[nwords++] = m.quotes | m.commas;
    }
    int i = 0;
    for (size_t f = 0;;) {      // f: where the next field's text starts
        size_t e;
        if (r[f] == '"') {
            size_t pos = f + 1;
            while ((e = nextspecial(pos, nwords)) != NOMORE && r[e] == ',') {
                fr[e] = ',';    // a comma inside the quotes
                pos = e + 1;
            }
            if (e == NOMORE) {  // never closed: the value runs to the end of the record
                setfield<Grow>(++i, fr + f + 1, static_cast<int>(len - f - 1));
                return i;
            }
            if (r[e + 1] == ',' || e + 1 == len) {  // closed right before the comma
                setfield<Grow>(++i, fr + f + 1, static_cast<int>(e - f - 1));
                if (e + 1 == len)
                    return i;
                f = e + 2;
                continue;
            }
            size_t vlen;        // "" inside, or text after the closing quote
            const char *q = csvvalue(r + f, r + len, fr + f, &vlen);
            fr[f + vlen] = '\0';
            setfield<Grow>(++i, fr + f, static_cast<int>(vlen));
            e = static_cast<size_t>(q - r);
        } else {
            size_t pos = f;
            while ((e = nextspecial(pos, nwords)) != NOMORE && r[e] == '"') {
                fr[e] = '"';    // a quote inside an unquoted field is data
                pos = e + 1;
            }
            if (e == NOMORE)
                e = len;
            setfield<Grow>(++i, fr + f, static_cast<int>(e - f));
        }
        if (e >= len)
            return i;
        f = e + 1;
    }
}

// A CSV record of n bytes that holds a quote, split into `fields` (fr): by the parity of its
// quotes when it reads the same that way, else field by field by the rules. Returns NF.
template <bool Grow>
static int splitquoted(const char *r, size_t n, char *fr)
{
    csvmaskroom(n);
    int i = splitbyparity<Grow>(r, n, fr);
    return i >= 0 ? i : splitbyrules<Grow>(r, n, fr);
}

// A CSV record, split into `fields`: at most one field more than there are commas.
[[gnu::noinline]] static int splitcsv(const char *r)
{
    if (*r == '\0')
        return 0;
    int raw = r == fldtab[0]->sval ? rawrecordlen() : -1;     // as fldbld measured it
    size_t n = raw >= 0 ? static_cast<size_t>(raw) : strlen(r);
    fieldsroom(n + 2, "fldbld", n);
    char *fr = fields;
    bool grow = n + 1 > static_cast<size_t>(nfields);
    if (memchr(r, '"', n) == nullptr)
        return grow ? splitchar<true, false>(r, n, fr, ',') : splitchar<false, false>(r, n, fr, ',');
    return grow ? splitquoted<true>(r, n, fr) : splitquoted<false>(r, n, fr);
}

// NF = n after a split. NF is neither a field nor a variable whose string is read through a
// pointer, so setfval only drops a string it owns and makes it a number; that is done here
// without the call, except under -d, where setfval traces it.
static inline void setnf(int n)
{
    Cell *c = nfloc;
    if (dbg || (c->flags & (NUM | STR)) == 0) {
        settingnf = true;
        setfval(c, n);
        settingnf = false;
        return;
    }
    if (freeable(c)) {
        free(c->sval);
        c->sval = nullptr;
    }
    c->flags = (c->flags & ~STR) | NUM;
    c->fval = n;
}

void fldbld()
{
    if (donefld)
        return;
    Cell *rec = fldtab[0];
    const char *r = isstr(rec) ? rec->sval : getsval(rec);
    int raw = rawrecordlen();  // the record as read: its length is known, NUL bytes included
    size_t n = raw >= 0 ? static_cast<size_t>(raw) : strlen(r);
    int i;
    if (inputFS[0] != '\0' && inputFS[1] != '\0') {
        i = refldbld(r, inputFS);
    } else if (inputFS[0] == '\0') {
        fieldsroom(2 * n + 2, "fldbld", n);
        i = splitchars(r, fields);
    } else {
        fieldsroom(n + 2, "fldbld", n);
        if (inputFS[0] == ' ') {
            // at most one field for every two bytes
            i = (n + 1) / 2 <= static_cast<size_t>(nfields) ? splitblank<false>(r, n, fields)
                                                             : splitblank<true>(r, n, fields);
        } else {
            // at most one field more than there are separators
            i = n + 1 <= static_cast<size_t>(nfields) ? splitchar<false>(r, n, fields, inputFS[0])
                                                       : splitchar<true>(r, n, fields, inputFS[0]);
        }
    }
    int top = lastfld > highfld ? lastfld : highfld;
    if (isnum(nfloc) && *NF > top && *NF <= nfields)
        top = static_cast<int>(*NF);    // fields the program reached by raising NF
    if (top > i)
        cleanfld(i + 1, top);
    lastfld = i;
    highfld = i;
    splitcount = i;
    donefld = 1;
    if (dbg) {
        for (int j = 1; j <= i; j++)
            marknumber(fldtab[j]);
        untyped = 0;
    } else {
        newsplit(i);
    }
    setnf(lastfld);
    if (dbg) {
        for (int j = 0; j <= lastfld; j++) {
            Cell *p = fldtab[j];
            printf("field %d (%s): |%s|\n", j, p->name, p->sval);
        }
    }
}

// Under --utf8, a separator sep of len bytes that is one character, or a newline, ends each
// field, as one byte does in splitchar; rec is copied to fr. The comparison stops at the end
// of rec, which may come before len bytes.
[[gnu::noinline]] static int splitseq(const char *rec, char *fr, const char *sep, size_t len)
{
    int i = 0;
    for (;;) {
        const char *t = rec;
        while (*rec != '\0' && *rec != '\n' && (*rec != *sep || strncmp(rec, sep, len) != 0))
            rec++;
        size_t k = static_cast<size_t>(rec - t);
        memcpy(fr, t, k);
        fr[k] = '\0';
        setfield<true>(++i, fr, static_cast<int>(k));
        fr += k + 1;
        if (*rec == '\0')
            return i;
        rec += *rec == '\n' ? 1 : len;
    }
}

int refldbld(const char *rec, const char *fs)
{
    if (csvmode)    // inputFS, the FS fldbld splits by, is then "--csv" for good
        return splitcsv(rec);
    size_t len = strlen(rec);
    fieldsroom(len + 2, "refldbld", len);
    char *fr = fields;
    *fr = '\0';
    if (*rec == '\0')
        return 0;
    if (utf8mode && static_cast<size_t>(u8len(fs)) == strlen(fs))
        return splitseq(rec, fr, fs, strlen(fs));   // one multi-byte character is no pattern
    fa *pfa = makedfa(fs, 1);
    if (dbg)
        printf("into refldbld, rec = <%s>, pat = <%s>\n", rec, fs);
    int savestart = pfa->startstate;
    for (int i = 1;; i++) {
        takefield(i)->sval = fr;
        splittexts[i].text = fr;
        if (dbg)
            printf("refldbld: i=%d\n", i);
        if (nematch(pfa, rec)) {
            pfa->startstate = 2;    // "^" in FS matches only at the start of the record
            if (dbg)
                printf("match %s (%d chars)\n", patbeg, patlen);
            size_t k = static_cast<size_t>(patbeg - rec);
            splittexts[i].len = static_cast<int>(k);
            memcpy(fr, rec, k);
            fr += k;
            *fr++ = '\0';
            rec = patbeg + patlen;
        } else {
            if (dbg)
                printf("no match %s\n", rec);
            size_t k = strlen(rec);
            splittexts[i].len = static_cast<int>(k);
            memcpy(fr, rec, k + 1);
            pfa->startstate = savestart;
            return i;
        }
    }
}

// Makes `record` hold at least need bytes, keeping its contents.
static inline void recordroom(size_t need, const char *who)
{
    if (need > static_cast<size_t>(recsize)) {
        if (need > static_cast<size_t>(INT_MAX))
            FATAL("out of memory in recbld");
        adjbuf(&record, &recsize, static_cast<int>(need), recsize, nullptr, who);
    }
}

// Whether field i still holds the text the last split gave it.
static inline bool hassplittext(int i, const Cell *p)
{
    return i <= splitcount && p->sval == splittexts[i].text &&
           (p->flags & (STR | NOFREE)) == (STR | NOFREE);
}

// The text field i (cell p) is joined with, and its length in *slen: the text the last split
// gave it, whose length is known, or else its string, measured.
static inline const char *jointext(int i, Cell *p, size_t *slen)
{
    if (hassplittext(i, p)) {
        *slen = static_cast<size_t>(splittexts[i].len);
        return p->sval;
    }
    const char *s = isstr(p) ? p->sval : getsval(p);
    *slen = strlen(s);
    return s;
}

// The last field of the run that begins at field i, which holds its split text: the fields
// after it, up to nf, that hold theirs one byte after the text before them in `fields`. *to
// is set to the end of the run's text.
static inline int splitrun(int i, int nf, const char **to)
{
    const char *end = splittexts[i].text + splittexts[i].len;
    int j = i;
    while (j < nf && hassplittext(j + 1, fldtab[j + 1]) && splittexts[j + 1].text == end + 1) {
        j++;
        end = splittexts[j].text + splittexts[j].len;
    }
    *to = end;
    return j;
}

// Copies the k bytes of a run of fields at src to dst with every NUL (the one that ended each
// field but the last, as field texts hold none) turned into sep.
static inline void copyrun(char *dst, const char *src, size_t k, char sep)
{
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    if (k >= 16) {
        const __m128i zero = _mm_setzero_si128(), with = repeated(sep);
        auto step = [&](size_t at) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + at));
            __m128i nul = _mm_cmpeq_epi8(x, zero);
            x = _mm_or_si128(x, _mm_and_si128(nul, with));     // a NUL is 0: or in sep
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + at), x);
        };
        size_t at = 0;
        for (; at + 16 <= k; at += 16)
            step(at);
        if (at < k)
            step(k - 16);   // the last 16 bytes again, overlapping: the same bytes are stored
        return;
    }
#endif
    for (size_t m = 0; m < k; m++)
        dst[m] = src[m] != '\0' ? src[m] : sep;
}

// The fields joined with OFS while the fields are split and no trace is kept. A field that
// still holds its split text is copied by its known length; with a one-byte OFS, a run of
// such fields that lay one separator apart in the record is copied as one block out of
// `fields`, and the NUL after each field but the last becomes OFS.
static size_t joinfields(int nf, const char *ofs, size_t olen)
{
    size_t len = 0;
    for (int i = 1; i <= nf;) {
        Cell *p = fldtab[i];
        if (hassplittext(i, p) && olen == 1) {
            const char *from = splittexts[i].text, *to;
            int j = splitrun(i, nf, &to);
            size_t k = static_cast<size_t>(to - from);
            recordroom(len + k + 3, "recbld 1");
            copyrun(record + len, from, k, ofs[0]);
            len += k;
            i = j + 1;
        } else {
            size_t slen;
            const char *s = jointext(i, p, &slen);
            recordroom(len + slen + olen + 2, "recbld 1");
            memcpy(record + len, s, slen);
            len += slen;
            i++;
        }
        if (i <= nf) {
            recordroom(len + olen + 2, "recbld 2");
            memcpy(record + len, ofs, olen);
            len += olen;
        }
    }
    return len;
}

// Field i joined as a CSV value at the end of the first len bytes of record, in quotes when it
// needs them, or when it is empty and alone (an empty line would be a record of no fields).
// Returns the new length.
static size_t csvvaluejoined(int i, size_t len, bool alone)
{
    Cell *p = fldtab[i];
    size_t slen;
    const char *s = jointext(i, p, &slen);
    if (csvneedsquotes(s, slen) || (slen == 0 && alone)) {
        recordroom(len + 2 * slen + 5, "recbld 1");
        return len + csvquote(s, slen, record + len);
    }
    recordroom(len + slen + 3, "recbld 1");
    memcpy(record + len, s, slen);
    return len + slen;
}

// The fields joined as a CSV record (see csvquoting) while the fields are split and no trace
// is kept. As in joinfields, a run of fields that still hold their split texts, one byte apart
// in `fields`, is copied as one block when no byte of it needs quotes; other fields are taken
// one by one.
[[gnu::noinline]] static size_t csvjoin(int nf)
{
    size_t len = 0;
    for (int i = 1; i <= nf;) {
        int j = i;
        if (hassplittext(i, fldtab[i])) {
            const char *from = splittexts[i].text, *to;
            j = splitrun(i, nf, &to);
            size_t k = static_cast<size_t>(to - from);
            if (!csvanyspecial(from, k) && (k > 0 || nf > 1)) {
                recordroom(len + k + 3, "recbld 1");
                copyrun(record + len, from, k, ',');
                len += k;
                i = j + 1;
                if (i <= nf)
                    record[len++] = ',';
                continue;
            }
        }
        for (; i <= j; i++) {   // the fields of a run that needs quotes somewhere, or one other
            len = csvvaluejoined(i, len, nf == 1);
            if (i < nf)
                record[len++] = ',';
        }
    }
    return len;
}

// Whether a rebuild writes CSV: under --csv with OFS ",", a value that holds a comma, a quote
// or a line break is written in quotes, with its quotes doubled, so that the record reads
// back as the same fields. With any other OFS the values are joined as they are.
static inline bool csvquoting(const char *ofs, size_t olen)
{
    return csvmode && olen == 1 && ofs[0] == ',';
}

// The fields joined with OFS, each field's string taken through getsval, which splits $0
// first when the fields are stale and traces every read under -d; with quote (under --csv
// with OFS ","), quoted as csvjoin quotes them.
static size_t tracedjoin(int nf, const char *ofs, size_t olen, bool quote)
{
    size_t len = 0;
    for (int i = 1; i <= nf; i++) {
        const char *s = getsval(fldtab[i]);
        size_t slen = strlen(s);
        if (quote && (csvneedsquotes(s, slen) || (slen == 0 && nf == 1))) {
            recordroom(len + 2 * slen + olen + 4, "recbld 1");
            len += csvquote(s, slen, record + len);
        } else {
            recordroom(len + slen + olen + 2, "recbld 1");
            memcpy(record + len, s, slen);
            len += slen;
        }
        if (i < nf) {
            memcpy(record + len, ofs, olen);
            len += olen;
        }
    }
    return len;
}

void recbld()
{
    if (donerec)
        return;
    double dnf = getfval(nfloc);
    int nf = dnf >= INT_MAX - 1.0 ? INT_MAX - 1 : dnf > 0 ? static_cast<int>(dnf) : 0;
    if (nf > nfields) {
        checkfieldnum(nf);
        growfldtab(nf);     // an NF raised past the table: the new fields are empty
    }
    const char *ofs = *OFS;
    size_t olen = strlen(ofs);
    size_t len = 0;
    if (donefld && (joinknown || (!dbg && !csvquoting(ofs, olen)))) {
        len = joinfields(nf, ofs, olen);
    } else {
        bool quote = csvquoting(ofs, olen);
        if (quote && donefld && !dbg)
            len = csvjoin(nf);
        else
            len = tracedjoin(nf, ofs, olen, quote);
    }
    if (nf == 0 && recsize < 2)
        adjbuf(&record, &recsize, 2, recsize, nullptr, "recbld 3");
    record[len] = '\0';
    Cell *rec = fldtab[0];
    if (dbg)
        printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, static_cast<void *>(rec));
    if (freeable(rec))
        free(rec->sval);
    rec->flags = RECVAL | STR | NOFREE;
    rec->sval = record;
    recuntyped = false;     // a rebuilt record is a plain string
    if (dbg) {
        printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, static_cast<void *>(rec));
        printf("recbld = |%s|\n", record);
    }
    rawlen = static_cast<int>(len);     // field texts hold no NUL, so this is its whole length
    textlen = rawlen;
    textchars = -1;
    donerec = 1;
}

void noterawrecord(int len)
{
    rawlen = len;
    textlen = -1;
    recuntyped = true;
    if (dbg)
        typerecord();
}

int rawrecordlen()
{
    const Cell *rec = fldtab[0];
    if (rawlen < 0 || !donerec || rec->sval != record || (rec->flags & (STR | NOFREE)) != (STR | NOFREE))
        return -1;
    return rawlen;
}

// $0, made current as fieldadr(0) and then the refresh of the cell make it, but not typed: a
// count of its text does not depend on whether it reads as a number, and a record as read
// keeps its text until it is typed by the first use that asks.
static inline Cell *untypedrecord()
{
    Cell *rec = fldtab[0];
    rec->kind = CELLKIND;
    rec->sub = SFIELD;
    if (!donerec)
        recbld();
    return rec;
}

double recordlength()
{
    Cell *rec = untypedrecord();
    if (rawrecordlen() < 0)
        return static_cast<double>(strlen(getsval(rec)));
    if (textlen < 0)
        textlen = static_cast<int>(strlen(record));
    return textlen;
}

// recordchars once $0 is known to hold the record as read or rebuilt, for a record whose
// characters are not counted yet: counted, and kept in textchars (and textlen). Out of line,
// which keeps the registers of the usual case, the count known, free.
[[gnu::noinline]] static double countrecord()
{
    if (textlen < 0) {
        if (u8plain(record, static_cast<size_t>(rawlen))) {
            textlen = textchars = rawlen;
            return textchars;
        }
        textlen = static_cast<int>(strlen(record));
    }
    textchars = static_cast<int>(u8count(record, static_cast<size_t>(textlen)));
    return textchars;
}

// The characters of a $0 that no longer holds the record as read or rebuilt.
[[gnu::noinline]] static double countvalue(Cell *rec)
{
    const char *s = getsval(rec);
    return static_cast<double>(u8count(s, strlen(s)));
}

double recordchars()
{
    Cell *rec = untypedrecord();
    if (rawrecordlen() < 0)
        return countvalue(rec);
    if (textlen < 0 || textchars < 0)
        return countrecord();
    return textchars;
}
