// regex_builtins.cpp: the operators ~ and !~ and the functions match, sub, gsub and split.
// Each is an interpreter function; it releases the temporaries it receives.
//
// Lifetimes: the text a call scans is copied first into a scratch buffer, so evaluating later
// arguments (which may assign to the cell it came from) or clearing split's array (split(a[1],
// a)) cannot pull it away. Scratch buffers are kept per nesting depth of these calls and reused,
// so the calls allocate nothing once warm. An automaton sub or gsub takes from the cache is
// pinned while the replacement is evaluated, which may compile any number of other patterns.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "awk.h"
#include "buffer.h"
#include "cell.h"
#include "csv.h"
#include "dfa.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "fields.h"
#include "regex_internal.h"
#include "regex_builtins.h"
#include "symtab.h"
#include "utf8.h"

namespace {

struct Scratch {
    char *buf;
    int size;
};
// One slot per depth of nested calls; never shrinks. A plain allocation with no destructor, so
// the buffers stay reachable until the process ends.
Scratch *scratchpool;
size_t scratchcap;                  // slots allocated
size_t scratchdepth;                // slots in use

// A scratch buffer held for one scope, released in the order taken.
struct ScratchBuf {
    size_t idx;
    ScratchBuf() {
        if (scratchdepth == scratchcap) {
            size_t n = scratchcap == 0 ? 8 : 2 * scratchcap;
            auto *p = static_cast<Scratch *>(realloc(scratchpool, n * sizeof(Scratch)));
            if (p == nullptr)
                FATAL("out of memory in scratch space");
            for (size_t i = scratchcap; i < n; i++)
                p[i] = {nullptr, 0};
            scratchpool = p;
            scratchcap = n;
        }
        idx = scratchdepth++;
    }
    ~ScratchBuf() { scratchdepth--; }
    ScratchBuf(const ScratchBuf &) = delete;
    ScratchBuf &operator=(const ScratchBuf &) = delete;
    Scratch &get() { return scratchpool[idx]; }
};

// A copy of s in b, valid while b is held.
char *savetext(ScratchBuf &b, const char *s, const char *who) {
    size_t n = strlen(s);
    if (n >= 0x7fffffff)
        FATAL("out of memory in %s", who);
    Scratch &sc = b.get();
    adjbuf(&sc.buf, &sc.size, static_cast<int>(n + 1), 0, nullptr, who);
    memcpy(sc.buf, s, n + 1);
    return sc.buf;
}

// The result under construction of sub or gsub.
struct Result {
    Scratch &sc;
    char *pb;               // where the next byte goes
    char *lim;              // the end of the buffer, sc.buf + sc.size
    const char *who;        // "sub" or "gsub", for the growth message
    Result(ScratchBuf &b, const char *w) : sc(b.get()), pb(nullptr), lim(nullptr), who(w) {
        int q = recsize > 0 ? recsize : 100;
        adjbuf(&sc.buf, &sc.size, q, 0, nullptr, who);
        pb = sc.buf;
        lim = sc.buf + sc.size;
    }
    void room(long n) {     // room for n more bytes
        if (n < lim - pb)
            return;
        long want = (pb - sc.buf) + n;
        if (want >= 0x7fffffff)
            FATAL("out of memory in %s", who);
        adjbuf(&sc.buf, &sc.size, static_cast<int>(want), recsize > 0 ? recsize : 0, &pb, who);
        lim = sc.buf + sc.size;
    }
    void put(const char *s, long n) {
        room(n + 1);
        char *d = pb;       // a byte stored through pb itself could be pb: the copy reloads it
        if (n <= 8) {       // most pieces between matches and most replacements are short
            for (long i = 0; i < n; i++)
                d[i] = s[i];
        } else {
            memcpy(d, s, n);
        }
        pb = d + n;
    }
    void check(const char *fmt) {
        if (pb >= lim)
            FATAL(fmt, sc.buf);
    }
    char *finish() {
        room(1);
        *pb = '\0';
        return sc.buf;
    }
};

}  // namespace

// One backslash sequence of a replacement: *pin points at the backslash.
static void backsub(char **pout, const char **pin) {
    char *pb = *pout;
    const char *sptr = *pin;
    if (sptr[1] == '\\') {
        if (sptr[2] == '\\' && sptr[3] == '&') {    // \\\& gives \&
            *pb++ = '\\';
            *pb++ = '&';
            sptr += 4;
        } else if (sptr[2] == '&') {                // \\& gives \ and then the matched text
            *pb++ = '\\';
            sptr += 2;
        } else {                                    // \\x gives \\x
            *pb++ = *sptr++;
            *pb++ = *sptr++;
        }
    } else if (sptr[1] == '&') {                    // \& gives &
        sptr++;
        *pb++ = *sptr++;
    } else {                                        // \x gives \x
        *pb++ = *sptr++;
    }
    *pout = pb;
    *pin = sptr;
}

// A replacement as the scans see it: its text, and the length of its text when it holds no
// "\\" or "&" and so is copied as it is, else -1.
struct Repl {
    const char *s;
    long plain;
    explicit Repl(const char *t) : s(t) {
        long n = 0;     // a loop: most replacements are a few bytes, shorter than a call
        while (t[n] != '\0' && t[n] != '\\' && t[n] != '&')
            n++;
        plain = t[n] == '\0' ? n : -1;
    }
};

// Append the replacement repl, which holds "\\" or "&", for the match at patbeg, patlen.
[[gnu::noinline]] static void expandrefs(Result &o, const Repl &rp) {
    for (const char *sp = rp.s; *sp != '\0';) {
        o.room(5);
        if (*sp == '\\') {
            backsub(&o.pb, &sp);
        } else if (*sp == '&') {
            o.put(patbeg, patlen);
            sp++;
        } else {
            *o.pb++ = *sp++;
        }
    }
}

// Append the replacement repl for the match at patbeg, patlen.
static inline void expand(Result &o, const Repl &rp) {
    if (rp.plain >= 0)
        o.put(rp.s, rp.plain);
    else
        expandrefs(o, rp);
}

// The cell of $0 for a scan that only reads its text. Handing $0 out for a use by the program
// would first find out whether the record reads as a number; a scan does not need that, and the
// record stays untyped until a use that does.
static Cell *recordtoscan(Node *u) {
    curnode = u->args[0];
    Cell *x = fldtab[0];
    x->kind = CELLKIND;
    x->sub = SFIELD;
    return x;
}

// With U8 (match() under --utf8) RSTART and RLENGTH count characters. REC (the special route
// of a subject written $0): the record is scanned without being typed.
template <bool U8, bool REC = false>
static Cell *matchcall(Node **a, int n) {
    int mode = n == MATCHFCN;
    if (REC && n != MATCHFCN && a[0] == nullptr) {
        // /re/, $0 ~ /re/ and $0 !~ /re/: nothing to evaluate, pin or release
        int i = match(reinterpret_cast<fa *>(a[2]), getsval(recordtoscan(a[1])));
        if (n == MATCH)
            return i == 1 ? True : False;
        return i == 0 ? True : False;
    }
    Cell *x = REC ? recordtoscan(a[1]) : execute(a[1]);
    Cell *y = nullptr;
    fa *pfa;
    if (a[0] == nullptr) {
        pfa = reinterpret_cast<fa *>(a[2]);
    } else {
        y = execute(a[2]);
        pfa = makedfa(getsval(y), mode);
    }
    // The subject's text is taken after the pattern is evaluated, so it is the cell's current
    // one. Taking it may split the record by a regular-expression FS, which compiles too.
    FaPin pin(y != nullptr ? pfa : nullptr);   // literal patterns are never in the cache
    const char *s = getsval(x);
    int i = mode ? pmatch(pfa, s) : match(pfa, s);
    if (y != nullptr)
        tempfree(y);
    if (n == MATCHFCN) {
        int start = patlen >= 0 ? static_cast<int>(patbeg - s) + 1 : 0;
        int length = patlen;
        if (U8 && patlen >= 0) {
            start = static_cast<int>(u8count(s, static_cast<size_t>(patbeg - s))) + 1;
            length = static_cast<int>(u8count(patbeg, static_cast<size_t>(patlen)));
        }
        tempfree(x);
        setfval(rstartloc, start);
        setfval(rlengthloc, length);
        Cell *r = gettemp();
        setfval(r, start);
        return r;
    }
    tempfree(x);
    if (n == MATCH)
        return i == 1 ? True : False;
    return i == 0 ? True : False;
}

Cell *matchop(Node **a, int n) {
    return matchcall<false>(a, n);
}

Cell *matchrecord(Node **a, int n) {
    return matchcall<false, true>(a, n);
}

bool recordmatches(Node *u) {
    curnode = u;
    stackguard_check();
    Node **a = u->args;
    int i = match(reinterpret_cast<fa *>(a[2]), getsval(recordtoscan(a[1])));
    return u->op == MATCH ? i == 1 : i == 0;
}

// The automaton of a sub or gsub call: compiled already, or from the pattern's value now.
static fa *subpattern(Node **a) {
    if (a[0] == nullptr)
        return reinterpret_cast<fa *>(a[1]);
    Cell *y = execute(a[1]);
    fa *pfa = makedfa(getsval(y), 1);
    tempfree(y);
    return pfa;
}

// The first match replaced; returns 1.
[[gnu::always_inline]] static inline int subtext(const char *t, const Repl &repl, Result &o) {
    o.put(t, patbeg - t);
    expand(o, repl);
    o.check("sub result1 %.30s too big; can't happen");
    const char *rest = patbeg + patlen;
    o.put(rest, static_cast<long>(strlen(rest)));
    o.finish();
    o.check("sub result2 %.30s too big; can't happen");
    return 1;
}

// Every match, leftmost-longest, left to right. An empty match right after a non-empty one
// is not replaced ("b*" on "abc" gives "-a-c-"), and later scans start in the middle of the
// text, where "^" cannot match. With U8 the step over an empty match copies a whole character.
template <bool U8>
static int gsubtext(fa *pfa, const char *t, const Repl &repl, Result &o) {
    int num = 0;
    bool mflag = false;         // the previous step ended a non-empty match
    const char *cur = t;
    for (;;) {
        if (patlen == 0 && *patbeg != '\0') {   // an empty match at cur
            if (!mflag) {
                num++;
                expand(o, repl);
            }
            if (U8) {
                int k = u8len(cur);
                o.put(cur, k);
                cur += k;
            } else {
                o.room(2);
                *o.pb++ = *cur++;
            }
            o.check("gsub result0 %.30s too big; can't happen");
            mflag = false;
        } else {
            num++;
            const char *mb = patbeg;    // read once: the bytes stored below could be them
            int ml = patlen;
            o.put(cur, mb - cur);
            expand(o, repl);
            cur = mb + ml;
            if (ml == 0 || *cur == '\0')
                break;
            o.check("gsub result1 %.30s too big; can't happen");
            mflag = true;
        }
        if (!pmatchat(pfa, cur, 0)) {
            o.put(cur, static_cast<long>(strlen(cur)));
            break;
        }
    }
    o.finish();
    o.check("gsub result2 %.30s too big; can't happen");
    return num;
}

// sub and gsub: the subject, then the pattern, then the replacement are evaluated, and the
// replacement text is taken before the scan, since nothing may run between it and its use.
// Returns the number of replacements made.
template <bool U8>
static int substitute(Node **a, bool global) {
    const char *who = global ? "gsub" : "sub";
    ScratchBuf subj, out;
    Cell *x = execute(a[3]);
    const char *t = savetext(subj, getsval(x), who);
    fa *pfa = subpattern(a);
    FaPin pin(pfa);
    Cell *r = execute(a[2]);
    Repl repl(getsval(r));
    int num = 0;
    if (pmatch(pfa, t)) {
        Result o(out, who);
        num = global ? gsubtext<U8>(pfa, t, repl, o) : subtext(t, repl, o);
        setsval(x, o.sc.buf);
    }
    tempfree(x);
    tempfree(r);
    return num;
}

Cell *sub(Node **a, int) {
    return substitute<false>(a, false) > 0 ? True : False;
}

template <bool U8>
static Cell *gsubcall(Node **a) {
    Cell *c = gettemp();
    setfval(c, substitute<U8>(a, true));
    return c;
}

Cell *gsub(Node **a, int) {
    return gsubcall<false>(a);
}

// ---------------------------------------------------------------------------------------------
// split

namespace {

// Fills a fresh table, where each subscript is new and is added without a search, or refills in
// place the table the last split of the array filled.
struct Splitter {
    Array *tp;
    bool reuse = false;
    int n = 0;
    // Store s[0..len) as the next element; s is writable scratch text. It is numeric when
    // its text reads as a number, or with bychar when it is a single decimal digit.
    void store(char *s, size_t len, bool bychar = false) {
        char save = s[len];
        s[len] = '\0';
        int flags = STR;
        double v = 0.0;
        if (bychar) {
            if (*s >= '0' && *s <= '9') {
                flags = STR | NUM;
                v = *s - '0';
            }
        } else if (dbg) {
            if (is_number(s)) {
                flags = STR | NUM;
                v = atof(s);
            }
        } else if (fieldnumber(s, &v)) {
            // A numeric string exactly when its whole text reads as a number, with the value
            // of that reading, as reading the value of the string cell would make it: the
            // text is converted once, by the reader of input fields.
            flags = STR | NUM;
        } else {
            v = 0.0;
        }
        fillelem(reuse, ++n, s, len, flags, v, tp);
        s[len] = save;
    }
};

}  // namespace

[[gnu::always_inline]] static inline void splitregex(Splitter &sp, fa *pfa, char *s) {
    if (nematch(pfa, s)) {
        for (;;) {
            char *mb = s + (patbeg - s);
            int ml = patlen;
            sp.store(s, static_cast<size_t>(mb - s));
            s = mb + ml;
            if (*s == '\0') {
                sp.store(s, 0);     // a separator at the end leaves an empty last element
                return;
            }
            if (!nematchat(pfa, s, 0))
                break;
        }
    }
    sp.store(s, strlen(s));
}

[[gnu::always_inline]] static inline void splitblank(Splitter &sp, char *s) {
    for (;;) {
        while (*s == ' ' || *s == '\t' || *s == '\n')
            s++;
        if (*s == '\0')
            return;
        char *t = s;
        while (*s != '\0' && *s != ' ' && *s != '\t' && *s != '\n')
            s++;
        sp.store(t, static_cast<size_t>(s - t));
    }
}

// The byte besides the separator that ends an element of a split by one byte: a newline, or
// under --posix only the final NUL (which ends one anyway).
static unsigned char splitnewline = '\n';

void posixsplit() {
    splitnewline = '\0';
}

[[gnu::always_inline]] static inline void splitbyte(Splitter &sp, char *s, char sep) {
    if (*s == '\0')
        return;
    // The bytes that end an element: sep, splitnewline and the final NUL. Kept between calls and
    // redone only when the separator changes.
    static bool ends[256] = {true};
    static unsigned char endsfor = 0;
    unsigned char u = static_cast<unsigned char>(sep);
    if (u != endsfor) {
        ends[endsfor] = endsfor == splitnewline || endsfor == '\0';
        ends[u] = ends[splitnewline] = ends[0] = true;
        endsfor = u;
    }
    for (;;) {
        char *t = s;
        while (!ends[static_cast<unsigned char>(*s)])
            s++;
        sp.store(t, static_cast<size_t>(s - t));
        if (*s == '\0')
            return;
        s++;
    }
}

// The array split fills: its cell, which is emptied or kept for refilling in place, and the
// count it held. Release the cell with splitdone.
struct SplitTarget {
    Cell *ap;
    int oldcount;
    Splitter sp;
};

// REUSE (the special route of split): a table a split left may be refilled in place.
template <bool REUSE>
static inline SplitTarget splittarget(Node *arr) {
    Cell *ap = execute(arr);
    Array *old = isarr(ap) ? reinterpret_cast<Array *>(ap->sval) : nullptr;
    bool reuse = REUSE && old != nullptr && old != symtab && refillable(old);
    int oldcount = reuse ? old->count : 0;
    if (!reuse) {
        if (isarr(ap))
            freesymtab(ap);
        else if (freeable(ap))
            free(ap->sval);
        ap->flags &= ~(STR | NUM | NOFREE);    // an array only, as makearray leaves it
        ap->flags |= ARRVAL;
        ap->sval = reinterpret_cast<char *>(makesymtab(INIT_BUCKETS));
    }
    return {ap, oldcount, Splitter{reinterpret_cast<Array *>(ap->sval), reuse}};
}

// Ends a split: the result, a temporary holding the number of elements. REUSE: the table is
// marked for refilling.
template <bool REUSE>
static inline Cell *splitdone(SplitTarget &t) {
    if (REUSE)
        refilldone(t.sp.tp, t.oldcount, t.sp.n);
    tempfree(t.ap);
    Cell *c = gettemp();
    setfval(c, t.sp.n);
    return c;
}

// Under --csv, split(s, a) without a separator: the fields of s as of a CSV record, unquoted
// in place.
static void splitcsv(Splitter &sp, char *s) {
    if (*s == '\0')
        return;
    char *end = s + strlen(s);
    for (;;) {
        size_t len;
        char *q = const_cast<char *>(csvvalue(s, end, s, &len));
        sp.store(s, len);
        if (q == end)
            return;
        s = q + 1;
    }
}

// Under --utf8: elements separated by the character sep of len bytes, or by a newline (but not
// under --posix).
[[gnu::noinline]] static void splitseq(Splitter &sp, char *s, const char *sep, size_t len) {
    if (*s == '\0')
        return;
    const char nl = posixmode ? '\0' : '\n';
    for (;;) {
        char *t = s;
        while (*s != '\0' && *s != nl && (*s != *sep || strncmp(s, sep, len) != 0))
            s++;
        sp.store(t, static_cast<size_t>(s - t));
        if (*s == '\0')
            return;
        s += *s == '\n' && nl == '\n' ? 1 : len;
    }
}

template <bool REUSE>
static Cell *splitbycsv(Node **a, char *s);

// With U8 (under --utf8) an empty separator gives one element per character, and a separator
// that is one multi-byte character splits at that character. REUSE: as splittarget.
template <bool U8, bool REUSE = false>
static Cell *splitcall(Node **a) {
    ScratchBuf subj, sepb;
    Cell *y = execute(a[0]);
    char *s = savetext(subj, getsval(y), "split");
    tempfree(y);
    int kind = ptoi(a[3]);
    const char *fs;
    if (a[2] == nullptr) {
        if (csvmode)
            return splitbycsv<REUSE>(a, s);
        fs = savetext(sepb, *FS, "split");
    } else if (kind == STRING) {
        Cell *x = execute(a[2]);
        fs = savetext(sepb, getsval(x), "split");
        tempfree(x);
    } else if (kind == REGEXPR) {
        fs = "(regexpr)";
    } else {
        FATAL("illegal type of split");
    }
    SplitTarget t = splittarget<REUSE>(a[1]);
    Splitter &sp = t.sp;
    if (dbg)
        printf("split: s=|%s|, a=%s, sep=|%s|\n", s, t.ap->name ? t.ap->name : "", fs);
    if (U8 && kind != REGEXPR && fs[0] != '\0' && fs[1] != '\0' && u8len(fs) == static_cast<int>(strlen(fs))) {
        splitseq(sp, s, fs, strlen(fs));
    } else if (kind == REGEXPR || (*s != '\0' && strlen(fs) > 1)) {
        fa *pfa = kind == REGEXPR ? reinterpret_cast<fa *>(a[2]) : makedfa(fs, 1);
        splitregex(sp, pfa, s);
    } else if (fs[0] == ' ') {
        splitblank(sp, s);
    } else if (fs[0] != '\0') {
        splitbyte(sp, s, fs[0]);
    } else if (U8) {
        for (int k; *s != '\0'; s += k)
            sp.store(s, static_cast<size_t>(k = u8len(s)), true);
    } else {
        for (; *s != '\0'; s++)
            sp.store(s, 1, true);
    }
    return splitdone<REUSE>(t);
}

Cell *split(Node **a, int) {
    return splitcall<false>(a);
}

// The rest of split(s, a) under --csv, once s is saved: as split does it for the other rules.
template <bool REUSE>
[[gnu::noinline]] static Cell *splitbycsv(Node **a, char *s) {
    SplitTarget t = splittarget<REUSE>(a[1]);
    Splitter &sp = t.sp;
    if (dbg)
        printf("split: s=|%s|, a=%s, sep=|--csv|\n", s, t.ap->name ? t.ap->name : "");
    splitcsv(sp, s);
    return splitdone<REUSE>(t);
}

Proc splitroute() {
    if (utf8mode)
        return [](Node **a, int) { return splitcall<true, true>(a); };
    return [](Node **a, int) { return splitcall<false, true>(a); };
}

Cell *matchop8(Node **a, int n) {
    return matchcall<true>(a, n);
}

Cell *matchrecord8(Node **a, int n) {
    return matchcall<true, true>(a, n);
}

Cell *gsub8(Node **a, int) {
    return gsubcall<true>(a);
}

Cell *split8(Node **a, int) {
    return splitcall<true>(a);
}
