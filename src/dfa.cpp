// dfa.cpp: regular expressions compiled into deterministic automata built lazily, the cache
// of run-time automata, and the three scanners.
//
// An automaton's states are sets of leaf positions of the pattern's tree (the position, or
// follow-set, construction). Only the start states are made when a pattern is compiled; every
// other state is made by cgoto the first time a scan needs a transition, and the transition is
// then a single lookup in trans. State 0 is never a target (0 in trans means "not computed");
// in fixed-start mode its set is a copy of the start set. State 1 is the dead state (empty
// set). State 2 is the start state; the state after the start marker (LINESTART, fed once when
// the start state is made) is 2 or 3 and is kept in startstate.
//
// When all MAXSTATES rows are in use the table is cleared and the new state takes number 2.
// Invariants kept across that overflow:
//  - every row in use belongs to the set its state holds now: a transition out of a discarded
//    state is not recorded, and when the fixed-start set is put back into state 2 every state
//    made since is discarded too;
//  - overflowed stays set until the next scan begins, which rebuilds the start states with
//    makeinit. makeinit is deterministic, so the number in startstate (2 or 3) keeps naming the
//    state after the start marker, and a leading "^" keeps matching at the beginning of every
//    later subject. A caller that set startstate to 2 (to scan the rest of a string) keeps that.
//
// Under --utf8 an automaton whose leaves match U8BAD (regex_utf8.cpp) is scanned as
// characters: U8BAD is fed before every byte that begins no valid UTF-8 sequence, a scan
// begins only where a character does, and start positions advance a character at a time.
// Such an automaton carries SCANUTF8 in overflowed, beside OVERFLOWED, for good: the three
// scans test overflowed on entry anyway, so the byte scans pay nothing for the other route.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "awk.h"
#include "cell.h"
#include "dfa.h"
#include "diag.h"
#include "regex_internal.h"
#include "utf8.h"

const char *patbeg;
int patlen;

// Scratch space shared by every automaton; only ever enlarged. setvec is all zero between uses.
static int *setvec;         // membership flags by position
static int *tmpset;         // the set being built: count, then positions in decreasing order
static int *flagged;        // positions flagged in setvec, in the order they were flagged
static int maxsetvec;       // capacity of each of the three, in ints
static int setcnt;          // positions flagged
static int poscnt;          // positions numbered so far while numbering a tree
static long followints;     // ints in the follow sets of the automaton being built
static const char *cursrc;  // the pattern being compiled, for messages

// What a scan may skip before it runs the automaton, worked out from the start set (the
// pattern's first positions, without the leading any-byte loop) when the automaton is made.
// It is stored right after the automaton's positions. A start position whose byte no first
// position matches cannot begin a match, so scans that begin in state 2 pass over it; when
// every match begins with the same bytes, they look for those bytes instead.
constexpr int MAXLIT = 31;
constexpr size_t MAXPRESET = 4096;  // larger start sets are left without a prefilter
struct Prefilter {
    bool skips;             // the start set cannot match the empty string: skipping is sound
    bool nocaret;           // no first position matches LINESTART: a search begins in state 2
    int litlen;             // bytes every match begins with (0: none), in lit, NUL-terminated
    char lit[MAXLIT + 1];
    bool firstbyte[256];    // bytes that can begin a match; firstbyte[0] is always true
    bool nulstarts;         // the terminating NUL can begin a match ("$")
    int mustlen;            // bytes every match contains somewhere (0: none), in must
    char must[MAXLIT + 1];
    int litrare, mustrare;  // the byte of lit and of must that findstr looks for first
    bool quick;             // skips by firstbyte only, no required string, no match at the NUL
};

// How common a byte is in everyday text and data, roughly: higher is more common.
static int commonness(unsigned char c) {
    static const char order[] = "etaoinshrdlcumwfgypbvkjxqz";    // letters, most common first
    if (c == ' ')
        return 100;
    if (c >= 'a' && c <= 'z')
        return 80 - static_cast<int>(strchr(order, c) - order) * 2;
    if ((c >= '0' && c <= '9') || (c != 0 && strchr("./-:,\t", c) != nullptr))
        return 75;
    if (c == '"' || c == '\'' || c == '=' || c == '_')
        return 45;
    if (c >= 'A' && c <= 'Z')
        return 20;
    if (c >= 0x20 && c < 0x7f)
        return 10;
    return 1;
}

// The byte of s[0..n) to look for first when searching for s: the least common one.
static int rarest(const char *s, int n) {
    int best = 0;
    for (int i = 1; i < n; i++)
        if (commonness(static_cast<unsigned char>(s[i])) <
            commonness(static_cast<unsigned char>(s[best])))
            best = i;
    return best;
}

// The first occurrence of s[0..n) (no NUL among its bytes) in the string p, or null. It looks
// for the byte s[rare] and compares around each one found; that byte is chosen to be rare,
// which beats a search led by the first byte when the first byte is common.
static const char *findstr(const char *p, const char *s, int n, int rare) {
    char rc = s[rare];
    for (const char *q = strchr(p, rc); q != nullptr; q = strchr(q + 1, rc)) {
        if (q - p < rare)
            continue;
        const char *b = q - rare;   // every byte before q was passed by strchr: none is NUL
        int i = 0;
        while (i < n && b[i] == s[i])   // stops at the subject's NUL, which s does not hold
            i++;
        if (i == n)
            return b;
    }
    return nullptr;
}

// Transitions remembered between sets of positions, for automata that need more states than
// the table holds. Once the table has overflowed, the same sets come back again and again; each
// distinct set gets a number here, and the transition from one set on a byte is computed once.
// The table of states is still filled exactly as before: the memo only saves recomputing the
// set a transition leads to and comparing it with every state's set.
constexpr int MEMOSETS = 1024;          // sets numbered at most
constexpr long MEMOINTS = 1L << 18;     // ints of all numbered sets together at most
constexpr int MEMOSLOTS = 2 * MEMOSETS; // hash slots, a power of two
struct Memo {
    int nsets;
    int *pool;                  // the sets back to back, each [count, positions...]
    long poolused, poolcap;
    long offset[MEMOSETS];      // where each set begins in pool
    int16_t *rows[MEMOSETS];    // per set, the set reached on each byte, -1 unknown; or null
    int slots[MEMOSLOTS];       // hash of a set's contents: number + 1, 0 for a free slot
    uint8_t where[MEMOSETS];    // the state last given each set; check its setid before use
};

// Per-automaton data of this unit, stored right after the automaton's positions.
struct Tail {
    Prefilter pf;
    int cap[MAXSTATES];         // ints allocated for possets[i]; its buffer is reused
    int setid[MAXSTATES];       // memo number of the set of state i, -1 when not known
    bool idsknown;              // setid is known for states 1 to laststate, and where for them
    Memo *memo;                 // made when the table first overflows
    int overflows;              // times the table has overflowed
    // A search from state 2 over the literal prefix pf.lit ends in state litstate, having
    // passed an accepting state when litacc. Valid while litvalid is overflows + 1.
    int litvalid, litstate;
    bool litacc;
    long bytes;                 // what the automaton may come to hold, for the cache's budget
};

static size_t faprefix(int npos) {
    size_t n = sizeof(fa) + npos * sizeof(Position);
    return (n + alignof(Tail) - 1) / alignof(Tail) * alignof(Tail);
}

static inline Tail *tail(fa *f) {
    return reinterpret_cast<Tail *>(reinterpret_cast<char *>(f) + faprefix(f->finalpos + 1));
}

static inline Prefilter *prefilter(fa *f) {
    return &tail(f)->pf;
}

static void freememo(Memo *m) {
    if (m == nullptr)
        return;
    for (int i = 0; i < m->nsets; i++)
        free(m->rows[i]);
    free(m->pool);
    free(m);
}

static unsigned sethash(const int *set) {
    unsigned h = 2166136261u;
    for (int i = 0; i <= set[0]; i++)
        h = (h ^ static_cast<unsigned>(set[i])) * 16777619u;
    return h;
}

// The number of set in m, numbering it if it is new; -1 when the memo is full.
static int intern(Memo *m, const int *set) {
    unsigned h = sethash(set) & (MEMOSLOTS - 1);
    long len = set[0] + 1;
    for (;; h = (h + 1) & (MEMOSLOTS - 1)) {
        int id = m->slots[h] - 1;
        if (id < 0)
            break;
        const int *t = m->pool + m->offset[id];
        if (t[0] == set[0] && memcmp(t + 1, set + 1, set[0] * sizeof(int)) == 0)
            return id;
    }
    if (m->nsets == MEMOSETS || m->poolused + len > MEMOINTS)
        return -1;
    if (m->poolused + len > m->poolcap) {
        long n = m->poolcap == 0 ? 4096 : m->poolcap;
        while (n < m->poolused + len)
            n *= 2;
        int *p = static_cast<int *>(realloc(m->pool, n * sizeof(int)));
        if (p == nullptr)
            return -1;
        m->pool = p;
        m->poolcap = n;
    }
    int id = m->nsets++;
    m->offset[id] = m->poolused;
    memcpy(m->pool + m->poolused, set, len * sizeof(int));
    m->poolused += len;
    m->rows[id] = nullptr;
    m->slots[h] = id + 1;
    return id;
}

// Put a copy of set (count, then positions) into state i, reusing the state's buffer.
static void storeset(fa *f, int i, const int *set, const char *who) {
    Tail *t = tail(f);
    int n = set[0] + 1;
    if (f->possets[i] == nullptr || t->cap[i] < n) {
        int want = std::max(n, 2 * t->cap[i]);
        int *p = static_cast<int *>(realloc(f->possets[i], want * sizeof(int)));
        if (p == nullptr)
            overflo(who);
        f->possets[i] = p;
        t->cap[i] = want;
    }
    memcpy(f->possets[i], set, n * sizeof(int));
    t->setid[i] = -1;
    t->idsknown = false;
}

// The states' sets were changed outside cgoto: forget which numbered sets they are.
static void forgetids(fa *f) {
    Tail *t = tail(f);
    for (int i = 0; i < MAXSTATES; i++)
        t->setid[i] = -1;
    t->idsknown = false;
}

// Number the sets of states 1 to laststate and record where each is; false when the memo is
// full. Afterwards one lookup in where tells whether a numbered set is a state's.
static bool knowids(fa *f, Memo *m) {
    Tail *t = tail(f);
    for (int i = 1; i <= f->laststate; i++) {
        if (t->setid[i] < 0 && (t->setid[i] = intern(m, f->possets[i])) < 0)
            return false;
        m->where[t->setid[i]] = static_cast<uint8_t>(i);
    }
    t->idsknown = true;
    return true;
}

// The run-time cache. It holds NFA automata, more only while every entry is pinned.
struct CacheEntry {
    fa *f;
    int pins;               // callers still using f; a pinned entry is never evicted
};
static CacheEntry *fatab;
static int nfatab;          // entries in use
static int fatabcap;        // entries allocated
static int usecounter = 1;  // copied into an automaton's stamp each time it is handed out
static int lasthit;         // the entry makedfa found last; entries may move, so it is checked
static long cachebytes;     // the bytes of the cached automata together
// Past this the least recently used automata leave the cache, however few it holds, so that
// a few very large run-time patterns cannot hold gigabytes between them.
constexpr long CACHEBUDGET = 64L << 20;

static void growsets(int need, const char *who) {
    if (need < maxsetvec)
        return;
    int n = maxsetvec;
    while (need >= n)
        n *= 4;
    int *sv = static_cast<int *>(realloc(setvec, n * sizeof(int)));
    if (sv == nullptr)
        overflo(who);
    setvec = sv;
    int *ts = static_cast<int *>(realloc(tmpset, n * sizeof(int)));
    if (ts == nullptr)
        overflo(who);
    tmpset = ts;
    int *fl = static_cast<int *>(realloc(flagged, n * sizeof(int)));
    if (fl == nullptr)
        overflo(who);
    flagged = fl;
    memset(setvec + maxsetvec, 0, (n - maxsetvec) * sizeof(int));
    maxsetvec = n;
}

static void initsets() {
    if (setvec != nullptr)
        return;
    maxsetvec = 22;
    setvec = static_cast<int *>(calloc(maxsetvec, sizeof(int)));
    tmpset = static_cast<int *>(calloc(maxsetvec, sizeof(int)));
    flagged = static_cast<int *>(calloc(maxsetvec, sizeof(int)));
    if (setvec == nullptr || tmpset == nullptr || flagged == nullptr)
        overflo("out of space initializing makedfa");
}

static inline void flag(int p) {
    if (!setvec[p]) {
        setvec[p] = 1;
        flagged[setcnt++] = p;
    }
}

// Move the flagged positions into tmpset in decreasing order and clear their flags. Cost is
// proportional to the set, not to the pattern, unless the set is a large part of the pattern.
static void collect(int finalpos) {
    tmpset[0] = setcnt;
    if (setcnt > finalpos / 8) {
        int k = 1;
        for (int i = finalpos; i >= 0; i--)
            if (setvec[i]) {
                setvec[i] = 0;
                tmpset[k++] = i;
            }
    } else {
        std::sort(flagged, flagged + setcnt, std::greater<int>());
        for (int i = 0; i < setcnt; i++) {
            tmpset[i + 1] = flagged[i];
            setvec[flagged[i]] = 0;
        }
    }
}

static int *copyset(const int *s, int n, const char *who) {
    int *p = static_cast<int *>(malloc(n * sizeof(int)));
    if (p == nullptr)
        overflo(who);
    memcpy(p, s, n * sizeof(int));
    return p;
}

// ---------------------------------------------------------------------------------------------
// The cache.

static int findentry(const fa *f) {
    for (int i = 0; i < nfatab; i++)
        if (fatab[i].f == f)
            return i;
    return -1;
}

int facached(const char *s, int fixedstart) {
    for (int i = 0; i < nfatab; i++)
        if (fatab[i].f->fixedstart == fixedstart && strcmp(fatab[i].f->source, s) == 0)
            return 1;
    return 0;
}

void pinfa(fa *f) {
    if (f == nullptr)
        return;
    int i = findentry(f);
    if (i >= 0)
        fatab[i].pins++;
}

// Frees the automaton of entry i and closes the gap with the last entry.
static void dropentry(int i) {
    cachebytes -= tail(fatab[i].f)->bytes;
    freefa(fatab[i].f);
    fatab[i] = fatab[--nfatab];
    if (lasthit >= nfatab)
        lasthit = 0;
}

// The least recently used entry that nobody has pinned, or -1.
static int victim() {
    int use = -1;
    for (int i = 0; i < nfatab; i++)
        if (fatab[i].pins == 0 && (use < 0 || fatab[i].f->stamp < fatab[use].f->stamp))
            use = i;
    return use;
}

void unpinfa(fa *f) {
    if (f == nullptr)
        return;
    int i = findentry(f);
    if (i < 0 || fatab[i].pins == 0)
        return;
    fatab[i].pins--;
    while (nfatab > NFA) {      // shrink back once entries pinned beyond the limit are free
        int v = victim();
        if (v < 0)
            break;
        dropentry(v);
    }
}

// Stamp f as the most recently used. Before the counter would overflow, the entries are
// renumbered 1, 2, ... in their order of use.
static void stamp(fa *f) {
    if (usecounter == INT_MAX) {
        std::sort(fatab, fatab + nfatab,
                  [](const CacheEntry &a, const CacheEntry &b) { return a.f->stamp < b.f->stamp; });
        for (int i = 0; i < nfatab; i++)
            fatab[i].f->stamp = i + 1;
        usecounter = nfatab + 1;
    }
    f->stamp = usecounter++;
}

fa *makedfa(const char *s, int fixedstart) {
    initsets();
    if (compile_time)
        return mkdfa(s, fixedstart);
    // The entry found last time is tried first: most programs use one pattern over and over.
    if (lasthit < nfatab) {
        fa *f = fatab[lasthit].f;
        if (f->fixedstart == fixedstart && strcmp(f->source, s) == 0) {
            stamp(f);
            return f;
        }
    }
    for (int i = 0; i < nfatab; i++) {
        fa *f = fatab[i].f;
        if (f->fixedstart == fixedstart && strcmp(f->source, s) == 0) {
            lasthit = i;
            stamp(f);
            return f;
        }
    }
    fa *f = mkdfa(s, fixedstart);
    long bytes = tail(f)->bytes;
    int v;
    while (nfatab > 0 && cachebytes + bytes > CACHEBUDGET && (v = victim()) >= 0)
        dropentry(v);
    int slot = nfatab < NFA ? -1 : victim();
    if (slot >= 0) {
        cachebytes -= tail(fatab[slot].f)->bytes;
        freefa(fatab[slot].f);
    } else {
        if (nfatab == fatabcap) {
            int n = fatabcap == 0 ? NFA : 2 * fatabcap;
            auto *t = static_cast<CacheEntry *>(realloc(fatab, n * sizeof(CacheEntry)));
            if (t == nullptr)
                overflo("out of space in makedfa");
            fatab = t;
            fatabcap = n;
        }
        slot = nfatab++;
    }
    fatab[slot] = {f, 0};
    cachebytes += bytes;
    lasthit = slot;
    stamp(f);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Construction.

static void penter(Node *p) {
    switch (p->op) {
    case FINAL: case DOT: case ALL: case CCL: case NCCL: case CHAR:
        p->kind = poscnt++;
        break;
    case CAT:
    case OR:
        penter(p->args[0]);
        penter(p->args[1]);
        p->args[0]->next = p;
        p->args[1]->next = p;
        break;
    case STAR:
    case PLUS:
    case QUEST:
        penter(p->args[0]);
        p->args[0]->next = p;
        break;
    default:
        FATAL("can't happen: unknown type %d in penter", p->op);
    }
}

void freetr(Node *p) {
    switch (p->op) {
    case FINAL: case DOT: case ALL: case CCL: case NCCL: case CHAR:
        break;
    case CAT:
    case OR:
        freetr(p->args[0]);
        freetr(p->args[1]);
        break;
    case STAR:
    case PLUS:
    case QUEST:
        freetr(p->args[0]);
        break;
    default:
        FATAL("can't happen: unknown type %d in freetr", p->op);
    }
    free(p);
}

// Flags every position that can begin a match of p; returns 0 if p can match the empty string.
static int first(Node *p) {
    switch (p->op) {
    case FINAL: case DOT: case ALL: case CCL: case NCCL: case CHAR:
        flag(p->kind);
        if (p->op == CCL && *reinterpret_cast<const char *>(p->args[1]) == '\0')
            return 0;   // the empty regular expression
        return 1;
    case STAR:
    case QUEST:
        first(p->args[0]);
        return 0;
    case PLUS:
        return first(p->args[0]);
    case CAT:
        if (first(p->args[0]) == 0)
            return first(p->args[1]);
        return 1;
    case OR: {
        int b = first(p->args[1]);
        int a = first(p->args[0]);
        return (a == 0 || b == 0) ? 0 : 1;
    }
    default:
        FATAL("can't happen: unknown type %d in first", p->op);
    }
}

// Flags every position that can come right after a match of v, climbing the parent links.
// The climb ends below the root, whose right part (FINAL) cannot match the empty string.
static void follow(Node *v) {
    while (v->op != FINAL) {
        Node *p = v->next;
        switch (p->op) {
        case STAR:
        case PLUS:
            first(v);
            break;
        case OR:
        case QUEST:
            break;
        case CAT:
            if (v == p->args[0] && first(p->args[1]) != 0)
                return;
            break;
        default:
            return;
        }
        v = p;
    }
}

static void cfoll(fa *f, Node *v) {
    switch (v->op) {
    case FINAL: case DOT: case ALL: case CCL: case NCCL: case CHAR: {
        Position *q = &f->positions[v->kind];
        q->type = v->op;
        if (v->op == CHAR)
            q->value.i = ptoi(v->args[1]);
        else if (v->op == CCL || v->op == NCCL)
            q->value.s = reinterpret_cast<char *>(v->args[1]);
        setcnt = 0;
        follow(v);
        collect(f->finalpos);
        followints += setcnt + 1;
        if (followints > MAXFOLLOWINTS)
            overflo(cursrc);
        q->follow = copyset(tmpset, setcnt + 1, "out of space building follow set");
        break;
    }
    case CAT:
    case OR:
        cfoll(f, v->args[0]);
        cfoll(f, v->args[1]);
        break;
    case STAR:
    case PLUS:
    case QUEST:
        cfoll(f, v->args[0]);
        break;
    default:
        FATAL("can't happen: unknown type %d in cfoll", v->op);
    }
}

static void buildprefilter(fa *f);

// Whether a leaf of f matches U8BAD, so that its scans must feed it (regex_utf8.cpp).
static bool holdsbad(const fa *f) {
    for (int i = 0; i <= f->finalpos; i++)
        if (f->positions[i].type == CCL && member(U8BAD, f->positions[i].value.s))
            return true;
    return false;
}

// Literal strings every match of a tree holds: at its start, at its end, anywhere, or the
// whole match when the tree matches one fixed string (exact; then pre is that string). "^"
// and "$" stand for no byte of the subject and so break strings. Strings are kept to MAXLIT
// bytes; a shortened one is still held by every match.
namespace {
struct Lits {
    std::string pre, suf, must;
    bool exact = false;
};
}  // namespace

static std::string front(const std::string &s) {
    return s.size() > MAXLIT ? s.substr(0, MAXLIT) : s;
}

static std::string back(const std::string &s) {
    return s.size() > MAXLIT ? s.substr(s.size() - MAXLIT) : s;
}

static const std::string &longer(const std::string &a, const std::string &b) {
    return b.size() > a.size() ? b : a;
}

static Lits lits(const Node *n) {
    Lits r;
    switch (n->op) {
    case CHAR: {
        int c = ptoi(n->args[1]);
        if (c == 0 || c == LINESTART)
            return r;
        r.pre = r.suf = r.must = std::string(1, static_cast<char>(c));
        r.exact = true;
        return r;
    }
    case CAT: {
        Lits a = lits(n->args[0]), b = lits(n->args[1]);
        std::string joined = a.suf + b.pre;     // a's end meets b's start
        if (a.exact && b.exact && joined.size() <= MAXLIT) {
            r.pre = r.suf = r.must = joined;
            r.exact = true;
            return r;
        }
        r.pre = a.exact ? front(joined) : a.pre;
        r.suf = b.exact ? back(joined) : b.suf;
        r.must = longer(longer(a.must, b.must), longer(front(joined), longer(r.pre, r.suf)));
        return r;
    }
    case OR: {
        Lits a = lits(n->args[0]), b = lits(n->args[1]);
        if (a.exact && b.exact && a.pre == b.pre)
            return a;
        size_t i = 0;
        while (i < a.pre.size() && i < b.pre.size() && a.pre[i] == b.pre[i])
            i++;
        r.pre = a.pre.substr(0, i);
        size_t j = 0;
        while (j < a.suf.size() && j < b.suf.size() &&
               a.suf[a.suf.size() - 1 - j] == b.suf[b.suf.size() - 1 - j])
            j++;
        r.suf = a.suf.substr(a.suf.size() - j);
        r.must = longer(r.pre, r.suf);
        return r;
    }
    case PLUS:      // a match begins and ends with matches of the operand
        r = lits(n->args[0]);
        r.exact = false;
        return r;
    default:        // STAR and QUEST match the empty string; the other leaves no fixed byte
        return r;
    }
}

fa *mkdfa(const char *s, int fixedstart) {
    initsets();
    cursrc = s;
    Node *tree = reparse(s);
    Node *root = renode(CAT, renode(CAT, renode(STAR, renode(ALL, nullptr, nullptr), nullptr), tree),
                        renode(FINAL, nullptr, nullptr));
    poscnt = 0;
    penter(root);
    root->next = nullptr;
    // Deep trees are left without the required string; the walk recurses once per level.
    Lits must = poscnt <= 4000 ? lits(tree) : Lits();
    fa *f = static_cast<fa *>(calloc(1, faprefix(poscnt) + sizeof(Tail)));
    if (f == nullptr)
        overflo("out of space for fa");
    f->finalpos = poscnt - 1;
    growsets(f->finalpos + 1, "out of space in cfoll()");
    followints = 0;
    cfoll(f, root);
    freetr(root);
    int k = f->positions[0].follow[0];
    f->possets[0] = static_cast<int *>(calloc(k, sizeof(int)));
    f->possets[1] = static_cast<int *>(calloc(1, sizeof(int)));
    if (f->possets[0] == nullptr || f->possets[1] == nullptr)
        overflo("out of space in makedfa");
    f->fixedstart = fixedstart;
    f->source = tostring(s);
    f->startstate = makeinit(f, fixedstart);
    if (utf8mode && holdsbad(f))
        f->overflowed |= SCANUTF8;
    buildprefilter(f);
    Prefilter *pf = prefilter(f);
    if (pf->skips && must.must.size() > static_cast<size_t>(pf->litlen)) {
        pf->mustlen = static_cast<int>(must.must.size());
        memcpy(pf->must, must.must.data(), must.must.size());
        pf->must[pf->mustlen] = '\0';
        pf->mustrare = rarest(pf->must, pf->mustlen);
    }
    pf->quick = pf->skips && pf->litlen == 0 && !pf->nulstarts && pf->mustlen == 0;
    forgetids(f);
    // The positions, follow sets and class texts, and the sets of a full table of states.
    long bytes = static_cast<long>(faprefix(poscnt) + sizeof(Tail)) +
                 (followints + static_cast<long>(MAXSTATES) * (poscnt + 1)) *
                     static_cast<long>(sizeof(int));
    for (int i = 0; i < poscnt; i++)
        if (f->positions[i].type == CCL || f->positions[i].type == NCCL)
            bytes += static_cast<long>(strlen(f->positions[i].value.s)) + 1;
    tail(f)->bytes = bytes;
    return f;
}

int makeinit(fa *f, int fixedstart) {
    f->laststate = 2;
    f->accepting[2] = 0;
    f->overflowed &= SCANUTF8;
    const int *start = f->positions[0].follow;
    int k = start[0];
    storeset(f, 2, start, "out of space in makeinit");
    if (f->possets[2][1] == f->finalpos)
        f->accepting[2] = 1;
    memset(f->trans[2], 0, NCOLUMNS);
    f->laststate = cgoto(f, 2, LINESTART);
    if (fixedstart) {
        // Position 0 (the leading any-byte loop, always the last element) leaves the start
        // sets: a fixed-start scan cannot skip bytes before its match.
        f->possets[2][0] = k - 1;
        memcpy(f->possets[0], f->possets[2], k * sizeof(int));
        f->accepting[0] = f->accepting[2];
        // Row 2 was filled while position 0 was still in the set; it is no longer right.
        memset(f->trans[2], 0, NCOLUMNS);
        if (f->laststate != 2)
            f->possets[f->laststate][0]--;
        forgetids(f);
    }
    return f->laststate;
}

int member(int c, const char *s) {
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) == c)
            return 1;
    return 0;
}

void freefa(fa *f) {
    if (f == nullptr)
        return;
    for (int i = 0; i < MAXSTATES; i++)
        free(f->possets[i]);
    for (int i = 0; i <= f->finalpos; i++) {
        free(f->positions[i].follow);
        if (f->positions[i].type == CCL || f->positions[i].type == NCCL)
            free(f->positions[i].value.s);
    }
    free(f->source);
    freememo(tail(f)->memo);
    free(f);
}

// ---------------------------------------------------------------------------------------------
// Transitions and scanning.

static inline bool leafmatches(const Position *q, int c) {
    switch (q->type) {
    case CHAR: return q->value.i == c;
    case DOT: return c != 0 && c != LINESTART;
    case ALL: return c != 0;
    case CCL: return member(c, q->value.s);
    case NCCL: return c != 0 && c != LINESTART && !member(c, q->value.s);
    default: return false;
    }
}

// Which bytes can begin a match from the position set cur: live[c] for each byte c.
static void livebytes(const fa *f, const std::vector<int> &cur, bool live[NCOLUMNS]) {
    for (int c = 0; c < NCOLUMNS; c++) {
        live[c] = false;
        for (int p : cur)
            if (leafmatches(&f->positions[p], c)) {
                live[c] = true;
                break;
            }
    }
}

static void buildprefilter(fa *f) {
    Prefilter *pf = prefilter(f);
    *pf = Prefilter{};
    const int *start = f->positions[0].follow;
    // The start set without position 0, which is its last (smallest) element.
    std::vector<int> cur(start + 1, start + start[0]);
    auto accepts = [f](const std::vector<int> &v) { return !v.empty() && v[0] == f->finalpos; };
    if (accepts(cur))
        return;     // the empty string matches anywhere: nothing can be skipped
    if (cur.size() > MAXPRESET)
        return;     // not worth 256 tests of every position
    bool live[NCOLUMNS];       // the bytes and the start marker
    livebytes(f, cur, live);
    pf->skips = true;
    pf->nocaret = !live[LINESTART];
    pf->nulstarts = live[0];
    for (int c = 0; c < 256; c++)
        pf->firstbyte[c] = live[c];
    bool u8 = (f->overflowed & SCANUTF8) != 0;
    if (u8 && live[U8BAD])      // the subject holds the invalid byte itself, not U8BAD
        for (int c = 0x80; c < 256; c++)
            pf->firstbyte[c] = true;
    pf->firstbyte[0] = true;    // stops a skip at the end of the subject
    // Follow the bytes while exactly one can come next and no match can end yet.
    int n = 0;
    while (n < MAXLIT) {
        int only = -1, count = 0;
        for (int c = 0; c < 256; c++)
            if (live[c]) {
                count++;
                only = c;
            }
        if (count != 1 || only == 0 || (n == 0 && only == LINESTART) || (u8 && only == U8BAD))
            break;
        pf->lit[n++] = static_cast<char>(only);
        setcnt = 0;
        for (int p : cur)
            if (leafmatches(&f->positions[p], only)) {
                const int *fol = f->positions[p].follow;
                for (int j = 1; j <= fol[0]; j++)
                    flag(fol[j]);
            }
        collect(f->finalpos);
        cur.assign(tmpset + 1, tmpset + 1 + tmpset[0]);
        if (accepts(cur) || cur.size() > MAXPRESET)
            break;
        livebytes(f, cur, live);
    }
    pf->litlen = n;
    pf->lit[n] = '\0';
    pf->litrare = rarest(pf->lit, n);
}

// The first place at or after p where a match can begin, or null when there is none. Only
// for automata whose prefilter skips, with a scan about to begin in state 2.
static inline const unsigned char *skipto(const Prefilter *pf, const unsigned char *p) {
    if (pf->litlen > 0)
        return reinterpret_cast<const unsigned char *>(
            findstr(reinterpret_cast<const char *>(p), pf->lit, pf->litlen, pf->litrare));
    const bool *fb = pf->firstbyte;
    while (!fb[*p])
        p++;
    if (*p == '\0' && !pf->nulstarts)
        return nullptr;
    return p;
}

// The first of states 1 to laststate whose set is cand (numbered tid, or -1), or 0.
static int samestate(fa *f, const int *cand, int tid) {
    const int *id = tail(f)->setid;
    int n = cand[0];
    for (int i = 1; i <= f->laststate; i++) {
        // Numbered sets are equal exactly when their numbers are; others are compared.
        if (tid >= 0 && id[i] >= 0 ? id[i] == tid
                                   : f->possets[i][0] == n &&
                                         memcmp(f->possets[i] + 1, cand + 1, n * sizeof(int)) == 0)
            return i;
    }
    return 0;
}

int cgoto(fa *f, int s, int c) {
    if (c < 0 || c > LINESTART)
        FATAL("can't happen: neg char %d in cgoto", c);
    if (f->finalpos + 1 >= maxsetvec)
        growsets(f->finalpos + 1, "out of space in cgoto()");
    Tail *t = tail(f);
    Memo *m = t->memo;
    int sid = -1;           // the memo's number of the set of s
    int tid = -1;           // and of the set reached
    const int *cand = nullptr;
    if (m != nullptr) {
        sid = t->setid[s];
        if (sid < 0)
            sid = t->setid[s] = intern(m, f->possets[s]);
        if (sid >= 0 && m->rows[sid] != nullptr && (tid = m->rows[sid][c]) >= 0)
            cand = m->pool + m->offset[tid];
    }
    if (cand == nullptr) {
        setcnt = 0;
        const int *p = f->possets[s];
        for (int i = 1; i <= p[0]; i++) {
            const Position *q = &f->positions[p[i]];
            if (leafmatches(q, c)) {
                const int *fol = q->follow;
                for (int j = 1; j <= fol[0]; j++)
                    flag(fol[j]);
            }
        }
        collect(f->finalpos);
        cand = tmpset;
        if (sid >= 0) {
            tid = intern(m, tmpset);
            if (tid >= 0 && m->rows[sid] == nullptr) {
                m->rows[sid] = static_cast<int16_t *>(malloc(NCOLUMNS * sizeof(int16_t)));
                if (m->rows[sid] != nullptr)
                    for (int k = 0; k < NCOLUMNS; k++)
                        m->rows[sid][k] = -1;
            }
            if (tid >= 0 && m->rows[sid] != nullptr)
                m->rows[sid][c] = static_cast<int16_t>(tid);
        }
    }
    if (tid >= 0 && (t->idsknown || knowids(f, m))) {
        cand = m->pool + m->offset[tid];    // knowids may have moved the pool
        int i = m->where[tid];
        if (i >= 1 && i <= f->laststate && t->setid[i] == tid) {
            f->trans[s][c] = static_cast<uint8_t>(i);
            return i;
        }
        // no state holds the set: a new one is made below
    } else {
        int i = samestate(f, cand, tid);
        if (i > 0) {
            f->trans[s][c] = static_cast<uint8_t>(i);
            return i;
        }
    }
    int n = cand[0];
    int ns;
    bool overflow = false;
    if (f->laststate < MAXSTATES - 1) {
        ns = ++f->laststate;
    } else {
        // The sets of states 2 to 31 are dropped; their buffers are kept for the new states.
        overflow = true;
        f->laststate = 2;
        f->overflowed |= OVERFLOWED;
        t->overflows++;
        ns = 2;
        if (m == nullptr) {
            m = static_cast<Memo *>(calloc(1, sizeof(Memo)));
            t->memo = m;    // stays null when there is no room: the memo only saves time
        }
    }
    memset(f->trans[ns], 0, NCOLUMNS);
    bool known = t->idsknown;
    storeset(f, ns, cand, "out of space in cgoto");     // cand may lie in the memo's pool
    t->setid[ns] = tid;
    if (tid >= 0) {
        m->where[tid] = static_cast<uint8_t>(ns);
        t->idsknown = known;
    }
    f->accepting[ns] = (n > 0 && cand[1] == f->finalpos) ? 1 : 0;
    if (!overflow)      // after an overflow state s is gone; its row is not its own any more
        f->trans[s][c] = static_cast<uint8_t>(ns);
    return ns;
}

static int match8(fa *f, const char *p0);

int match(fa *f, const char *p0) {
    if (f->overflowed) {
        if (f->overflowed & SCANUTF8)
            return match8(f, p0);
        f->startstate = makeinit(f, f->fixedstart);
    }
    int s = f->startstate;
    const uint8_t *acc = f->accepting;
    if (acc[s])
        return 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(p0);
    const Prefilter *pf = prefilter(f);
    if (pf->mustlen > 0 && findstr(p0, pf->must, pf->mustlen, pf->mustrare) == nullptr)
        return 0;
    if (pf->skips && pf->nocaret) {
        // Every match begins at a byte the prefilter finds; before it the automaton would stay
        // in the start state, which is state 2 here.
        p = skipto(pf, p);
        if (p == nullptr)
            return 0;
        s = 2;
        if (pf->litlen > 0) {
            // The literal is there; once its transitions are known, jump over it.
            Tail *t = tail(f);
            if (t->litvalid != t->overflows + 1) {
                int st = 2;
                bool seen = false;
                int k = 0;
                for (; k < pf->litlen; k++) {
                    st = f->trans[st][static_cast<unsigned char>(pf->lit[k])];
                    if (st == 0)
                        break;      // not computed yet: the scan below computes it
                    seen |= acc[st] != 0;
                }
                if (k == pf->litlen) {
                    t->litvalid = t->overflows + 1;
                    t->litstate = st;
                    t->litacc = seen;
                }
            }
            if (t->litvalid == t->overflows + 1) {
                if (t->litacc)
                    return 1;
                s = t->litstate;
                p += pf->litlen;
            }
        }
    }
    uint8_t (*trans)[NCOLUMNS] = f->trans;
    for (;;) {
        unsigned c = *p++;
        unsigned ns = trans[s][c];
        if (__builtin_expect(ns == 0, 0))
            ns = static_cast<unsigned>(cgoto(f, s, static_cast<int>(c)));
        s = static_cast<int>(ns);
        if (__builtin_expect(acc[ns] | (c == 0), 0))
            return acc[ns];
    }
}

// skipto for a scan as UTF-8 characters that began at from: a continuation byte inside a
// character that began before it is no place for a match to begin.
static inline const unsigned char *skipto8(const Prefilter *pf, const unsigned char *p,
                                           const unsigned char *from) {
    for (;;) {
        p = skipto(pf, p);
        if (p == nullptr || (*p & 0xC0) != 0x80)
            return p;
        size_t in = u8inside(reinterpret_cast<const char *>(from), reinterpret_cast<const char *>(p));
        if (in == 0)
            return p;
        p += in;
    }
}

// The state after U8BAD from s when the byte at q begins no valid character, else s; rem
// counts the continuation bytes of the character being read that are still to come, and
// the byte at q is 128 or more.
[[gnu::always_inline]] static inline unsigned feedbad(fa *f, unsigned s, const unsigned char *q, int &rem) {
    if (rem > 0) {
        rem--;
        return s;
    }
    int n = u8len(q);
    if (n > 1) {
        rem = n - 1;
        return s;
    }
    unsigned ns = f->trans[s][U8BAD];
    if (__builtin_expect(ns == 0, 0))
        ns = static_cast<unsigned>(cgoto(f, static_cast<int>(s), U8BAD));
    return ns;
}

// match for an automaton scanned as UTF-8 characters: U8BAD goes before each byte that begins
// no valid character. The literal prefix is looked for but not jumped over.
[[gnu::noinline]] static int match8(fa *f, const char *p0) {
    if (f->overflowed & OVERFLOWED)
        f->startstate = makeinit(f, f->fixedstart);
    int s = f->startstate;
    const uint8_t *acc = f->accepting;
    if (acc[s])
        return 1;
    const unsigned char *from = reinterpret_cast<const unsigned char *>(p0), *p = from;
    const Prefilter *pf = prefilter(f);
    if (pf->mustlen > 0 && findstr(p0, pf->must, pf->mustlen, pf->mustrare) == nullptr)
        return 0;
    if (pf->skips && pf->nocaret) {
        p = skipto8(pf, p, from);
        if (p == nullptr)
            return 0;
        s = 2;
    }
    uint8_t (*trans)[NCOLUMNS] = f->trans;
    int rem = 0;
    for (;;) {
        unsigned c = *p;
        if (c >= 0x80)
            s = static_cast<int>(feedbad(f, static_cast<unsigned>(s), p, rem));
        p++;
        unsigned ns = trans[s][c];
        if (__builtin_expect(ns == 0, 0))
            ns = static_cast<unsigned>(cgoto(f, s, static_cast<int>(c)));
        s = static_cast<int>(ns);
        if (__builtin_expect(acc[ns] | (c == 0), 0))
            return acc[ns];
    }
}

// After an overflow state 2 may hold some other set: put the fixed-start set back, and drop
// every other state, whose rows may lead to the old state 2.
[[gnu::always_inline]] static inline void restorestart(fa *f, const char *who) {
    const int *s0 = f->possets[0];
    const int *s2 = f->possets[2];
    if (s2 != nullptr && s2[0] == s0[0] && memcmp(s0 + 1, s2 + 1, s0[0] * sizeof(int)) == 0)
        return;
    storeset(f, 2, s0, who);
    forgetids(f);
    f->laststate = 2;
    f->accepting[2] = f->accepting[0];
    memset(f->trans[2], 0, NCOLUMNS);
}

// The fixed-start scanner behind pmatch and nematch. Tries start positions from p0 onwards;
// the first begins in state first, later ones in state 2, where "^" cannot match. Start
// positions where no match can begin are passed over with the prefilter, without a scan.
// With U8 the automaton is scanned as UTF-8 characters: U8BAD goes before each byte that
// begins no valid character, and start positions advance a character at a time.
template <bool U8>
[[gnu::noinline]] static int fixedscan(fa *f, const char *p0, int first, bool nonempty) {
    const unsigned char *start = reinterpret_cast<const unsigned char *>(p0);
    patlen = -1;
    if (nonempty && *start == '\0')
        return 0;
    const Prefilter *pf = prefilter(f);
    const uint8_t *acc = f->accepting;
    uint8_t (*trans)[NCOLUMNS] = f->trans;
    if (pf->mustlen > 0 && findstr(p0, pf->must, pf->mustlen, pf->mustrare) == nullptr)
        return 0;
    int s = first;
    const unsigned char *from = start;
    if (pf->skips && s == 2) {
        start = U8 ? skipto8(pf, start, from) : skipto(pf, start);
        if (start == nullptr || (nonempty && *start == '\0'))
            return 0;
    }
    int len = -1;       // the longest match found so far; kept across start positions
    for (;;) {
        const unsigned char *q = start;
        // Where the longest match from start ends so far: at q whenever state s accepts.
        const unsigned char *end = acc[s] ? q : nullptr;
        [[maybe_unused]] int rem = 0;
        for (;;) {
            unsigned c = *q;
            if constexpr (U8) {
                if (c >= 0x80 && (s = static_cast<int>(feedbad(f, static_cast<unsigned>(s), q, rem))) == 1)
                    break;
            }
            unsigned ns = trans[s][c];
            // One test for the rare cases: not computed yet, the dead state, the end.
            if (__builtin_expect(ns <= 1 || c == 0, 0)) {
                if (ns == 0)
                    ns = static_cast<unsigned>(cgoto(f, s, static_cast<int>(c)));
                if (ns == 1)
                    break;
                if (c == 0) {
                    if (acc[ns])
                        end = q;
                    break;
                }
            }
            s = static_cast<int>(ns);
            q++;
            if (acc[s])
                end = q;
        }
        if (end != nullptr)
            len = static_cast<int>(end - start);
        patlen = len;
        if (nonempty ? len > 0 : len >= 0) {
            patbeg = reinterpret_cast<const char *>(start);
            return 1;
        }
        s = 2;
        if (U8 ? (f->overflowed & OVERFLOWED) : f->overflowed)
            restorestart(f, nonempty ? "out of state space" : "out of space in pmatch");
        if (*start == '\0')
            return 0;
        start += U8 ? u8len(start) : 1;
        if (pf->skips) {
            start = U8 ? skipto8(pf, start, from) : skipto(pf, start);
            if (start == nullptr)
                return 0;
        }
        if (nonempty && *start == '\0')
            return 0;
    }
}

// pmatchat (nonempty false) and nematchat for an automaton scanned as UTF-8 characters.
[[gnu::noinline]] static int scan8(fa *f, const char *p, int atstart, bool nonempty) {
    if (f->overflowed & OVERFLOWED)
        makeinit(f, f->fixedstart);
    int r = fixedscan<true>(f, p, atstart ? f->startstate : 2, nonempty);
    if (!r && !nonempty)
        patbeg = p;
    return r;
}

int pmatch(fa *f, const char *p) {
    return pmatchat(f, p, 1);
}

int nematch(fa *f, const char *p) {
    return nematchat(f, p, 1);
}

// pmatchat from state 2 for an automaton whose prefilter is quick, with the states it has
// already: 1 with the match in patbeg and patlen, 0 with patlen -1 when there is none, as
// fixedscan gives; -1 when a transition is not computed yet, and then fixedscan, which
// computes it, scans again from p. Every match it finds is non-empty: state 2 does not
// accept, and a match ending at the NUL began before it.
static inline int quickscan(fa *f, const char *p) {
    const Prefilter *pf = prefilter(f);
    const uint8_t *acc = f->accepting;
    uint8_t (*trans)[NCOLUMNS] = f->trans;
    const bool *fb = pf->firstbyte;
    const unsigned char *start = reinterpret_cast<const unsigned char *>(p);
    for (;; start++) {
        while (!fb[*start])
            start++;
        if (*start == '\0') {
            patlen = -1;
            return 0;
        }
        const unsigned char *q = start;
        const unsigned char *end = nullptr;
        unsigned s = 2;
        for (;;) {
            unsigned c = *q;
            unsigned ns = trans[s][c];
            if (__builtin_expect(ns <= 1 || c == 0, 0)) {
                if (ns == 0)
                    return -1;
                if (ns > 1 && acc[ns])
                    end = q;
                break;
            }
            s = ns;
            q++;
            if (acc[s])
                end = q;
        }
        if (end != nullptr) {
            patbeg = reinterpret_cast<const char *>(start);
            patlen = static_cast<int>(end - start);
            return 1;
        }
    }
}

int pmatchat(fa *f, const char *p, int atstart) {
    if (f->overflowed) {
        if (f->overflowed & SCANUTF8)
            return scan8(f, p, atstart, false);
        makeinit(f, f->fixedstart);     // startstate still names the right state; see the top
    }
    int s = atstart ? f->startstate : 2;
    patbeg = p;
    if (s == 2 && prefilter(f)->quick) {
        int r = quickscan(f, p);
        if (r >= 0) {
            if (!r)
                patbeg = p;
            return r;
        }
    }
    int r = fixedscan<false>(f, p, s, false);
    if (!r)
        patbeg = p;
    return r;
}

int nematchat(fa *f, const char *p, int atstart) {
    if (f->overflowed) {
        if (f->overflowed & SCANUTF8)
            return scan8(f, p, atstart, true);
        makeinit(f, f->fixedstart);     // startstate still names the right state; see the top
    }
    return fixedscan<false>(f, p, atstart ? f->startstate : 2, true);
}
