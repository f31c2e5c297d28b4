// eval.cpp: the tree walker. execute dispatches every node through proctab; this file also runs
// the three program phases, the patterns and control statements, and owns the temporary pool.
//
// Release rule: an interpreter function releases (tempfree) every cell it got from execute once it
// has taken the value it needs, except the one cell it returns. Only STEMP cells go back to the
// pool; variables, fields, constants and the static True/False/jump cells are never released.

#include "eval.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cell.h"
#include "diag.h"
#include "expr.h"
#include "fields.h"
#include "func.h"
#include "input.h"
#include "io.h"
#include "proctab.h"
#include "routes.h"
#include "symtab.h"

// ---------------------------------------------------------------------------------------------
// Static result cells.

static char emptystr[1] = "";

static Cell truecell = {BOOLKIND, BTRUE, nullptr, nullptr, 1.0, NUM, nullptr};
static Cell falsecell = {BOOLKIND, BFALSE, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell exitcell = {JUMPKIND, JEXIT, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell nextcell = {JUMPKIND, JNEXT, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell breakcell = {JUMPKIND, JBREAK, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell contcell = {JUMPKIND, JCONT, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell retcell = {JUMPKIND, JRET, nullptr, nullptr, 0.0, NUM, nullptr};
static Cell nextfilecell = {JUMPKIND, JNEXTFILE, nullptr, nullptr, 0.0, NUM, nullptr};
// Every temporary starts as a copy of this: "" (borrowed) and 0.
const Cell tempcell = {CELLKIND, STEMP, nullptr, emptystr, 0.0, NUM | STR | NOFREE, nullptr};

Cell *True = &truecell;
Cell *False = &falsecell;
Cell *jexit = &exitcell;
Cell *jnext = &nextcell;
Cell *jbreak = &breakcell;
Cell *jcont = &contcell;
Cell *jret = &retcell;
Cell *jnextfile = &nextfilecell;
Node *curnode = nullptr;

// Truth is the True cell; anything else reaching a condition counts as false.
static inline bool istrue(const Cell *x) { return x->sub == BTRUE; }

// One slot per range pattern: 1 while the range is active. Never reset, so a range open at the
// end of one input file stays open into the next.
static int pairstack[PA2NUM];

// ---------------------------------------------------------------------------------------------
// Native stack guard. Evaluation recurses on the C++ stack (nested expressions, user function
// calls), so run raises the soft stack limit and execute refuses to go deeper than a budget well
// inside it, ending with a message instead of a segmentation fault.

constexpr rlim_t STACK_WANT = rlim_t(256) << 20;     // the soft limit we ask for
constexpr rlim_t STACK_GROWN_MAX = rlim_t(128) << 20; // room the kernel leaves below the stack
constexpr size_t STACK_RESERVE = size_t(2) << 20;     // head-room kept for the deepest leaf call

#ifdef AWK_ASAN
// The address sanitizer declines to clean up after a no-return call (FATAL, a throw) made more
// than 64 MiB below the stack top, with a warning; stay well inside that.
constexpr size_t STACK_BUDGET_MAX = size_t(48) << 20;
#else
constexpr size_t STACK_BUDGET_MAX = size_t(1) << 30;
#endif

static char *stackbase = nullptr;   // frame address when run began
static size_t stackbudget = 0;      // bytes execute may use below stackbase
uintptr_t stackfloor = 0;           // stackbase - stackbudget: execute refuses to go below it

static void stackguard_init() {
    rlimit rl{};
    rlim_t usable = STACK_WANT;
    if (getrlimit(RLIMIT_STACK, &rl) == 0) {
        rlim_t before = rl.rlim_cur;
        rlim_t want = STACK_WANT;
        if (rl.rlim_max != RLIM_INFINITY && rl.rlim_max < want)
            want = rl.rlim_max;
        if (before != RLIM_INFINITY && before < want) {
            rl.rlim_cur = want;
            if (setrlimit(RLIMIT_STACK, &rl) == 0) {
                // The address space below the stack was laid out for the old limit; the kernel
                // leaves at least STACK_GROWN_MAX there, so do not count on more than that.
                usable = want < STACK_GROWN_MAX ? want : STACK_GROWN_MAX;
                if (usable < before)
                    usable = before;
            } else {
                usable = before;
            }
        } else if (before != RLIM_INFINITY) {
            usable = before;
        }
    }
    // A quarter of the limit (STACK_RESERVE at least, where the limit allows) stays free:
    // sanitizer builds use far more stack per frame and calls below execute need room too.
    size_t reserve = static_cast<size_t>(usable / 4);
    if (reserve < STACK_RESERVE)
        reserve = std::min(STACK_RESERVE, static_cast<size_t>(usable / 2));
    stackbudget = static_cast<size_t>(usable) > reserve ? static_cast<size_t>(usable) - reserve : 0;
    if (stackbudget > STACK_BUDGET_MAX)
        stackbudget = STACK_BUDGET_MAX;
    stackbase = static_cast<char *>(__builtin_frame_address(0));
    uintptr_t base = reinterpret_cast<uintptr_t>(stackbase);
    stackfloor = base > stackbudget ? base - stackbudget : 0;
}

void nestedtoodeep() {
    FATAL("function call nesting too deep");
}

static inline void stackguard_check() {
    if (stackposition() < stackfloor)
        nestedtoodeep();
}

// EQ, NE, LT, LE, GT, GE. Numeric when both operands carry NUM, else bytewise on the strings.
// A NaN operand is unordered: it is unequal to everything and neither less nor greater.
[[gnu::always_inline]] static inline bool numcompare(double l, double r, int op) {
    // The comparisons of the machine give the same answers: false for a NaN on either side
    // except in !=, and equal infinities equal.
    switch (op) {
    case EQ: return l == r;
    case NE: return l != r;
    case LT: return l < r;
    case LE: return l <= r;
    case GT: return l > r;
    case GE: return l >= r;
    default: FATAL("unknown relational operator %d", op);
    }
}

// The comparison once the left operand's cell x is evaluated: r is evaluated and the two
// compared, as numbers when both are, else as strings; both are released.
[[gnu::noinline]] static bool comparewith(Cell *x, Node *r, int op) {
    Cell *y;
    if (isvalue(r) && !dbg && ((y = reinterpret_cast<Cell *>(r->args[0]))->flags & (FLDVAL | RECVAL)) == 0) {
        curnode = r;    // a variable or constant: nothing to refresh
    } else if (r->kind == NODE_EXPR && r->op == VARNF && !dbg) {
        curnode = r;    // NF, as getnf gives it
        if (!donefld)
            fldbld();
        y = reinterpret_cast<Cell *>(r->args[0]);
    } else {
        y = execute(r);
    }
    if (isnum(x) && isnum(y)) {
        double lv = getfval(x), rv = getfval(y);
        tempfree(x);
        tempfree(y);
        return numcompare(lv, rv, op);
    }
    int cmp = std::strcmp(getsval(x), getsval(y));
    tempfree(x);
    tempfree(y);
    return numcompare(cmp, 0, op);  // the order of the strings is the order of cmp and 0
}

[[gnu::always_inline]] static inline bool compare(Node **a, int op) {
    Node *l = a[0], *r = a[1];
    Cell *x, *y;
    if (isvalue(l) && isvalue(r) && !dbg) {
        // Two variables or constants that hold their numbers: nothing to refresh or release.
        x = reinterpret_cast<Cell *>(l->args[0]);
        y = reinterpret_cast<Cell *>(r->args[0]);
        if ((x->flags & (NUM | FLDVAL | RECVAL)) == NUM && (y->flags & (NUM | FLDVAL | RECVAL)) == NUM) {
            curnode = r;
            return numcompare(x->fval, y->fval, op);
        }
    }
    if (!dbg && computednum(l)) {
        // length($0) > max, i * 2 < n: the left side is a number only, held in no cell
        double lv;
        if (!(l->op == BLTIN && ptoi(l->args[0]) == B_LENGTHARG && plainlength(l->args[1], lv)))
            lv = computedval(l);
        if (isvalue(r) && ((y = reinterpret_cast<Cell *>(r->args[0]))->flags & (NUM | FLDVAL | RECVAL)) == NUM) {
            curnode = r;
            return numcompare(lv, y->fval, op);
        }
        x = gettemp();
        x->fval = lv;
        x->flags = NUM;
        return comparewith(x, r, op);
    }
    if (!dbg && l->kind == NODE_EXPR && l->op == ARG && isvalue(r)) {
        // a parameter against a variable or constant, the usual test of a recursion
        curnode = l;
        x = paramcell(l->args);
        refresh(x);
        y = reinterpret_cast<Cell *>(r->args[0]);
        if ((x->flags & (NUM | FLDVAL | RECVAL)) == NUM && (y->flags & (NUM | FLDVAL | RECVAL)) == NUM) {
            curnode = r;
            return numcompare(x->fval, y->fval, op);
        }
        return comparewith(x, r, op);
    }
    return comparewith(execute(l), r, op);
}


// Whether u is a comparison that the fast paths may work out (not under -d).
static inline bool iscomparison(const Node *u) {
    return u != nullptr && u->kind == NODE_EXPR && u->op >= EQ && u->op <= NE && !dbg;
}

// Whether comparison u holds: in line where it is asked, or in a call of its own.
[[gnu::always_inline]] static inline bool comparisonholds(Node *u) {
    curnode = u;
    stackguard_check();
    return compare(u->args, u->op);
}

[[gnu::noinline]] static bool holdscomparison(Node *u) {
    return comparisonholds(u);
}

// Whether condition u, not a comparison (or any condition under -d), holds: as istrue says
// of its value, released after.
[[gnu::noinline]] static bool holdsslow(Node *u) {
    Cell *x = execute(u);
    bool t = istrue(x);
    tempfree(x);
    return t;
}

// The number of a variable or constant, or of NF once the record is split, when it holds
// only its number and needs no refresh; else null.
static inline const Cell *plainnumber(const Node *u) {
    const Cell *c;
    if (isvalue(u))
        c = reinterpret_cast<const Cell *>(u->args[0]);
    else if (u->kind == NODE_EXPR && u->op == VARNF && donefld)
        c = reinterpret_cast<const Cell *>(u->args[0]);
    else
        return nullptr;
    return (c->flags & (NUM | FLDVAL | RECVAL)) == NUM ? c : nullptr;
}

// Whether condition u holds, as istrue(execute(u)) with the result released would say. A
// comparison, the usual condition, is worked out without a result cell, and one of two such
// numbers (i < n, i <= NF) inline in the loop or statement that asks.
[[gnu::always_inline]] static inline bool holds(Node *u) {
    if (iscomparison(u)) {
        Node *l = u->args[0], *r = u->args[1];
        const Cell *x, *y;
        if (isvalue(l) && (x = plainnumber(l)) != nullptr && (y = plainnumber(r)) != nullptr) {
            curnode = r;
            return numcompare(x->fval, y->fval, u->op);
        }
        return holdscomparison(u);
    }
    return holdsslow(u);
}

// ---------------------------------------------------------------------------------------------
// Temporary pool: a last-in first-out free list of cells allocated 100 at a time and never freed.

Cell *tmps = nullptr;           // head of the free list
// Every block, reachable until the process ends (never destroyed, so exit-time code may still
// use temporaries).
static std::vector<Cell *> *const tempblocks = new std::vector<Cell *>();

Cell *newtemps() {
    void *mem = std::aligned_alloc(TEMPALIGN, TEMPALIGN);
    if (mem == nullptr)
        FATAL("out of space for temporaries");
    Cell *block = (new (mem) TempBlock())->cells;
    tempblocks->push_back(block);
    for (int i = 0; i < TEMPBLOCK - 1; i++)
        block[i].next = &block[i + 1];
    block[TEMPBLOCK - 1].next = nullptr;
    tmps = block;
    return gettemp();
}

// Small buffers of released temporaries, reused by the next strings temporaries receive.
// Not in address-sanitizer builds, where a released buffer must really be freed for a later
// use of it to be caught.
#ifdef AWK_ASAN
constexpr bool RECYCLEBUF = false;
#else
constexpr bool RECYCLEBUF = true;
#endif
SpareBuf sparebufs[NSPAREBUF];
int nsparebufs = 0;

char *tempbufslow(size_t n) {
    return static_cast<char *>(std::malloc(n < 32 ? 32 : n));
}

void tfreeslow(Cell *a) {
    if (freeable(a)) {
        if (dbg)
            std::printf("freeing %s %s %o\n", a->name ? a->name : "(null)", a->sval ? a->sval : "(null)",
                        static_cast<unsigned>(a->flags));
        size_t cap;
        if (RECYCLEBUF && nsparebufs < NSPAREBUF && (cap = strcapacity(a->sval)) <= SPAREBUFMAX)
            sparebufs[nsparebufs++] = {a->sval, cap};
        else
            std::free(a->sval);
        a->sval = nullptr;
    }
    if (a == tmps)
        FATAL("tempcell list is curdled");
    a->next = tmps;
    tmps = a;
}

// ---------------------------------------------------------------------------------------------
// The walker.

// Runs statement a (not under -d) as the walk of a list does.
[[gnu::always_inline]] static inline Cell *runone(Node *a) {
    curnode = a;
    // No expression is being evaluated at a statement outside any function call: the
    // elements deleted meanwhile can go.
    if (gravehead != nullptr && fpi == 0)
        releasedeleted();
    Cell *x = a->run(a->args, a->op);
    refresh(x);
    return x;
}

// The walk of list a, any kind of node, as executenode does it: under -d, or (from runlist) for
// a list that is not of statements, whose first node ends the walk.
[[gnu::noinline]] static Cell *walk(Node *a) {
    for (;; a = a->next) {
        curnode = a;
        // No expression is being evaluated at a statement outside any function call: the
        // elements deleted meanwhile can go.
        if (gravehead != nullptr && fpi == 0 && a->kind == NODE_STAT)
            releasedeleted();
        if (isvalue(a)) {
            Cell *x = reinterpret_cast<Cell *>(a->args[0]);
            refresh(x);
            return x;
        }
        Cell *x = a->run(a->args, a->op);
        refresh(x);
        if (a->kind == NODE_EXPR)   // expression lists are walked by their consumers
            return x;
        if (isjump(x))              // the rest of the statement list is skipped
            return x;
        if (a->next == nullptr)     // a list's value is its last statement's
            return x;
        tempfree(x);
    }
}

// Runs list u (not under -d) as executenode does once it has checked the stack. A list of
// statements, the usual case, is walked with the tests that only other nodes need left to walk.
[[gnu::always_inline]] static inline Cell *runlist(Node *u) {
    for (Node *a = u;; a = a->next) {
        if (a->kind != NODE_STAT)
            return walk(a);
        Cell *x = runone(a);
        if (isjump(x) || a->next == nullptr)
            return x;
        tempfree(x);
    }
}

// runlist for a loop body, in a frame of its own.
[[gnu::noinline]] static Cell *walkstats(Node *u) {
    return runlist(u);
}

Cell *executenode(Node *u) {
    if (u == nullptr)
        return True;
    stackguard_check();
    if (dbg)
        return walk(u);
    return runlist(u);
}

// A loop's body, looked at once before the loop runs: a single statement, or a list of them,
// is then run each turn as execute would run it, without the tests (the stack is checked
// once, as each turn runs it from the same frame).
struct LoopBody {
    Node *u;
    bool one;       // a single statement, not under -d
    bool list;      // a longer list of statements, not under -d
};

[[gnu::always_inline]] static inline LoopBody loopbody(Node *u) {
    bool stat = u != nullptr && u->kind == NODE_STAT && !dbg;
    LoopBody b = {u, stat && u->next == nullptr, stat && u->next != nullptr};
    if (stat)
        stackguard_check();
    return b;
}

[[gnu::always_inline]] static inline Cell *runbody(const LoopBody &b) {
    if (b.one)
        return runone(b.u);
    return b.list ? walkstats(b.u) : execute(b.u);
}

// Runs statement list u as execute would, with the tests a loop makes once before it runs:
// for the branch of an if and the action of a rule.
static inline Cell *runstat(Node *u) {
    return runbody(loopbody(u));
}

void run(Node *root) {
    prepare();
    stackguard_init();
    stdinit();
    execute(root);
    closeall();
}

// PROGRAM: BEGIN, the record loop, END. exit (thrown as ExitProgram) in BEGIN or the record loop
// skips to END; exit in END ends the program.
Cell *program(Node **a, int) {
    try {
        if (a[0] != nullptr) {
            Cell *x = execute(a[0]);
            if (isjump(x))
                FATAL("illegal break, continue, next or nextfile from BEGIN");
            tempfree(x);
        }
        if (a[1] != nullptr || a[2] != nullptr) {   // a program of END actions still reads its input
            while (getrec(&record, &recsize, true) > 0) {
                Cell *x = runstat(a[1]);
                // next and nextfile just end the work on this record
                tempfree(x);
            }
        }
    } catch (const ExitProgram &) {
    }
    try {
        if (a[2] != nullptr) {
            Cell *x = execute(a[2]);
            if (isbreak(x) || iscont(x) || isnext(x))
                FATAL("illegal break, continue, next or nextfile from END");
            tempfree(x);
        }
    } catch (const ExitProgram &) {
    }
    return True;
}

// PASTAT: pattern (absent for a bare action) and action.
Cell *pastat(Node **a, int) {
    if (a[0] == nullptr)
        return runstat(a[1]);
    if (!holds(a[0]))
        return False;
    return runstat(a[1]);
}

// PASTAT2: start pattern, end pattern, action, the range's slot in pairstack.
Cell *dopa2(Node **a, int) {
    int pair = ptoi(a[3]);
    if (pair < 0 || pair >= PA2NUM)
        FATAL("limited to %d pat,pat statements", PA2NUM);
    if (pairstack[pair] == 0) {
        Cell *x = execute(a[0]);
        if (istrue(x))
            pairstack[pair] = 1;
        tempfree(x);
    }
    if (pairstack[pair] == 1) {
        Cell *x = execute(a[1]);    // the opening record may also close the range
        if (istrue(x))
            pairstack[pair] = 0;
        tempfree(x);
        return execute(a[2]);
    }
    return False;
}

// holds, for the condition of an if or ?:, with a comparison worked out in line.
[[gnu::always_inline]] static inline bool holdshere(Node *u) {
    return iscomparison(u) ? comparisonholds(u) : holdsslow(u);
}

Cell *condexpr(Node **a, int) {
    return execute(holdshere(a[0]) ? a[1] : a[2]);
}

Cell *ifstat(Node **a, int) {
    if (holdshere(a[0]))
        return runstat(a[1]);
    if (a[2] != nullptr)
        return runstat(a[2]);
    return False;
}

// What a loop does with its body's result: LOOP_ON to go on, LOOP_BREAK to return True,
// LOOP_PASS to hand the cell (next, nextfile, return, exit) up unchanged.
enum LoopAction { LOOP_ON, LOOP_BREAK, LOOP_PASS };

[[gnu::always_inline]] static inline LoopAction bodyresult(Cell *x) {
    if (isjump(x)) {
        if (isbreak(x))
            return LOOP_BREAK;
        if (isnext(x) || isret(x) || isexit(x))
            return LOOP_PASS;
        return LOOP_ON;     // continue
    }
    tempfree(x);
    return LOOP_ON;
}

// A loop's condition, looked at once before the loop runs. A comparison of two variables or
// constants, or of one with NF, is then tested each turn straight from their cells while both
// hold only their numbers (and the record is split, for NF), as holds would test it.
struct LoopTest {
    Node *u;                // the condition; null for none, which always holds
    const Cell *l, *r;      // the cells compared, or null when it is not such a comparison
    bool rnf;               // r is NF
};

static inline LoopTest looptest(Node *u) {
    LoopTest t = {u, nullptr, nullptr, false};
    if (!iscomparison(u))
        return t;
    Node *l = u->args[0], *r = u->args[1];
    if (!isvalue(l))
        return t;
    if (isvalue(r)) {
        t.r = reinterpret_cast<const Cell *>(r->args[0]);
    } else if (r->kind == NODE_EXPR && r->op == VARNF) {
        t.r = reinterpret_cast<const Cell *>(r->args[0]);
        t.rnf = true;
    } else {
        return t;
    }
    t.l = reinterpret_cast<const Cell *>(l->args[0]);
    return t;
}

[[gnu::always_inline]] static inline bool passes(const LoopTest &t) {
    if (t.l != nullptr && (t.l->flags & (NUM | FLDVAL | RECVAL)) == NUM &&
        (t.r->flags & (NUM | FLDVAL | RECVAL)) == NUM && (!t.rnf || donefld)) {
        curnode = t.u->args[1];
        return numcompare(t.l->fval, t.r->fval, t.u->op);
    }
    return t.u == nullptr || holds(t.u);
}

Cell *whilestat(Node **a, int) {
    LoopTest test = looptest(a[0]);
    LoopBody body = loopbody(a[1]);
    for (;;) {
        if (!passes(test))
            return False;
        Cell *x = runbody(body);
        switch (bodyresult(x)) {
        case LOOP_BREAK: return True;
        case LOOP_PASS: return x;
        case LOOP_ON: break;
        }
    }
}

Cell *dostat(Node **a, int) {
    LoopTest test = looptest(a[1]);
    LoopBody body = loopbody(a[0]);
    for (;;) {
        Cell *x = runbody(body);
        switch (bodyresult(x)) {
        case LOOP_BREAK: return True;
        case LOOP_PASS: return x;
        case LOOP_ON: break;
        }
        if (!passes(test))
            return False;
    }
}

Cell *forstat(Node **a, int) {
    tempfree(execute(a[0]));
    LoopTest test = looptest(a[1]);
    // A step of ++ or -- on a variable (its value is dropped, so as in a statement there is no
    // old value) counts the variable in place each turn while it holds only its number.
    Node *step = a[2];
    Cell *counter = nullptr;
    double by = 0;
    if (step != nullptr && !dbg && !isvalue(step) && step->op >= POSTINCR && step->op <= PREDECR) {
        by = step->op == POSTINCR || step->op == PREINCR ? 1 : -1;
        Node *t = step->args[0];
        if (isvalue(t) && notstrglobal(reinterpret_cast<Cell *>(t->args[0])))
            counter = reinterpret_cast<Cell *>(t->args[0]);
    }
    LoopBody body = loopbody(a[3]);
    for (;;) {
        if (!passes(test))
            return False;
        if (body.u != nullptr) {
            Cell *x = runbody(body);
            switch (bodyresult(x)) {
            case LOOP_BREAK: return True;
            case LOOP_PASS: return x;
            case LOOP_ON: break;
            }
        }
        if (counter != nullptr && (counter->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM) {
            curnode = step->args[0];
            counter->fval += by;
        } else if (by != 0) {
            curnode = step;
            tempfree(incrdecr(step->args, by > 0 ? PREINCR : PREDECR));
        } else if (step != nullptr) {
            tempfree(execute(step));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// for (k in a). The subscripts are copied, in bucket order, into a snapshot before the body runs;
// each one is looked up again just before its turn and skipped if the body deleted it meanwhile.
// So the body may delete any element, clear the array or add elements (those are not visited)
// without the loop ever touching a released cell. Snapshot buffers are kept per nesting level
// and reused, so a loop in a per-record action allocates nothing once they have grown.

struct KeySnapshot {
    std::string text;               // the subscripts, each followed by a NUL
    std::vector<size_t> offsets;    // where each subscript starts in text
};

static std::vector<std::unique_ptr<KeySnapshot>> snapshots;  // one per active loop level
static size_t snapdepth = 0;                                 // levels in use

// Claims the snapshot buffer of the next nesting level; gives it back however the loop ends.
struct SnapshotLevel {
    KeySnapshot *snap;
    SnapshotLevel() {
        if (snapdepth == snapshots.size())
            snapshots.push_back(std::make_unique<KeySnapshot>());
        snap = snapshots[snapdepth++].get();
        snap->text.clear();
        snap->offsets.clear();
    }
    ~SnapshotLevel() { snapdepth--; }
    SnapshotLevel(const SnapshotLevel &) = delete;
    SnapshotLevel &operator=(const SnapshotLevel &) = delete;
};

static void takesnapshot(KeySnapshot *snap, const Array *tp) {
    try {
        for (int i = 0; i < tp->size; i++) {
            for (const Cell *cp = tp->buckets[i]; cp != nullptr; cp = cp->next) {
                snap->offsets.push_back(snap->text.size());
                snap->text.append(cp->name);
                snap->text.push_back('\0');
            }
        }
    } catch (const std::bad_alloc &) {
        FATAL("out of space for the subscripts of a for (k in a) loop");
    }
}

// IN: loop variable, array, body.
Cell *instat(Node **a, int) {
    Cell *vp = execute(a[0]);
    Cell *arrayp = execute(a[1]);
    if (!isarr(arrayp)) {   // a scalar (say, a parameter) is not turned into an array
        tempfree(vp);
        tempfree(arrayp);
        return True;
    }
    SnapshotLevel level;
    KeySnapshot *snap = level.snap;
    takesnapshot(snap, reinterpret_cast<Array *>(arrayp->sval));
    LoopBody body = loopbody(a[2]);
    for (size_t k = 0; k < snap->offsets.size(); k++) {
        if (!isarr(arrayp))     // the body replaced the array by a scalar
            break;
        const char *key = snap->text.data() + snap->offsets[k];
        if (lookup(key, reinterpret_cast<Array *>(arrayp->sval)) == nullptr)
            continue;           // deleted by an earlier turn of the body
        setsval(vp, key);
        Cell *x = runbody(body);
        switch (bodyresult(x)) {
        case LOOP_BREAK:
            tempfree(vp);
            tempfree(arrayp);
            return True;
        case LOOP_PASS:
            tempfree(vp);
            tempfree(arrayp);
            return x;
        case LOOP_ON:
            break;
        }
    }
    tempfree(vp);
    tempfree(arrayp);
    return True;
}

// ---------------------------------------------------------------------------------------------
// Boolean and relational operators.

// AND, BOR, NOT. The right operand is evaluated only when it decides the result.
Cell *boolop(Node **a, int op) {
    Cell *x = execute(a[0]);
    bool left = istrue(x);
    tempfree(x);
    switch (op) {
    case AND:
        if (!left)
            return False;
        break;
    case BOR:
        if (left)
            return True;
        break;
    case NOT:
        return left ? False : True;
    default:
        FATAL("unknown boolean operator %d", op);
    }
    Cell *y = execute(a[1]);
    bool right = istrue(y);
    tempfree(y);
    return right ? True : False;
}

Cell *relop(Node **a, int op) {
    return compare(a, op) ? True : False;
}
