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
static int rawlen = -1;         // length of the record as read, NUL bytes included; -1 once rebuilt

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

Cell *fieldadr(int n)
{
    if (n < 0)
        FATAL("trying to access field %d", n);
    if (n > nfields)
        growfldtab(n);
    return fldtab[n];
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
    if (n > nfields)
        growfldtab(n);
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

// Bytes that end a field in the default mode: blank, tab, newline, and the NUL that ends the text.
static constexpr struct BlankTable {
    bool stop[256];
    constexpr BlankTable() : stop()
    {
        stop[0] = stop[static_cast<unsigned char>(' ')] = stop[static_cast<unsigned char>('\t')] =
            stop[static_cast<unsigned char>('\n')] = true;
    }
} blanks;

static inline bool isblankfs(char c) { return c == ' ' || c == '\t' || c == '\n'; }
static inline bool endsfield(char c) { return blanks.stop[static_cast<unsigned char>(c)]; }

// Default splitting: runs of blanks, tabs and newlines separate; none at either end counts.
static int splitblank(const char *r, char *fr)
{
    int i = 0;
    for (;;) {
        while (isblankfs(*r))
            r++;
        if (*r == '\0')
            break;
        takefield(++i)->sval = fr;
        do
            *fr++ = *r++;
        while (!endsfield(*r));
        *fr++ = '\0';
    }
    *fr = '\0';
    return i;
}

// Every character is a field. Each field text is one byte and a NUL in `fields`.
static int splitchars(const char *r, char *fr)
{
    int i = 0;
    for (; *r != '\0'; r++) {
        takefield(++i)->sval = fr;
        *fr++ = *r;
        *fr++ = '\0';
    }
    *fr = '\0';
    return i;
}

// One separator character; newline always separates too. Adjacent separators give empty fields.
static int splitchar(const char *r, char *fr, char sep)
{
    int i = 0;
    if (*r != '\0') {
        for (;;) {
            takefield(++i)->sval = fr;
            while (*r != '\0' && *r != sep && *r != '\n')
                *fr++ = *r++;
            *fr++ = '\0';
            if (*r++ == '\0')
                break;
        }
    }
    *fr = '\0';
    return i;
}

// Could s read as a number? A quick screen in front of is_number, which is costly per field.
static inline bool maybenumber(const char *s)
{
    unsigned char c = static_cast<unsigned char>(*s);
    if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == ' ' || c == '\t' ||
        c == '\n' || c == '\v' || c == '\f' || c == '\r')
        return true;
    if (c == 'i' || c == 'I')   // "inf", "infinity"
        return s[1] == 'n' || s[1] == 'N';
    if (c == 'n' || c == 'N')   // "nan"
        return s[1] == 'a' || s[1] == 'A';
    return false;
}

// Gives a field that reads as a number (by the rule of is_number) that number and NUM, with
// one conversion instead of a test and a second conversion.
static void marknumber(Cell *p)
{
    const char *s = p->sval;
    char *end;
    errno = 0;
    double r = strtod(s, &end);
    if (end == s || r == HUGE_VAL || errno == ERANGE)
        return;
    while (*end == ' ' || *end == '\t' || *end == '\n')
        end++;
    if (*end != '\0')
        return;
    p->fval = r;
    p->flags |= NUM;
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
    if (strlen(inputFS) > 1) {
        i = refldbld(r, inputFS);
    } else if (inputFS[0] == '\0') {
        fieldsroom(2 * n + 2, "fldbld", n);
        i = splitchars(r, fields);
    } else {
        fieldsroom(n + 2, "fldbld", n);
        i = inputFS[0] == ' ' ? splitblank(r, fields) : splitchar(r, fields, inputFS[0]);
    }
    int top = lastfld > highfld ? lastfld : highfld;
    if (isnum(nfloc) && *NF > top && *NF <= nfields)
        top = static_cast<int>(*NF);    // fields the program reached by raising NF
    cleanfld(i + 1, top);
    lastfld = i;
    highfld = i;
    donefld = 1;
    for (int j = 1; j <= lastfld; j++)
        if (maybenumber(fldtab[j]->sval))
            marknumber(fldtab[j]);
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
    if (nf > nfields)
        growfldtab(nf);     // an NF raised past the table: the new fields are empty
    char *rp = record;
    const char *ofs = *OFS;
    size_t olen = strlen(ofs);
    for (int i = 1; i <= nf; i++) {
        const char *s = getsval(fldtab[i]);
        size_t len = strlen(s);
        adjbuf(&record, &recsize, static_cast<int>((rp - record) + len + 1), recsize, &rp, "recbld 1");
        memcpy(rp, s, len);
        rp += len;
        if (i < nf) {
            adjbuf(&record, &recsize, static_cast<int>((rp - record) + olen + 2), recsize, &rp,
                   "recbld 2");
            memcpy(rp, ofs, olen);
            rp += olen;
        }
    }
    adjbuf(&record, &recsize, static_cast<int>((rp - record) + 2), recsize, &rp, "recbld 3");
    *rp = '\0';
    Cell *rec = fldtab[0];
    if (dbg)
        printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, static_cast<void *>(rec));
    if (freeable(rec))
        free(rec->sval);
    rec->flags = RECVAL | STR | NOFREE;
    rec->sval = record;
    if (dbg) {
        printf("in recbld inputFS=%s, fldtab[0]=%p\n", inputFS, static_cast<void *>(rec));
        printf("recbld = |%s|\n", record);
    }
    rawlen = -1;
    donerec = 1;
}

void noterawrecord(int len) { rawlen = len; }

int rawrecordlen()
{
    const Cell *rec = fldtab[0];
    if (rawlen < 0 || !donerec || rec->sval != record || (rec->flags & (STR | NOFREE)) != (STR | NOFREE))
        return -1;
    return rawlen;
}
