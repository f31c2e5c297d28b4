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

#include "buffer.h"
#include "cell.h"
#include "dfa.h"
#include "diag.h"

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
    Cell *c0 = static_cast<Cell *>(malloc(sizeof(Cell)));
    if (record == nullptr || fields == nullptr || fldtab == nullptr || c0 == nullptr)
        FATAL("out of space for $0 and fields");
    recsize = static_cast<int>(n);
    fieldscap = n + 2;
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
    setfval(nfloc, n);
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

// Byte classes of the split loops. A split copies the record into `fields` once and then
// walks the copy, writing a NUL over the separator that ends each field, so a field costs one
// table lookup per byte and no copy of its own.
enum : uint8_t { BYTE_TEXT = 0, BYTE_BLANK = 1, BYTE_END = 2 };

// Default mode: blank, tab and newline separate; the NUL ends the text.
static constexpr struct BlankTable {
    uint8_t cls[256];
    constexpr BlankTable() : cls()
    {
        cls[0] = BYTE_END;
        cls[static_cast<unsigned char>(' ')] = cls[static_cast<unsigned char>('\t')] =
            cls[static_cast<unsigned char>('\n')] = BYTE_BLANK;
    }
} blanks;

static inline uint8_t blankclass(char c) { return blanks.cls[static_cast<unsigned char>(c)]; }

// Single-character mode: the separator and newline separate; the NUL ends the text. The table
// is rebuilt when the separator changes.
static uint8_t sepcls[256] = {BYTE_END};
static int sepchar = -1;

static void setsepchar(unsigned char sep)
{
    if (sepchar == sep)
        return;
    memset(sepcls, BYTE_TEXT, sizeof sepcls);
    sepcls[sep] = BYTE_BLANK;
    sepcls[static_cast<unsigned char>('\n')] = BYTE_BLANK;
    sepcls[0] = BYTE_END;
    sepchar = sep;
}

// The split loops read the copy eight bytes at a time; `fields` has this much room past the
// copy's terminating NUL, zeroed, so a word read never leaves the buffer.
constexpr size_t SPLITPAD = 16;

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SPLIT_WORDS 1
static constexpr uint64_t ONES = 0x0101010101010101ULL;
static constexpr uint64_t HIGHS = 0x8080808080808080ULL;

static inline uint64_t loadword(const char *p)
{
    uint64_t w;
    memcpy(&w, p, sizeof w);
    return w;
}

// The lowest flagged byte of these masks is exact (borrows only disturb the bytes above it).
static inline uint64_t bytesbelow(uint64_t w, unsigned char n) { return (w - ONES * n) & ~w & HIGHS; }
static inline uint64_t zerobytes(uint64_t w) { return (w - ONES) & ~w & HIGHS; }
#endif

// The first byte from p on that is not text in the default mode. Every byte that may end a
// field (blank, tab, newline, NUL) is below '!', so whole words without such a byte are passed
// over and only a candidate byte is classified.
static inline char *blankend(char *p)
{
#ifdef SPLIT_WORDS
    for (;;) {
        uint64_t m = bytesbelow(loadword(p), '!');
        if (m == 0) {
            p += 8;
            continue;
        }
        p += __builtin_ctzll(m) >> 3;
        if (blankclass(*p) != BYTE_TEXT)
            return p;
        p++;
    }
#else
    while (blankclass(*p) == BYTE_TEXT)
        p++;
    return p;
#endif
}

// The first byte from p on that is the separator, a newline or the NUL.
static inline char *sepend(char *p)
{
#ifdef SPLIT_WORDS
    const uint64_t sep = ONES * static_cast<unsigned char>(sepchar), nl = ONES * '\n';
    for (;;) {
        uint64_t w = loadword(p);
        uint64_t m = zerobytes(w) | zerobytes(w ^ sep) | zerobytes(w ^ nl);
        if (m != 0)
            return p + (__builtin_ctzll(m) >> 3);
        p += 8;
    }
#else
    while (sepcls[static_cast<unsigned char>(*p)] == BYTE_TEXT)
        p++;
    return p;
#endif
}

static inline bool isdigitc(char c) { return c >= '0' && c <= '9'; }

// The reading of a whole field as a number by the rule of is_number: leading white space of
// any kind, the number, then only blanks, tabs and newlines. Returns whether s reads as a
// number and sets *val to its value. Plain decimals whose digits make an integer m below 10^15
// and whose scale 10^e has |e| <= 22 are read here: m and 10^e are exact doubles, so a single
// multiplication or division gives the correctly rounded value, the one strtod gives. A field
// without digits (and not spelling inf or nan) is rejected at once; everything else
// (hexadecimal, inf, nan, long digit strings, large exponents) goes to strtod.
// The rule of fieldnumber with strtod, for the texts its own reading does not settle.
[[gnu::noinline]] static bool librarynumber(const char *s, double *val)
{
    char *end;
    errno = 0;
    double r = strtod(s, &end);
    if (end == s || r == HUGE_VAL || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n')
        end++;
    if (*end != '\0')
        return false;
    *val = r;
    return true;
}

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
            while (*p == ' ' || *p == '\t' || *p == '\n')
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
static constexpr struct NumberStart {
    uint8_t may[256];   // 0 no, 1 yes, 2 when the next byte fits
    constexpr NumberStart() : may()
    {
        for (int c = '0'; c <= '9'; c++)
            may[c] = 1;
        for (const char *c = ".+- \t\n\v\f\r"; *c != '\0'; c++)
            may[static_cast<unsigned char>(*c)] = 1;
        for (const char *c = "iInN"; *c != '\0'; c++)
            may[static_cast<unsigned char>(*c)] = 2;
    }
} numberstart;

static inline bool maybenumber(const char *s)
{
    uint8_t may = numberstart.may[static_cast<unsigned char>(*s)];
    if (may != 2)
        return may != 0;
    if (*s == 'i' || *s == 'I')   // "inf", "infinity"
        return s[1] == 'n' || s[1] == 'N';
    return s[1] == 'a' || s[1] == 'A';   // "nan"
}

// A field that reads as a number gets that number and NUM, with one conversion.
static inline void marknumber(Cell *p)
{
    double v;
    if (maybenumber(p->sval) && fieldnumber(p->sval, &v)) {
        p->fval = v;
        p->flags |= NUM;
    }
}

// Field i of a split: a borrowed text in `fields`, typed when first handed out.
static inline void setfield(int i, char *text)
{
    takefield(i)->sval = text;
}

// Fields and $0 are typed lazily. A split leaves its fields untyped and reading a record
// leaves $0 untyped; fieldadr types one (gives it NUM when its text reads as a number) the
// first time it hands it out, with the result typing at the split would have had: every use
// of a field or $0 by the program goes through fieldadr, and nothing changes their texts
// before that first use. Under -d everything is typed at once, as the trace shows flags.
static uint32_t *typedgen;      // typedgen[i] == splitgen: field i is typed since the last split
static int typedcap;            // entries allocated in typedgen
static uint32_t splitgen;       // count of splits, never 0 after the first
static int untyped;             // fields 1 to untyped came from the last split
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

static void typerecord()
{
    recuntyped = false;
    marknumber(fldtab[0]);
}

Cell *fieldadr(int n)
{
    if (static_cast<unsigned>(n) - 1 < static_cast<unsigned>(untyped) && donefld) {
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
    if (n <= untyped && typedgen[n] != splitgen) {
        typedgen[n] = splitgen;
        marknumber(fldtab[n]);
    }
    return fldtab[n];
}

// Default splitting: runs of blanks, tabs and newlines separate; none at either end counts.
// fr holds a copy of the record.
static int splitblank(char *fr)
{
    int i = 0;
    for (;;) {
        while (blankclass(*fr) == BYTE_BLANK)
            fr++;
        if (*fr == '\0')
            return i;
        char *start = fr;
        fr = blankend(fr + 1);
        char c = *fr;
        *fr = '\0';
        setfield(++i, start);
        if (c == '\0')
            return i;
        fr++;
    }
}

// Every character is a field. Each field text is one byte and a NUL in `fields`.
static int splitchars(const char *r, char *fr)
{
    int i = 0;
    for (; *r != '\0'; r++) {
        fr[0] = *r;
        fr[1] = '\0';
        setfield(++i, fr);
        fr += 2;
    }
    *fr = '\0';
    return i;
}

// One separator character; newline always separates too. Adjacent separators give empty
// fields. fr holds a copy of the record; sepcls classifies its bytes.
static int splitchar(char *fr)
{
    if (*fr == '\0')
        return 0;
    int i = 0;
    for (;;) {
        char *start = fr;
        fr = sepend(fr);
        char c = *fr;
        *fr = '\0';
        setfield(++i, start);
        if (c == '\0')
            return i;
        fr++;
    }
}

void fldbld()
{
    if (donefld)
        return;
    Cell *rec = fldtab[0];
    if (!isstr(rec))
        getsval(rec);
    const char *r = rec->sval;
    int raw = rawrecordlen();  // the record as read: its length is known, NUL bytes included
    size_t n = raw >= 0 ? static_cast<size_t>(raw) : strlen(r);
    int i;
    if (inputFS[0] != '\0' && inputFS[1] != '\0') {
        i = refldbld(r, inputFS);
    } else if (inputFS[0] == '\0') {
        fieldsroom(2 * n + 2, "fldbld", n);
        i = splitchars(r, fields);
    } else {
        fieldsroom(n + 1 + SPLITPAD, "fldbld", n);
        memcpy(fields, r, n + 1);
        memset(fields + n + 1, 0, SPLITPAD);
        if (inputFS[0] == ' ') {
            i = splitblank(fields);
        } else {
            setsepchar(static_cast<unsigned char>(inputFS[0]));
            i = splitchar(fields);
        }
    }
    int top = lastfld > highfld ? lastfld : highfld;
    if (isnum(nfloc) && *NF > top && *NF <= nfields)
        top = static_cast<int>(*NF);    // fields the program reached by raising NF
    if (top > i)
        cleanfld(i + 1, top);
    lastfld = i;
    highfld = i;
    donefld = 1;
    if (dbg) {
        for (int j = 1; j <= i; j++)
            marknumber(fldtab[j]);
        untyped = 0;
    } else {
        newsplit(i);
    }
    setfval(nfloc, lastfld);
    if (dbg) {
        for (int j = 0; j <= lastfld; j++) {
            Cell *p = fldtab[j];
            printf("field %d (%s): |%s|\n", j, p->name, p->sval);
        }
    }
}

int refldbld(const char *rec, const char *fs)
{
    size_t len = strlen(rec);
    fieldsroom(len + 2, "refldbld", len);
    char *fr = fields;
    *fr = '\0';
    if (*rec == '\0')
        return 0;
    fa *pfa = makedfa(fs, 1);
    if (dbg)
        printf("into refldbld, rec = <%s>, pat = <%s>\n", rec, fs);
    int savestart = pfa->startstate;
    for (int i = 1;; i++) {
        takefield(i)->sval = fr;
        if (dbg)
            printf("refldbld: i=%d\n", i);
        if (nematch(pfa, rec)) {
            pfa->startstate = 2;    // "^" in FS matches only at the start of the record
            if (dbg)
                printf("match %s (%d chars)\n", patbeg, patlen);
            size_t k = static_cast<size_t>(patbeg - rec);
            memcpy(fr, rec, k);
            fr += k;
            *fr++ = '\0';
            rec = patbeg + patlen;
        } else {
            if (dbg)
                printf("no match %s\n", rec);
            strcpy(fr, rec);
            pfa->startstate = savestart;
            return i;
        }
    }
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
    for (int i = 1; i <= nf; i++) {
        Cell *p = fldtab[i];
        // A field's string is current once the fields are split; getsval makes the others.
        const char *s = isstr(p) && donefld && !dbg ? p->sval : getsval(p);
        size_t slen = strlen(s);
        size_t need = len + slen + olen + 2;
        if (need > static_cast<size_t>(recsize)) {
            if (need > static_cast<size_t>(INT_MAX))
                FATAL("out of memory in recbld");
            adjbuf(&record, &recsize, static_cast<int>(need), recsize, nullptr, "recbld 1");
        }
        memcpy(record + len, s, slen);
        len += slen;
        if (i < nf) {
            memcpy(record + len, ofs, olen);
            len += olen;
        }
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

double recordlength()
{
    // What fieldadr(0) and then the refresh of the cell do
    if (recuntyped && donerec)
        typerecord();
    Cell *rec = fldtab[0];
    rec->kind = CELLKIND;
    rec->sub = SFIELD;
    if (!donerec)
        recbld();
    if (rawrecordlen() < 0)
        return static_cast<double>(strlen(getsval(rec)));
    if (textlen < 0)
        textlen = static_cast<int>(strlen(record));
    return textlen;
}
