// eval.h: the tree walker, program phases, control flow and the temporary pool.
#pragma once
#include "awk.h"

#include <cstdint>
#include <cstring>

#include "fields.h"
#include "func.h"
#include "symtab.h"

void run(Node *root);
Cell *program(Node **a, int op);
Cell *pastat(Node **a, int op);
Cell *dopa2(Node **a, int op);
Cell *condexpr(Node **a, int op);
Cell *ifstat(Node **a, int op);
Cell *whilestat(Node **a, int op);
Cell *dostat(Node **a, int op);
Cell *forstat(Node **a, int op);
Cell *instat(Node **a, int op);
Cell *boolop(Node **a, int op);
Cell *relop(Node **a, int op);

// ---------------------------------------------------------------------------------------------
// The native stack guard.

extern uintptr_t stackfloor;            // no node is run with the stack below this

// Where the stack stands now, as the depth checks compare it with stackfloor. Read from the
// stack pointer where the machine allows, so that a function making the check needs no frame
// pointer of its own.
[[gnu::always_inline]] inline uintptr_t stackposition() {
#if defined(__x86_64__) && defined(__GNUC__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}
[[noreturn]] void nestedtoodeep();

// Ends the program with "function call nesting too deep" when the stack has gone past its
// budget. Every route of a node that is not a leaf makes this check before it evaluates
// anything, as execute does.
[[gnu::always_inline]] inline void stackguard_check() {
    if (stackposition() < stackfloor)
        nestedtoodeep();
}

// ---------------------------------------------------------------------------------------------
// The temporary pool.

// Temporaries are carved from blocks, each aligned to TEMPALIGN bytes, that also give every
// cell TEMPTEXT bytes of text of its own: a temporary holding a short computed string (most of
// substr's, a short concatenation) borrows that text, so it needs no buffer from the allocator
// and has nothing to release. The text is valid until the cell is released.
constexpr int TEMPBLOCK = 100;
constexpr size_t TEMPTEXT = 16;
struct TempBlock {
    Cell cells[TEMPBLOCK];
    char text[TEMPBLOCK][TEMPTEXT];
};
constexpr size_t TEMPALIGN = 8192;
static_assert(sizeof(TempBlock) <= TEMPALIGN, "a block fits its alignment");

// The text of temporary x, a cell of the pool.
inline char *temptext(Cell *x) {
    auto *b = reinterpret_cast<TempBlock *>(reinterpret_cast<uintptr_t>(x) & ~(uintptr_t{TEMPALIGN} - 1));
    return b->text[x - b->cells];
}

Cell *newtemps();                       // refills the pool and hands out the first new cell
// A malloc'd buffer of at least n bytes for a temporary's string or a number's text: a small
// one comes from the buffers released strings left behind, without a call to the allocator.
char *tempbufslow(size_t n);
struct SpareBuf {
    char *buf;          // owned, malloc'd
    size_t cap;         // its usable bytes
};
constexpr int NSPAREBUF = 32;           // released temporary buffers kept at most
constexpr size_t SPAREBUFMAX = 256;     // and the largest kept
extern SpareBuf sparebufs[NSPAREBUF];
extern int nsparebufs;
inline char *tempbuf(size_t n) {
    if (nsparebufs > 0 && sparebufs[nsparebufs - 1].cap >= n) {
        SpareBuf &b = sparebufs[--nsparebufs];
        unpoison(b.buf, b.cap);
        return b.buf;
    }
    return tempbufslow(n);
}
// Releases the string cell a owns (freeable), as tfree does: kept among the spare buffers when
// small, traced under -d; sval becomes null.
void releasestring(Cell *a);
// Gives up the malloc'd buffer p (owned by the caller until now): kept among the spare buffers
// when small and there is room, else freed. No trace.
void sparebuffer(char *p);
void tfreeslow(Cell *a);                // tfree for a cell that owns a string, or the list's head

extern Cell *tmps;                      // head of the pool's free list
extern const Cell tempcell;             // what every fresh temporary holds: "" (borrowed) and 0

// A temporary on the free list keeps only its link: the rest of it, and its text, are
// poisoned until it is handed out again.
inline void poisontemp(Cell *x) {
    static_assert(offsetof(Cell, next) == sizeof(Cell) - sizeof(Cell *), "next ends a cell");
    poison(x, offsetof(Cell, next));
    poison(temptext(x), TEMPTEXT);
}

// A fresh temporary; release with tempfree.
inline Cell *gettemp() {
    Cell *x = tmps;
    if (x == nullptr)
        return newtemps();
    tmps = x->next;
    unpoison(x, offsetof(Cell, next));
    unpoison(temptext(x), TEMPTEXT);
    *x = tempcell;
    return x;
}

// Returns a temporary to the pool.
inline void tfree(Cell *a) {
    if (a == tmps || freeable(a)) {   // (the head is tested first: its cell is poisoned)
        tfreeslow(a);
        return;
    }
    a->next = tmps;
    tmps = a;
    poisontemp(a);
}
inline void tempfree(Cell *x) { if (istemp(x)) tfree(x); }

// A fresh temporary holding the n bytes at s, n < TEMPTEXT, in its own text.
inline Cell *shorttemp(const char *s, size_t n) {
    Cell *x = gettemp();
    char *t = temptext(x);
    std::memcpy(t, s, n);
    t[n] = '\0';
    x->sval = t;
    x->flags = STR | NOFREE;
    return x;
}

// ---------------------------------------------------------------------------------------------
// Running a node: the three dispatchers (see the top of eval.cpp).

// A field or $0 handed out must reflect the current record.
inline void refresh(Cell *x) {
    if ((x->flags & (FLDVAL | RECVAL)) == 0)
        return;
    if (isfld(x) && !donefld)
        fldbld();
    else if (isrec(x) && !donerec)
        recbld();
}

Cell *runlist(Node *u);                 // execute for a statement list (True for null)

// The cell of u: a leaf's own, an expression's through its route, or a statement list's value
// (True for null).
inline Cell *execute(Node *u) {
    if (u != nullptr) {
        if (isvalue(u)) {
            curnode = u;
            Cell *x = leafcell(u);
            refresh(x);
            return x;
        }
        if (u->kind == NODE_EXPR) {
            curnode = u;
            stackguard_check();
            Cell *x = u->run(u->args, u->op);
            refresh(x);
            return x;
        }
    }
    return runlist(u);
}

// Runs statement a (not null) as the walk of a list does, returning its value: the stack is
// not checked again, as the walk checked it once for the whole list.
[[gnu::always_inline]] inline Cell *runone(Node *a) {
    curnode = a;
    // No expression is being evaluated at a statement outside any function call: the elements
    // deleted meanwhile can go.
    if (gravehead != nullptr && fpi == 0)
        releasedeleted();
    Cell *x = a->run(a->args, a->op);
    refresh(x);
    return x;
}

// What a loop does with its body's result: LOOP_ON to go on, LOOP_BREAK to return True,
// LOOP_PASS to hand the cell (next, nextfile, return, exit) up unchanged.
enum LoopAction { LOOP_ON, LOOP_BREAK, LOOP_PASS };

[[gnu::always_inline]] inline LoopAction bodyresult(Cell *x) {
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

// The generic number and test routes: what the number of u is and whether u holds, read from
// the cell execute gives, which is released after.
double numcell(Node *u);
bool truthcell(Node *u);

// The number of expression u, evaluated: what getfval gives of the cell execute gives, which
// is released after.
inline double numof(Node *u) { return u->num(u); }

// Whether condition u holds, evaluated: whether execute gives True, the cell released after.
inline bool holds(Node *u) { return u->test(u); }

// Truth is the True cell; anything else reaching a condition counts as false.
inline bool istrue(const Cell *x) { return x->sub == BTRUE; }

[[noreturn]] bool badrelop(int op);     // "unknown relational operator %d"

// EQ, NE, LT, LE, GT, GE over two numbers. A NaN operand is unordered: it is unequal to
// everything and neither less nor greater (as the machine's comparisons give it).
[[gnu::always_inline]] inline bool numcompare(double l, double r, int op) {
    switch (op) {
    case EQ: return l == r;
    case NE: return l != r;
    case LT: return l < r;
    case LE: return l <= r;
    case GT: return l > r;
    case GE: return l >= r;
    default: return badrelop(op);
    }
}
// Compares the cells x and y, evaluated in that order, as relop does: as numbers when both
// carry NUM, else as strings; releases both.
bool comparecells(Cell *x, Cell *y, int op);

// ---------------------------------------------------------------------------------------------
// Statements with bodies: if, the rules of the program, while, do, for. Each is a template on
// how its body is run, chosen once: ANYBODY, any list or none, through execute (the generic
// functions in proctab, eval.cpp); ONE, a single statement, or LIST, a list of statements,
// run as the walk of a list would run them, without execute's tests (the special routes
// prepare chooses for bodies of that kind; the stack was checked when the walk that runs the
// statement holding the body began).
enum Body { ANYBODY, ONE, LIST };

// The kind of body b is.
inline Body bodykind(const Node *b) {
    if (b == nullptr)
        return ANYBODY;
    for (const Node *s = b; s != nullptr; s = s->next)
        if (s->kind != NODE_STAT)
            return ANYBODY;
    return b->next == nullptr ? ONE : LIST;
}

template <Body K>
[[gnu::always_inline]] inline Cell *body(Node *b) {
    if constexpr (K == ONE) {
        return runone(b);
    } else if constexpr (K == LIST) {
        for (Node *s = b;; s = s->next) {
            Cell *x = runone(s);
            if (isjump(x) || s->next == nullptr)
                return x;
            tempfree(x);
        }
    } else {
        return execute(b);
    }
}

// PASTAT: pattern (absent for a bare action) and action.
template <Body K>
Cell *rule(Node **a, int) {
    if (a[0] != nullptr && !holds(a[0]))
        return False;
    return body<K>(a[1]);
}

// IF: condition, then-statement, else-statement or null (both of kind K, or null).
template <Body K>
Cell *ifbranch(Node **a, int) {
    if (holds(a[0]))
        return body<K>(a[1]);
    if (a[2] != nullptr)
        return body<K>(a[2]);
    return False;
}

// WHILE: condition, body.
template <Body K>
Cell *whileloop(Node **a, int) {
    for (;;) {
        if (!holds(a[0]))
            return False;
        Cell *x = body<K>(a[1]);
        switch (bodyresult(x)) {
        case LOOP_BREAK: return True;
        case LOOP_PASS: return x;
        case LOOP_ON: break;
        }
    }
}

// DO: body, condition.
template <Body K>
Cell *doloop(Node **a, int) {
    for (;;) {
        Cell *x = body<K>(a[0]);
        switch (bodyresult(x)) {
        case LOOP_BREAK: return True;
        case LOOP_PASS: return x;
        case LOOP_ON: break;
        }
        if (!holds(a[1]))
            return False;
    }
}

// FOR: initialiser, condition or null (which always holds), step, body.
template <Body K>
Cell *forloop(Node **a, int) {
    tempfree(execute(a[0]));
    for (;;) {
        if (a[1] != nullptr && !holds(a[1]))
            return False;
        Cell *x = body<K>(a[3]);
        switch (bodyresult(x)) {
        case LOOP_BREAK: return True;
        case LOOP_PASS: return x;
        case LOOP_ON: break;
        }
        tempfree(execute(a[2]));
    }
}
