// symtab.cpp: string-keyed hash tables of cells, and the built-in variables.
// One table type serves symtab, every AWK array, ARGV and ENVIRON.
//
// A table is a vector of buckets, each a chain of cells linked through next and keyed by
// name; new cells go at the head of their chain. A table starts with 50 buckets and grows
// fourfold once it holds more than two cells per bucket; growth relinks the cells without
// copying them, and a table that cannot grow keeps working with its old buckets.
//
// A table owns its cells, their names (stored in the cell's block) and their owned strings
// (STR set, NOFREE clear).
// setsymtab always stores a copy of the initial string. When that copy is not owned by the
// cell (the caller passed NOFREE, or no STR), it is kept on a list that lives for the whole
// run, so a later assignment that drops the pointer neither frees nor loses it.
#include "symtab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cell.h"
#include "diag.h"
#include "tree.h"

Cell *literal0;
Cell *nullloc;
Node *nullnode;
Cell *symtabloc;
char **FS, **RS, **OFS, **ORS, **OFMT, **CONVFMT, **FILENAME, **SUBSEP;
Cell *nfloc, *nrloc, *fnrloc, *rstartloc, *rlengthloc, *argcloc;
Cell *fsloc, *rsloc, *ofsloc, *orsloc, *ofmtloc, *convfmtloc, *filenameloc, *subseploc;
double *NF, *NR, *FNR, *RSTART, *RLENGTH, *ARGC;
Array *ARGVtab, *ENVtab;

// Initial strings that no cell owns; reachable until the process ends.
static char **keptstr;
static size_t nkept, keptcap;

static void keep(char *s) {
    if (nkept == keptcap) {
        size_t ncap = keptcap == 0 ? 64 : 2 * keptcap;
        char **n = static_cast<char **>(realloc(keptstr, ncap * sizeof *n));
        if (n == nullptr)
            FATAL("out of space for symbol table at %s", s);
        keptstr = n;
        keptcap = ncap;
    }
    keptstr[nkept++] = s;
}

// ---------------------------------------------------------------------------------------------
// Recycling. A program that empties and refills an array per record (split does) would
// otherwise allocate and free a table and every element each time: freed tables of the
// initial size and element blocks with short names wait on bounded free lists instead, each
// block with its small string buffer, which the next element's string reuses when it fits.
// While they wait, what nobody may read of them is poisoned (see poison in awk.h).

constexpr size_t SHORTNAME = 16;    // name bytes (with the NUL) of a recycled element block
constexpr int KEEPBLOCKS = 4096;    // element blocks kept at most
constexpr int KEEPTABLES = 64;      // empty tables of INIT_BUCKETS buckets kept at most
constexpr size_t SPAREBUF = 256;    // string bytes a recycled element block keeps at most

static Cell *spareblocks;           // freed short-name blocks, chained through next
static int nspareblocks;
static Array *sparetables[KEEPTABLES];  // freed tables, buckets all null
static int nsparetables;

// A table waiting on sparetables keeps only its bucket vector's address (all null buckets,
// which are poisoned, as is the rest of the record: it has no index) until makesymtab takes it.
static void poisontable(Array *tp) {
    poison(tp->buckets, INIT_BUCKETS * sizeof(Cell *));
    char *r = reinterpret_cast<char *>(tp);
    poison(r, 8);
    poison(r + 16, 16);
}

// Forgets that tp holds what a split's fill left (see refilling below): the one way its
// refill state, and with it the cells remembered for it, is invalidated.
static inline void forgetrefill(Array *tp) {
    tp->refill = 0;
}

Array *makesymtab(int n) {
    if (n == INIT_BUCKETS && nsparetables > 0) {
        Array *ap = sparetables[--nsparetables];
        unpoison(ap, sizeof(Array));
        unpoison(ap->buckets, INIT_BUCKETS * sizeof(Cell *));
        return ap;
    }
    static_assert(offsetof(Array, buckets) == 8 && offsetof(Array, nindex) == 20 &&
                  sizeof(Array) == 32);
    Array *ap = static_cast<Array *>(malloc(sizeof(Array)));
    Cell **tp = static_cast<Cell **>(calloc(static_cast<size_t>(n), sizeof(Cell *)));
    if (ap == nullptr || tp == nullptr)
        FATAL("out of space in makesymtab");
    ap->count = 0;
    ap->size = n;
    ap->buckets = tp;
    ap->nindex = 0;
    ap->index = nullptr;
    forgetrefill(ap);
    return ap;
}

// Every cell of a table is the head of one block that also holds the full hash of its name
// and the name itself with its length, so a lookup compares hashes and lengths before names
// and reads only the block, and growing the table rehashes no name.
struct TableCell {
    Cell cell;          // first, so a table's Cell * is the block's address
    uint32_t fullhash;  // hashof(cell.name)
    uint32_t namelen;   // strlen(cell.name)
    char name[];        // the name's bytes; cell.name points here
};

static inline TableCell *block(Cell *p) { return reinterpret_cast<TableCell *>(p); }

// A block waiting on spareblocks keeps only next, sval (its spare string buffer, of which fval
// holds the capacity): the rest of it, and the buffer, are poisoned until insert takes it.
static void poisonspare(Cell *cp, size_t cap) {
    static_assert(offsetof(Cell, sval) == 16 && offsetof(Cell, flags) == 32 &&
                  offsetof(Cell, next) == 40 && offsetof(TableCell, fullhash) == 48);
    char *b = reinterpret_cast<char *>(cp);
    poison(b, 16);
    poison(b + 32, 8);
    poison(b + 48, sizeof(TableCell) - 48 + SHORTNAME);
    if (cap > 0)
        poison(cp->sval, cap);
}

static void unpoisonspare(Cell *cp, size_t cap) {
    unpoison(cp, sizeof(TableCell) + SHORTNAME);
    if (cap > 0)
        unpoison(cp->sval, cap);
}

// The hash of the n bytes at s: h = 31 * h + c over the bytes as signed values. Four bytes
// are folded in per step (h * 31^4 + c0 * 31^3 + c1 * 31^2 + c2 * 31 + c3), the same value
// as one byte at a time with a quarter of the multiplications on the chain.
static inline uint32_t hashof(const char *s, size_t n) {
    auto c = [s](size_t i) { return static_cast<uint32_t>(static_cast<signed char>(s[i])); };
    uint32_t h = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        h = h * (31u * 31u * 31u * 31u) + c(i) * (31u * 31u * 31u) + c(i + 1) * (31u * 31u) +
            c(i + 2) * 31u + c(i + 3);
    for (; i < n; i++)
        h = 31u * h + c(i);
    return h;
}

static inline uint32_t hashof(const char *s) { return hashof(s, strlen(s)); }

int hash(const char *s, int hsize) {
    return static_cast<int>(hashof(s) % static_cast<uint32_t>(hsize));
}

// Whether the n bytes at a and b are the same, compared a word at a time: words overlap at
// the end instead of reading past n.
static inline bool samebytes(const char *a, const char *b, size_t n) {
    auto word = [](const char *p) { uint64_t w; memcpy(&w, p, 8); return w; };
    auto half = [](const char *p) { uint32_t w; memcpy(&w, p, 4); return w; };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether cell p (in a table) is named s, whose length is n and hash h.
static inline bool named(const Cell *p, const char *s, size_t n, uint32_t h) {
    const TableCell *b = reinterpret_cast<const TableCell *>(p);
    return b->fullhash == h && b->namelen == n && samebytes(b->name, s, n);
}

// h % d without a division, which would sit on the path to the bucket's load: for a 32-bit h
// and d, with m = 2^64 / d rounded up, the remainder is the high half of (m * h mod 2^64) * d,
// exactly. The factors are kept per size, in slots chosen by the size's trailing zero bits,
// which differ between the sizes a table passes through as it grows.
static inline uint32_t bucketof(uint32_t h, int size) {
    struct Factor {
        uint32_t size;
        uint64_t m;
    };
    static Factor factors[32];
    uint32_t d = static_cast<uint32_t>(size);
    Factor &f = factors[__builtin_ctz(d)];
    if (f.size != d)
        f = {d, UINT64_MAX / d + 1};
    uint64_t low = f.m * h;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * d) >> 64);
}

// The cell named s (n bytes long, hash h) in tp, or null.
static inline Cell *find(const char *s, size_t n, uint32_t h, const Array *tp) {
    for (Cell *p = tp->buckets[bucketof(h, tp->size)]; p != nullptr; p = p->next)
        if (named(p, s, n, h))
            return p;
    return nullptr;
}

Cell *lookup(const char *s, const Array *tp) {
    size_t n = strlen(s);
    return find(s, n, hashof(s, n), tp);
}

static void trace(const char *what, const Cell *p) {
    printf("setsymtab %s %p: n=%s s=\"%s\" f=%g t=%o\n", what, static_cast<const void *>(p),
           p->name, p->sval != nullptr ? p->sval : "(null)", p->fval,
           static_cast<unsigned>(p->flags));
}

// Adds a new cell named name, whose hash is h and which tp does not hold yet.
// nlen and slen are the lengths of name and s with their NULs; slen is 0 when not known.
static Cell *insert(const char *name, size_t nlen, uint32_t h, const char *s, size_t slen,
                    double f, int flags, Array *tp) {
    TableCell *b;
    char *spare = nullptr;      // a recycled block's string buffer
    size_t sparecap = 0;        // and its capacity
    if (nlen <= SHORTNAME && spareblocks != nullptr) {
        b = block(spareblocks);
        spareblocks = spareblocks->next;
        nspareblocks--;
        spare = b->cell.sval;
        sparecap = static_cast<size_t>(b->cell.fval);
        unpoisonspare(&b->cell, sparecap);
    } else {
        b = static_cast<TableCell *>(malloc(sizeof(TableCell) + (nlen <= SHORTNAME ? SHORTNAME : nlen)));
    }
    if (b == nullptr)
        FATAL("out of space for symbol table at %s", name);
    b->fullhash = h;
    b->namelen = static_cast<uint32_t>(nlen - 1);   // keys are far shorter than 4 GB
    memcpy(b->name, name, nlen);
    Cell *p = &b->cell;
    p->kind = CELLKIND;
    p->sub = SNONE;
    p->name = b->name;
    if (s == nullptr)
        s = "";
    if (spare != nullptr) {
        if (slen == 0)
            slen = strlen(s) + 1;
        if (sparecap >= slen) {
            memcpy(spare, s, slen);
        } else {
            free(spare);
            spare = tostring(s);
        }
        p->sval = spare;
    } else {
        p->sval = tostring(s);
    }
    p->fval = f;
    p->flags = flags;
    if (!freeable(p))
        keep(p->sval);
    tp->count++;
    forgetrefill(tp);
    if (tp->count > FULLTAB * tp->size)
        rehash(tp);
    uint32_t i = bucketof(h, tp->size);
    p->next = tp->buckets[i];
    tp->buckets[i] = p;
    if (dbg)
        trace("set", p);
    return p;
}

static Cell *filledelem(const char *s, size_t n, const Array *tp);

Cell *setsymtab(const char *n, const char *s, double f, int flags, Array *tp) {
    const char *name = n != nullptr ? n : "";
    size_t len = strlen(name);
    Cell *p;
    if (n != nullptr && tp->refill != 0 && (p = filledelem(n, len, tp)) != nullptr) {
        if (dbg)
            trace("found", p);
        return p;
    }
    uint32_t h = hashof(name, len);
    if (n != nullptr && (p = find(n, len, h, tp)) != nullptr) {
        if (dbg)
            trace("found", p);
        return p;
    }
    return insert(name, len + 1, h, s, 0, f, flags, tp);
}

Cell *arrayelem(const char *key, Array *tp) {
    return arrayelemn(key, strlen(key), tp);
}

Cell *arrayelemn(const char *key, size_t len, Array *tp) {
    Cell *p = tp->refill != 0 ? filledelem(key, len, tp) : nullptr;
    uint32_t h = 0;
    if (p == nullptr) {
        h = hashof(key, len);
        p = find(key, len, h, tp);
        if (p == nullptr)
            return insert(key, len + 1, h, "", 1, 0.0, STR | NUM, tp);
    }
    if (dbg)
        trace("found", p);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The index of whole-number keys: a cache, per table, of the elements whose keys are the
// decimal digits of a number w below nindex, index[w] being that element or null, so that a
// subscript that computes such a number finds its element without making the key or hashing
// it. arrayelemindex fills it after a look-up by the key; an entry is dropped by forgetindex
// when its element leaves the table (freeelem, refilldone), and the whole index goes with the
// table's contents (freesymtab). It grows by doubling while the keys it covers stay within
// about twice the table's count, so a few large keys cannot make it large. The table itself,
// and so the order of for (k in a), is untouched.

constexpr uint32_t INDEXMIN = 64;       // entries of a new index

Cell *arrayelemindex(uint32_t w, const char *key, size_t len, Array *tp) {
    Cell *p = arrayelemn(key, len, tp);
    if (w >= tp->nindex) {
        if (w >= 2u * static_cast<uint32_t>(tp->count) + 1024u)
            return p;   // too far past the keys the table holds to be worth an entry
        uint32_t n = tp->nindex != 0 ? tp->nindex : INDEXMIN;
        while (n <= w)
            n *= 2;
        auto *ix = static_cast<Cell **>(realloc(tp->index, n * sizeof(Cell *)));
        if (ix == nullptr)
            return p;   // the index only saves time
        memset(ix + tp->nindex, 0, (n - tp->nindex) * sizeof(Cell *));
        tp->index = ix;
        tp->nindex = n;
    }
    tp->index[w] = p;
    return p;
}

// Drops the index entry of the element named by the n bytes at s, which leaves tp, when s is
// the digits of a number the index covers.
static void forgetindex(Array *tp, const char *s, size_t n) {
    if (tp->nindex == 0 || n == 0 || n > 10 || (s[0] == '0' && n > 1))
        return;
    uint64_t w = 0;
    for (size_t i = 0; i < n; i++) {
        if (s[i] < '0' || s[i] > '9')
            return;
        w = 10 * w + static_cast<uint64_t>(s[i] - '0');
    }
    if (w < tp->nindex)
        tp->index[w] = nullptr;
}

Cell *addsymtab(const char *n, size_t nlen, const char *s, size_t slen, double f, int flags,
                Array *tp) {
    return insert(n, nlen + 1, hashof(n, nlen), s, slen + 1, f, flags, tp);
}

void rehash(Array *tp) {
    long long nsz = static_cast<long long>(GROWTAB) * tp->size;
    if (nsz > 0x7fffffff)
        return;
    Cell **np = static_cast<Cell **>(calloc(static_cast<size_t>(nsz), sizeof(Cell *)));
    if (np == nullptr)
        return;    // stay more heavily loaded
    for (int i = 0; i < tp->size; i++) {
        Cell *next;
        for (Cell *cp = tp->buckets[i]; cp != nullptr; cp = next) {
            next = cp->next;
            uint32_t h = block(cp)->fullhash % static_cast<uint32_t>(nsz);
            cp->next = np[h];
            np[h] = cp;
        }
    }
    free(tp->buckets);
    tp->buckets = np;
    tp->size = static_cast<int>(nsz);
    forgetrefill(tp);
}

static void freecell(Cell *cp) {
    if (nspareblocks < KEEPBLOCKS && block(cp)->namelen < SHORTNAME) {
        // The block keeps its owned string buffer, if small, for the next cell's string.
        // Its capacity waits in fval, which a freed block does not use.
        size_t cap = freeable(cp) ? strcapacity(cp->sval) : 0;
        if (cap > SPAREBUF) {
            free(cp->sval);
            cap = 0;
        }
        if (cap == 0)
            cp->sval = nullptr;
        cp->fval = static_cast<double>(cap);
        cp->next = spareblocks;
        spareblocks = cp;
        nspareblocks++;
        poisonspare(cp, cap);
        return;
    }
    if (freeable(cp))
        free(cp->sval);
    free(cp);
}

// ---------------------------------------------------------------------------------------------
// Deleted elements. An expression may hold an element it fetched while a later operand runs
// a function that deletes it or splits into its array (a["k"] f(), index(a["k"], f()),
// sub(/x/, f(), a["k"])): the cell, and its string, must outlive that. So a cell taken out of
// its table is not freed at once but buried: out of every table, it waits until the walker
// reaches a statement outside any function call, where no expression is being evaluated,
// and calls releasedeleted. At most BURYMAX cells wait; past that the oldest are freed,
// never those of the latest deletion.

constexpr long BURYMAX = 65536;
Cell *gravehead;                    // oldest first, chained through next
static Cell *gravetail;
static Cell *latestgrave;           // the first cell of the latest deletion
static long ngrave;

// Buries the chain first ... last of n cells, already out of their table.
static void bury(Cell *first, Cell *last, long n) {
    last->next = nullptr;
    if (gravetail != nullptr)
        gravetail->next = first;
    else
        gravehead = first;
    gravetail = last;
    latestgrave = first;
    ngrave += n;
    while (ngrave > BURYMAX && gravehead != latestgrave) {
        Cell *c = gravehead;
        gravehead = c->next;
        ngrave--;
        freecell(c);
    }
}

void releasedeleted() {
    Cell *c = gravehead;
    gravehead = gravetail = latestgrave = nullptr;
    ngrave = 0;
    while (c != nullptr) {
        Cell *next = c->next;
        freecell(c);
        c = next;
    }
}

void freesymtab(Cell *ap) {
    if (!isarr(ap) || ap->sval == nullptr)
        return;
    Array *tp = reinterpret_cast<Array *>(ap->sval);
    if (tp == symtab)
        return;    // the symbol table holds every variable the program refers to
    Cell **buckets = tp->buckets;
    Cell *first = nullptr, *last = nullptr;     // the cells, chained for burial
    long n = 0;
    for (int i = 0; i < tp->size; i++) {
        Cell *cp = buckets[i];
        if (cp == nullptr)
            continue;   // most buckets of a small table
        buckets[i] = nullptr;
        if (last != nullptr)
            last->next = cp;
        else
            first = cp;
        for (;; cp = cp->next) {
            tp->count--;
            n++;
            if (cp->next == nullptr)
                break;
        }
        last = cp;
    }
    if (first != nullptr)
        bury(first, last, n);
    free(tp->index);    // its elements are all gone
    tp->index = nullptr;
    tp->nindex = 0;
    if (tp->count != 0)
        WARNING("can't happen: inconsistent element count freeing %s", ap->name);
    if (tp->size == INIT_BUCKETS && tp->count == 0 && nsparetables < KEEPTABLES) {
        forgetrefill(tp);
        sparetables[nsparetables++] = tp;
        poisontable(tp);
        return;
    }
    free(tp->buckets);
    free(tp);
}

void freeelem(Cell *ap, const char *s) {
    Array *tp = reinterpret_cast<Array *>(ap->sval);
    if (tp == nullptr || tp == symtab)
        return;    // removing a variable would leave the program pointing at a freed cell
    size_t n = strlen(s);
    uint32_t fh = hashof(s, n);
    uint32_t h = bucketof(fh, tp->size);
    Cell *prev = nullptr;
    for (Cell *p = tp->buckets[h]; p != nullptr; prev = p, p = p->next) {
        if (named(p, s, n, fh)) {
            if (prev == nullptr)
                tp->buckets[h] = p->next;
            else
                prev->next = p->next;
            bury(p, p, 1);
            tp->count--;
            forgetrefill(tp);
            forgetindex(tp, s, n);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Refilling by split. Filling an empty table of INIT_BUCKETS buckets with the keys 1 to n in
// order gives a layout that depends on n alone: each chain holds its keys latest first. While
// a table holds what such a fill left (refill set: no key added or removed since, no growth),
// the next fill can keep the cells of the keys both fills share, where a fresh fill would put
// them again, instead of freeing and recreating them: the keys past the new count lie nearer
// their chain heads than the shared ones and are unlinked, the new ones go to the heads as
// usual. Growth happens at the same count either way.
//
// The cells a fill left are also remembered by key, for the last few tables filled, so the
// next fill and the subscripts 1 to n reach them without hashing or searching. A remembered
// list is used only while its table's refill is set: refill is set by refilldone alone, which
// rewrites the list, and cleared by every change to the table's keys, so while it is set the
// list names exactly the table's cells.

constexpr int REFILLMAX = FULLTAB * INIT_BUCKETS;  // keys of a table that has not grown
constexpr int REFILLTABS = 4;                       // tables whose cells are remembered

struct FilledCells {
    const Array *tp;            // the table, or null
    int n;                      // its keys 1 to n
    Cell *cell[REFILLMAX];      // cell[i - 1] holds key i
};

static FilledCells filled[REFILLTABS];
static int nextfilled;                  // the slot the next new table takes
static Cell *filling[REFILLMAX];        // the cells of the fill under way, by key

// The remembered cells of tp, which must have refill set, or null.
static inline const FilledCells *filledcells(const Array *tp) {
    for (const FilledCells &fc : filled)
        if (fc.tp == tp)
            return &fc;
    return nullptr;
}

bool refillable(const Array *tp) {
    return tp->refill != 0 && tp->size == INIT_BUCKETS;
}

// Copies n bytes from s to d, by overlapping words when n is small: most elements are.
static inline void copyshort(char *d, const char *s, size_t n) {
    uint64_t w, x;
    uint32_t u, v;
    if (n > 16) {
        memcpy(d, s, n);
    } else if (n >= 8) {
        memcpy(&w, s, 8);
        memcpy(&x, s + n - 8, 8);
        memcpy(d, &w, 8);
        memcpy(d + n - 8, &x, 8);
    } else if (n >= 4) {
        memcpy(&u, s, 4);
        memcpy(&v, s + n - 4, 4);
        memcpy(d, &u, 4);
        memcpy(d + n - 4, &v, 4);
    } else {
        for (size_t i = 0; i < n; i++)
            d[i] = s[i];
    }
}

// Sets an element's string (a copy of the slen bytes at s), flags and f, keeping its buffer
// when the string fits and the buffer is not much too large.
static void restore(Cell *p, const char *s, size_t slen, int flags, double f) {
    size_t need = slen + 1, cap = freeable(p) ? strcapacity(p->sval) : 0;
    if (cap >= need && cap <= 2 * need + 64) {  // a buffer much too large is not kept
        copyshort(p->sval, s, need);
    } else {
        if (freeable(p))
            free(p->sval);
        p->sval = static_cast<char *>(malloc(need));
        if (p->sval == nullptr)
            FATAL("out of space for symbol table at %s", p->name);
        memcpy(p->sval, s, need);
    }
    p->kind = CELLKIND;
    p->sub = SNONE;
    p->fval = f;
    p->flags = flags;
}

Cell *fillelem(bool reuse, int i, const char *s, size_t slen, int flags, double f, Array *tp) {
    char num[16];
    char *key = num + sizeof num;   // the subscript, i in decimal, built from the end
    *--key = '\0';
    auto keytext = [&]() {
        if (*key == '\0')
            key = putdigits(key, static_cast<unsigned>(i));
        return static_cast<size_t>(num + sizeof num - 1 - key);
    };
    Cell *p = nullptr;
    if (reuse) {
        const FilledCells *fc = filledcells(tp);
        if (fc != nullptr) {    // which holds every key the table has
            p = i <= fc->n ? fc->cell[i - 1] : nullptr;
        } else {
            size_t klen = keytext();
            p = find(key, klen, hashof(key, klen), tp);
        }
        if (p != nullptr)
            restore(p, s, slen, flags, f);
    }
    if (p == nullptr) {
        size_t klen = keytext();
        p = addsymtab(key, klen, s, slen, f, flags, tp);
    }
    if (i <= REFILLMAX)
        filling[i - 1] = p;
    return p;
}

void refilldone(Array *tp, int oldcount, int n) {
    char key[16];
    for (int i = n + 1; i <= oldcount; i++) {
        size_t klen = static_cast<size_t>(snprintf(key, sizeof key, "%d", i));
        uint32_t fh = hashof(key, klen);
        Cell **pp = &tp->buckets[bucketof(fh, tp->size)];
        for (; *pp != nullptr; pp = &(*pp)->next) {
            if (named(*pp, key, klen, fh)) {
                Cell *dead = *pp;
                *pp = dead->next;
                bury(dead, dead, 1);
                tp->count--;
                forgetindex(tp, key, klen);
                break;
            }
        }
    }
    tp->refill = tp->count == n && tp->size == INIT_BUCKETS;
    FilledCells *fc = const_cast<FilledCells *>(filledcells(tp));
    if (tp->refill == 0) {
        if (fc != nullptr)
            fc->tp = nullptr;
        return;
    }
    if (fc == nullptr) {
        fc = &filled[nextfilled];
        nextfilled = (nextfilled + 1) % REFILLTABS;
    }
    fc->tp = tp;
    fc->n = n;
    memcpy(fc->cell, filling, static_cast<size_t>(n) * sizeof(Cell *));
}

// The element of tp named by the decimal n at s when tp holds the keys a fill left, or null.
static Cell *filledelem(const char *s, size_t n, const Array *tp) {
    if (tp->refill == 0 || n > 3 || s[0] < '1' || s[0] > '9')
        return nullptr;
    int k = 0;
    for (size_t i = 0; i < n; i++) {
        if (s[i] < '0' || s[i] > '9')
            return nullptr;
        k = 10 * k + (s[i] - '0');
    }
    const FilledCells *fc = filledcells(tp);
    return fc != nullptr && k <= fc->n ? fc->cell[k - 1] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Built-in variables.

// Creates the array variable name holding table tp. A -v assignment may already have made
// the name a scalar: it becomes the array, so the cell is never both.
static Cell *arrayvar(const char *name, Array *tp) {
    bool fresh = lookup(name, symtab) == nullptr;
    Cell *cp = setsymtab(name, "", 0, ARRVAL, symtab);
    if (!fresh) {
        if (isarr(cp) && reinterpret_cast<Array *>(cp->sval) != tp)
            freesymtab(cp);    // start-up run again (as the unit tests do)
        else if (freeable(cp))
            free(cp->sval);
    }
    cp->flags &= ~(NUM | STR | NOFREE);
    cp->flags |= ARRVAL;
    cp->sval = reinterpret_cast<char *>(tp);
    return cp;
}

// The cells of the built-in variables of each kind (builtinkind), as syminit and arginit make
// them.
constexpr int NSTRBUILTIN = 8, NNUMBUILTIN = 7;
static const Cell *strbuiltins[NSTRBUILTIN];
static const Cell *numbuiltins[NNUMBUILTIN];    // the last is ARGC, made by arginit

// NF under --posix, where assigning it rebuilds $0: it is then counted with the STRBUILTIN
// variables, so that no number is ever stored in it without setfvalslow, which sees to that.
static const Cell *rebuildingnf;

BuiltinKind builtinkindslow(const Cell *c) {
    for (const Cell *b : strbuiltins)
        if (b == c)
            return STRBUILTIN;
    for (const Cell *b : numbuiltins)
        if (b == c)
            return b == rebuildingnf ? STRBUILTIN : NUMBUILTIN;
    return NOTBUILTIN;
}

// The cell of built-in variable name, made with the string value; *str receives the
// pointer through which other units read its string.
static Cell *strvar(int i, const char *name, const char *value, char ***str) {
    Cell *c = setsymtab(name, value, 0, STR | NOFREE, symtab);
    strbuiltins[i] = c;
    *str = &c->sval;
    return c;
}

static Cell *numvar(int i, const char *name) {
    Cell *c = setsymtab(name, "", 0, NUM, symtab);
    numbuiltins[i] = c;
    return c;
}

void syminit() {
    literal0 = setsymtab("0", "0", 0, NUM | STR | CONSTVAL | NOFREE, symtab);
    nullloc = setsymtab("$zero&null", "", 0, NUM | STR | CONSTVAL | NOFREE, symtab);
    nullnode = celltonode(nullloc, SCONST);
    fsloc = strvar(0, "FS", " ", &FS);
    rsloc = strvar(1, "RS", "\n", &RS);
    ofsloc = strvar(2, "OFS", " ", &OFS);
    orsloc = strvar(3, "ORS", "\n", &ORS);
    ofmtloc = strvar(4, "OFMT", "%.6g", &OFMT);
    convfmtloc = strvar(5, "CONVFMT", "%.6g", &CONVFMT);
    filenameloc = strvar(6, "FILENAME", "", &FILENAME);
    nfloc = numvar(0, "NF");
    if (posixmode) {    // assigning NF rebuilds $0
        nfloc->flags |= NFVAL;
        rebuildingnf = nfloc;
    }
    NF = &nfloc->fval;
    nrloc = numvar(1, "NR");
    NR = &nrloc->fval;
    fnrloc = numvar(2, "FNR");
    FNR = &fnrloc->fval;
    subseploc = strvar(7, "SUBSEP", "\034", &SUBSEP);
    rstartloc = numvar(3, "RSTART");
    RSTART = &rstartloc->fval;
    rlengthloc = numvar(4, "RLENGTH");
    RLENGTH = &rlengthloc->fval;
    if (!posixmode)     // under --posix SYMTAB is an ordinary name
        symtabloc = arrayvar("SYMTAB", symtab);
    numbuiltins[5] = symtabloc;
}

// Adds name = value to tp as a string, and as a number too when it reads as one.
static void setnumstr(const char *name, const char *value, Array *tp) {
    if (is_number(value))
        setsymtab(name, value, atof(value), STR | NUM, tp);
    else
        setsymtab(name, value, 0, STR, tp);
}

void arginit(int ac, char **av) {
    argcloc = setsymtab("ARGC", "", ac, NUM, symtab);
    ARGC = &argcloc->fval;
    numbuiltins[NNUMBUILTIN - 1] = argcloc;
    ARGVtab = makesymtab(INIT_BUCKETS);
    arrayvar("ARGV", ARGVtab);
    for (int i = 0; i < ac; i++) {
        char key[32];
        snprintf(key, sizeof key, "%d", i);
        setnumstr(key, av[i], ARGVtab);
    }
}

void envinit(char **envp) {
    ENVtab = makesymtab(INIT_BUCKETS);
    arrayvar("ENVIRON", ENVtab);
    std::string name;
    for (; envp != nullptr && *envp != nullptr; envp++) {
        const char *eq = strchr(*envp, '=');
        if (eq == nullptr || eq == *envp)
            continue;
        name.assign(*envp, static_cast<size_t>(eq - *envp));
        setnumstr(name.c_str(), eq + 1, ENVtab);
    }
}
