// eval.cpp: the tree walker: how a node runs, the generic interpreter functions of the program
// phases, patterns, control statements, conditions and comparisons, and the temporary pool.
//
// How a node runs. Every node carries three routes, chosen once before the program runs:
//   run   what execute calls for the node's cell (a leaf's cell is read by execute itself);
//   num   what numof calls for the node's number;
//   test  what holds calls for whether the node, a condition, holds.
// A node's generic routes are its interpreter function in proctab (the documented one, which
// may serve several operators) for run, and numcell and truthcell for num and test, which read
// the number or the truth of the cell execute gives. These are the routes every node has when
// it is made, and the ones it keeps under -d, with AWK_NOROUTES=1 in the environment, or in a
// build configured with AWK_ROUTES off. Otherwise prepare (routes.cpp) looks at each node once
// and gives it the special routes its shape allows: a comparison of two variables, x += 1,
// a[i] with a number i, a call, a loop whose body is one statement, ... Each special route is
// a small function that gives exactly the generic result, messages and side effects; only
// work nobody can see (a temporary, a string made and dropped) is left out. They are in
// routes.cpp, except where a unit's own machinery is the route: the calls' (func.cpp, beside
// the binding stack), the match of $0 and split's refill (regex_builtins.cpp), print's digits
// (io.cpp, printcells), and the statements with bodies, written once as templates on how
// their body runs (eval.h), whose generic functions here are their forms for any body.
// The generic functions call their operands through the operands' routes (execute, numof,
// holds), so a node on its generic route still gains from special routes below it.
//
// Names that remain: execute (the cell of any node or statement list), runlist (a statement
// list, the walk), runone (one statement as the walk runs it), body (a statement's body as its
// kind was chosen), numof and holds (above), and the generic routes numcell and truthcell.
//
// Modes. A mode known before the run (--csv, --utf8, --posix) takes part in prepare, where
// every choice of a node's routes is made: prepare first gives every node its generic routes,
// then the mode's own generic forms where it has them (utf8generic under --utf8, kept under
// -d too; the --utf8 forms of the counting built-ins sit beside their byte forms, in
// builtins.cpp and regex_builtins.cpp), then, when special routes are on, the special routes, each chosen only for the
// modes it is right for (a byte-length route is not chosen under --utf8, which has its own).
// A new mode's routes go in the same place: a generic form set in its pass, and special forms
// picked in choose by testing the mode there, once, never on the hot path.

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

// ---------------------------------------------------------------------------------------------
// Generic routes and comparisons.

double numcell(Node *u) {
    Cell *x = execute(u);
    double v = getfval(x);
    tempfree(x);
    return v;
}

bool truthcell(Node *u) {
    Cell *x = execute(u);
    bool t = istrue(x);
    tempfree(x);
    return t;
}

bool badrelop(int op) {
    FATAL("unknown relational operator %d", op);
}

bool comparecells(Cell *x, Cell *y, int op) {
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

// Small buffers of released temporaries and of cells given a number, reused by the next
// strings temporaries receive and the next numbers' texts; each is poisoned while it waits.
SpareBuf sparebufs[NSPAREBUF];
int nsparebufs = 0;

char *tempbufslow(size_t n) {
    return static_cast<char *>(std::malloc(n < 32 ? 32 : n));
}

void sparebuffer(char *p) {
    size_t cap;
    if (nsparebufs < NSPAREBUF && (cap = strcapacity(p)) <= SPAREBUFMAX) {
        sparebufs[nsparebufs++] = {p, cap};
        poison(p, cap);
    } else {
        std::free(p);
    }
}

void releasestring(Cell *a) {
    if (dbg)
        std::printf("freeing %s %s %o\n", a->name ? a->name : "(null)", a->sval ? a->sval : "(null)",
                    static_cast<unsigned>(a->flags));
    sparebuffer(a->sval);
    a->sval = nullptr;
}

void tfreeslow(Cell *a) {
    if (a == tmps)
        FATAL("tempcell list is curdled");
    if (freeable(a))
        releasestring(a);
    a->next = tmps;
    tmps = a;
    poisontemp(a);
}

// ---------------------------------------------------------------------------------------------
// The walker.

Cell *runlist(Node *u) {
    if (u == nullptr)
        return True;
    stackguard_check();
    for (Node *a = u;; a = a->next) {
        if (a->kind != NODE_STAT)   // a leaf or an expression: its value ends the walk
            return execute(a);
        Cell *x = runone(a);
        if (isjump(x))              // the rest of the statement list is skipped
            return x;
        if (a->next == nullptr)     // a list's value is its last statement's
            return x;
        tempfree(x);
    }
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
                Cell *x = execute(a[1]);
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

// The statements with bodies are templates (eval.h); these are their generic forms.
Cell *pastat(Node **a, int op) {
    return rule<ANYBODY>(a, op);
}

// PASTAT2: start pattern, end pattern, action, the range's slot in pairstack.
Cell *dopa2(Node **a, int) {
    int pair = ptoi(a[3]);
    if (pair < 0 || pair >= PA2NUM)
        FATAL("limited to %d pat,pat statements", PA2NUM);
    if (pairstack[pair] == 0 && holds(a[0]))
        pairstack[pair] = 1;
    if (pairstack[pair] == 1) {
        if (holds(a[1]))            // the opening record may also close the range
            pairstack[pair] = 0;
        return execute(a[2]);
    }
    return False;
}

Cell *condexpr(Node **a, int) {
    return execute(holds(a[0]) ? a[1] : a[2]);
}

Cell *ifstat(Node **a, int op) {
    return ifbranch<ANYBODY>(a, op);
}

Cell *whilestat(Node **a, int op) {
    return whileloop<ANYBODY>(a, op);
}

Cell *dostat(Node **a, int op) {
    return doloop<ANYBODY>(a, op);
}

Cell *forstat(Node **a, int op) {
    return forloop<ANYBODY>(a, op);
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
    for (size_t k = 0; k < snap->offsets.size(); k++) {
        if (!isarr(arrayp))     // the body replaced the array by a scalar
            break;
        const char *key = snap->text.data() + snap->offsets[k];
        if (lookup(key, reinterpret_cast<Array *>(arrayp->sval)) == nullptr)
            continue;           // deleted by an earlier turn of the body
        setsval(vp, key);
        Cell *x = execute(a[2]);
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
    bool left = holds(a[0]);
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
    return holds(a[1]) ? True : False;
}

Cell *relop(Node **a, int op) {
    Cell *x = execute(a[0]);
    Cell *y = execute(a[1]);
    return comparecells(x, y, op) ? True : False;
}
