// func.cpp: calls of user-defined functions, parameter access, and the jump statements.
// Scalars are passed by value (a copy), arrays by reference.
//
// Each call binds its arguments in one block taken from the binding stack: the pointers the
// frame's params reads, the variable each argument named, and the call's own cells (one per
// position) for the copied and unsupplied parameters. The stack is a list of chunks that are
// never freed: a call takes its block above the blocks of the calls in progress and gives it
// back, with everything taken after it, when it ends, so in the steady state a call allocates
// nothing for its frame. Arguments are evaluated into the block before the frame is pushed
// (an argument may itself call functions, which take their blocks above and give them back).
// A copied argument's name is copied onto the stack too: it may be an array element that the
// called function deletes while its messages still name the parameter by it.
//
// Cells passed by reference belong to the caller and are never released here, even when they
// are another call's copies. At the end of the call a parameter the body turned into an array is
// handed back to the variable its argument named ("g(arr)" with "arr" never subscripted in the
// program text makes arr an array); other arrays built in parameters are freed.
//
// An exit thrown out of the body unwinds through every active call, and each one still hands
// its arrays back and releases what it owns, so END sees the arrays built so far.
//
// Frames are addressed by index: a nested call may grow (move) the frame vector. The binding
// stack's chunks never move.
#include "func.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "input.h"
#include "symtab.h"

namespace {

constexpr int MAXARGS = 50;     // arguments written in a call plus parameters in the definition
constexpr int FRAMEINCR = 100;  // frames added each time the stack fills

char emptystr[] = "";

// Template of a parameter the call does not supply: both "" and 0, free to become an array.
const Cell newcopycell = {CELLKIND, SCOPY, nullptr, emptystr, 0.0, NUM | STR | NOFREE, nullptr};

int nframe = 0;                 // frames allocated

} // namespace

Frame *frame = nullptr;         // the frame stack; frame[0] is never used for a call
int fpi = 0;                    // index of the current frame
Cell **curparams = nullptr;     // frame[fpi].params while a call runs
int curnargs = 0;               // frame[fpi].nargs while a call runs, else 0

namespace {

const char *nameof(const Cell *c) { return c->name ? c->name : ""; }
const char *strof(const Cell *c) {
    if (isarr(c))
        return "(array)";
    if (isfcn(c))
        return "(function)";
    return isstr(c) && c->sval ? c->sval : "";
}

// ---------------------------------------------------------------------------------------------
// The binding stack.

constexpr size_t CHUNK = size_t(64) << 10;  // bytes of a chunk, unless a block needs more
constexpr size_t STACKALIGN = alignof(Cell);

struct Chunk {
    char *mem;          // owned, never freed
    size_t size;        // usable bytes
};
Chunk *chunks = nullptr;        // the chunks made so far, in the order used
int nchunks = 0, chunkcap = 0;
int curchunk = -1;              // the chunk blocks are taken from, -1 before the first
size_t stacktop = 0;            // bytes of it in use

// Where the stack stands: what a call gives back to when it ends.
struct StackMark {
    int chunk;
    size_t top;
};

StackMark stackmark() { return {curchunk, stacktop}; }

// Gives back everything taken since m, which is poisoned until it is taken again.
void stackrelease(StackMark m) {
#ifdef AWK_ASAN
    for (int c = curchunk; c >= 0 && c >= m.chunk; c--) {
        size_t from = c == m.chunk ? m.top : 0, to = c == curchunk ? stacktop : chunks[c].size;
        if (to > from)
            poison(chunks[c].mem + from, to - from);
    }
#endif
    curchunk = m.chunk;
    stacktop = m.top;
}

// stacktake when the current chunk has no room: the next chunk (made if there is none, or if it
// is too small) from its start.
[[gnu::noinline]] void *stacknext(size_t n) {
    int next = curchunk + 1;
    if (next < nchunks && chunks[next].size < n) {  // a chunk too small for this block: a new one
        free(chunks[next].mem);
        chunks[next] = {nullptr, 0};
    }
    if (next == nchunks) {
        if (nchunks == chunkcap) {
            int cap = chunkcap == 0 ? 8 : 2 * chunkcap;
            auto *c = static_cast<Chunk *>(realloc(chunks, static_cast<size_t>(cap) * sizeof(Chunk)));
            if (c == nullptr)
                FATAL("out of space for function arguments");
            chunks = c;
            chunkcap = cap;
        }
        chunks[nchunks++] = {nullptr, 0};
    }
    if (chunks[next].mem == nullptr) {
        size_t size = n > CHUNK ? n : CHUNK;
        char *mem = static_cast<char *>(malloc(size));
        if (mem == nullptr)
            FATAL("out of space for function arguments");
        chunks[next] = {mem, size};
    }
    curchunk = next;
    stacktop = n;
    unpoison(chunks[next].mem, n);
    return chunks[next].mem;
}

// n bytes from the stack, aligned for a Cell.
[[gnu::always_inline]] inline void *stacktake(size_t n) {
    n = (n + STACKALIGN - 1) & ~(STACKALIGN - 1);
    if (curchunk >= 0 && chunks[curchunk].size - stacktop >= n) {
        void *p = chunks[curchunk].mem + stacktop;
        stacktop += n;
        unpoison(p, n);
        return p;
    }
    return stacknext(n);
}

// A copy of the n bytes at s, and a NUL, on the stack.
char *stackcopy(const char *s, size_t n) {
    char *p = static_cast<char *>(stacktake(n + 1));
    memcpy(p, s, n);
    p[n] = '\0';
    return p;
}

// The bindings of one call, in its block of the stack: position i is bound to params[i], the
// call's own cell own[i] or the caller's array; receivers[i] is the variable the argument
// named, or null. n positions are bound so far. own[k], past the k positions, may serve as
// the call's result (see invoke).
struct Bindings {
    Cell **params;
    Cell **receivers;
    Cell *own;
    int n;
};

// Bindings for k positions, none bound yet, in one block taken from the binding stack: k + 1
// cells (own, the last for the result), then params and receivers. The block is given back
// with everything else the call took when the stack is released to the call's mark.
Bindings takebindings(int k) {
    static_assert(sizeof(Cell) % STACKALIGN == 0 && sizeof(Cell *) == STACKALIGN);
    size_t pointers = static_cast<size_t>(k) * sizeof(Cell *);
    char *p = static_cast<char *>(stacktake(static_cast<size_t>(k + 1) * sizeof(Cell) + 2 * pointers));
    Bindings b;
    b.own = reinterpret_cast<Cell *>(p);
    b.params = reinterpret_cast<Cell **>(p + static_cast<size_t>(k + 1) * sizeof(Cell));
    b.receivers = b.params + k;
    b.n = 0;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Binding and unbinding.

// The cell an argument expression can hand an array back to: a plain variable named in the
// call, or the caller's own parameter. Computed values, constants and elements get nothing.
Cell *receiverof(const Node *x, Cell *y) {
    if (y->sub == STEMP || y->sub == SCONST || (y->flags & (CONSTVAL | FLDVAL | RECVAL)))
        return nullptr;
    if ((isvalue(x) && x->op == 0) || (!isvalue(x) && x->op == ARG))
        return y;
    return nullptr;
}

// Hands the table of copy c to variable v when v can take it; otherwise the table is freed.
void handback(Cell *c, Cell *v) {
    if (v != nullptr && !isarr(v) && !isfcn(v) && !isbuiltin(v)) {
        if (freeable(v))
            free(v->sval);
        v->flags = c->flags & ~(STR | NUM | NOFREE);
        v->sval = c->sval;
    } else {
        freesymtab(c);
    }
    c->flags = NUM | STR | NOFREE;
    c->sval = emptystr;
}

// How an argument's string is copied into its parameter cell: OWNED, a string the cell owns,
// as copycell makes it (the generic call, whose traces show the cell's flags); BORROWED, a copy
// on the binding stack, which the cell borrows (the special routes of calls).
enum Copy { OWNED, BORROWED };

// Binds position i of b to the value of argument x, evaluated, for a call of fcn. NUMBER: x
// computes a number held in no cell (the special routes), which goes straight into the cell.
template <Copy C, bool NUMBER>
[[gnu::always_inline]] inline void bindarg(Bindings &b, int i, Node *x, const Cell *fcn) {
    Cell *c = b.own + i;
    if constexpr (NUMBER) {
        double v = numof(x);
        *c = {CELLKIND, SCOPY, nullptr, emptystr, v, NUM, nullptr};
        b.params[i] = c;
        b.receivers[i] = nullptr;
        b.n = i + 1;
        return;
    }
    Cell *y = execute(x);
    if (dbg)
        printf("args[%d]: %s %f <%s>, t=%o\n", i, nameof(y), y->fval, strof(y), y->flags);
    if (isfcn(y))
        FATAL("can't use function %s as argument in %s", nameof(y), nameof(fcn));
    if (isarr(y)) {
        b.params[i] = y;
        b.receivers[i] = nullptr;
    } else {
        char *name = y->name != nullptr ? stackcopy(y->name, strlen(y->name)) : nullptr;
        *c = {CELLKIND, SCOPY, name, emptystr, y->fval, y->flags & ~(NOFREE | CONSTVAL | FLDVAL | RECVAL),
              nullptr};
        if (isstr(y)) {
            if constexpr (C == OWNED) {
                c->sval = tostring(y->sval);
            } else {
                c->sval = stackcopy(y->sval, strlen(y->sval));
                c->flags |= NOFREE;
            }
        }
        b.params[i] = c;
        b.receivers[i] = receiverof(x, y);
        tempfree(y);
    }
    b.n = i + 1;
}

// The positions from b.n up to ndef get parameters the call does not supply.
void bindunsupplied(Bindings &b, int ndef) {
    for (int i = b.n; i < ndef; i++) {
        b.own[i] = newcopycell;
        b.params[i] = b.own + i;
        b.receivers[i] = nullptr;
    }
    if (b.n < ndef)
        b.n = ndef;
}

// Releases what the call owns in the positions bound, handing arrays built in copied
// parameters back to their variables.
[[gnu::always_inline]] inline void unbind(const Bindings &b) {
    for (int i = 0; i < b.n; i++) {
        Cell *c = b.own + i;
        if (b.params[i] != c)
            continue;   // the caller's own array or variable: left alone
        if (isarr(c))
            handback(c, b.receivers[i]);
        c->name = nullptr;  // on the stack
        if (freeable(c))
            releasestring(c);
    }
}

void initframes(const Cell *fcn) {
    frame = static_cast<Frame *>(calloc(FRAMEINCR, sizeof(Frame)));
    if (frame == nullptr)
        FATAL("out of space for stack frames calling %s", nameof(fcn));
    nframe = FRAMEINCR;
    fpi = 0;
}

void growframes(const Cell *fcn) {
    if (nframe > INT_MAX - FRAMEINCR)
        FATAL("out of space for stack frames in %s", nameof(fcn));
    int n = nframe + FRAMEINCR;
    Frame *f = static_cast<Frame *>(realloc(frame, n * sizeof(Frame)));
    if (f == nullptr)
        FATAL("out of space for stack frames in %s", nameof(fcn));
    memset(f + nframe, 0, FRAMEINCR * sizeof(Frame));
    frame = f;
    nframe = n;
}

// Pushes a frame for fcn over the bindings b, whose result is r; returns its index.
[[gnu::always_inline]] inline int pushframe(Cell *fcn, const Bindings &b, int ndef, Cell *r) {
    if (++fpi >= nframe)
        growframes(fcn);
    Frame &f = frame[fpi];
    f.params = b.params;
    f.fncell = fcn;
    f.nargs = ndef;
    f.result = r;
    curparams = b.params;
    curnargs = ndef;
    return fpi;
}

// Pops the frame myframe: the caller's frame is current again.
[[gnu::always_inline]] inline void popframe(int myframe) {
    fpi = myframe - 1;
    if (fpi > 0) {
        curparams = frame[fpi].params;
        curnargs = frame[fpi].nargs;
    } else {
        curparams = nullptr;
        curnargs = 0;
    }
}

// Where a call's value is received: TEMPRESULT, a temporary, which is the call's value; or
// OWNRESULT, a cell of the call's own block that stands for one (a call whose number is all
// that is wanted), which invoke's caller reads and then releases with releaseresult.
enum Result { TEMPRESULT, OWNRESULT };

void releaseresult(Cell *r) {
    if (freeable(r))
        releasestring(r);
}

// The call of fcn (ndef parameters) with the arguments in list (ncall of them), once the checks
// are made: binds them by bind, pushes the frame, runs the body by run, unbinds and pops.
// Returns what take gives of the frame's result, which it reads before the call's block of
// the stack is given back.
template <Result R, typename Bind, typename Run, typename Take>
[[gnu::always_inline]] inline auto invoke(Cell *fcn, int ncall, int ndef, Bind bind, Run run, Take take) {
    StackMark mark = stackmark();
    int k = ncall > ndef ? ncall : ndef;
    Bindings b = takebindings(k);
    int myframe = -1;
    Cell *r = nullptr;
    Cell *y = nullptr;
    try {
        bind(b);
        bindunsupplied(b, ndef);
        if constexpr (R == OWNRESULT) {
            r = b.own + k;
            *r = tempcell;
        } else {
            r = gettemp();
        }
        myframe = pushframe(fcn, b, ndef, r);
        y = run();
    } catch (...) {
        // exit abandons the call: hand arrays back, release what the call owns, pop.
        unbind(b);
        if (myframe >= 0) {
            if constexpr (R == OWNRESULT)
                releaseresult(r);
            else
                tfree(r);
            frame[myframe].result = nullptr;
            popframe(myframe);
        }
        stackrelease(mark);
        throw;
    }
    // The body's value goes first: it may be an element of a local array that unbinding
    // frees, or a parameter (never a temporary, so releasing it is a no-op).
    tempfree(y);
    unbind(b);
    frame[myframe].result = nullptr;
    popframe(myframe);
    auto v = take(r);
    stackrelease(mark);
    return v;
}

// The number of nodes in the list of arguments list.
int countargs(const Node *list) {
    int n = 0;
    for (; list != nullptr; list = list->next)
        n++;
    return n;
}

Node *bodyof(const Cell *fcn) { return reinterpret_cast<Node *>(fcn->sval); }

} // namespace

// CALL: slot 0 the function's leaf, slot 1 the argument list. Returns a temporary holding the
// return value ("" and 0 when there was none); the caller releases it.
Cell *call(Node **a, int) {
    Cell *fcn = execute(a[0]);
    if (!isfcn(fcn))
        FATAL("calling undefined function %s", nameof(fcn));
    if (frame == nullptr)
        initframes(fcn);
    int ncall = countargs(a[1]);
    int ndef = static_cast<int>(fcn->fval);
    if (dbg)
        printf("calling %s, %d args (%d in defn), fp=%d\n", nameof(fcn), ncall, ndef, fpi);
    if (ncall > ndef)
        WARNING("function %s called with %d args, uses only %d", nameof(fcn), ncall, ndef);
    if (ncall + ndef > MAXARGS)
        FATAL("function %s has %d arguments, limit %d", nameof(fcn), ncall + ndef, MAXARGS);
    auto bind = [&](Bindings &b) {
        int i = 0;
        for (Node *x = a[1]; x != nullptr; x = x->next, i++) {
            if (dbg)
                printf("evaluate args[%d], fp=%d:\n", i, fpi);
            bindarg<OWNED, false>(b, i, x, fcn);
        }
    };
    auto run = [&] {
        if (dbg)
            printf("start exec of %s, fp=%d\n", nameof(fcn), fpi);
        Cell *y = execute(bodyof(fcn));
        if (dbg)
            printf("finished exec of %s, fp=%d\n", nameof(fcn), fpi);
        return y;
    };
    Cell *r = invoke<TEMPRESULT>(fcn, ncall, ndef, bind, run, [](Cell *c) { return c; });
    tempfree(fcn);
    if (dbg)
        printf("%s returns %g |%s| %o\n", nameof(fcn), r->fval, strof(r), r->flags);
    return r;
}

// ---------------------------------------------------------------------------------------------
// The special routes of calls, which prepare (routes.cpp) chooses for a call of a function
// defined in the program, with no more arguments than it has parameters: the checks call makes
// on every call hold once and for all. Arguments' strings are copied onto the binding stack;
// NUMBERS: every argument computes a number held in no cell, which goes straight into its
// parameter's cell; ONE: the body is one statement, run as the walk of a list would run it.

namespace {

template <bool NUMBERS, bool ONE, Result R, typename Take>
[[gnu::always_inline]] inline auto callwith(Node **a, Take take) {
    Node *f = a[0];
    curnode = f;
    Cell *fcn = leafcell(f);
    if (frame == nullptr)
        initframes(fcn);
    int ndef = static_cast<int>(fcn->fval);
    Node *list = a[1];
    auto bind = [list, fcn](Bindings &b) {
        int i = 0;
        for (Node *x = list; x != nullptr; x = x->next, i++)
            bindarg<BORROWED, NUMBERS>(b, i, x, fcn);
    };
    auto run = [fcn] {
        Node *body = bodyof(fcn);
        if constexpr (ONE)
            return runone(body);
        else
            return execute(body);
    };
    return invoke<R>(fcn, countargs(list), ndef, bind, run, take);
}

template <bool NUMBERS, bool ONE>
Cell *callroute(Node **a, int) {
    return callwith<NUMBERS, ONE, TEMPRESULT>(a, [](Cell *r) { return r; });
}

// The number of the call: its result is read from the call's own cell, with no temporary.
template <bool NUMBERS, bool ONE>
double callnum(Node *u) {
    curnode = u;
    stackguard_check();
    return callwith<NUMBERS, ONE, OWNRESULT>(u->args, [](Cell *r) {
        double v = getfval(r);
        releaseresult(r);
        return v;
    });
}

} // namespace

NumRoute callnumfor(const Node *u, bool numbers) {
    if (callroutefor(u, numbers) == nullptr)
        return nullptr;
    const Node *body = bodyof(leafcell(u->args[0]));
    bool one = body != nullptr && body->kind == NODE_STAT && body->next == nullptr;
    if (numbers)
        return one ? callnum<true, true> : callnum<true, false>;
    return one ? callnum<false, true> : callnum<false, false>;
}

Proc callroutefor(const Node *u, bool numbers) {
    const Cell *fcn = leafcell(u->args[0]);
    if (!isfcn(fcn))
        return nullptr;
    int ndef = static_cast<int>(fcn->fval);
    int ncall = countargs(u->args[1]);
    if (ncall > ndef || ncall + ndef > MAXARGS)
        return nullptr;
    const Node *body = bodyof(fcn);
    bool one = body != nullptr && body->kind == NODE_STAT && body->next == nullptr;
    if (numbers)
        return one ? callroute<true, true> : callroute<true, false>;
    return one ? callroute<false, true> : callroute<false, false>;
}

// ARG: slot 0 the parameter's position. Returns the parameter's cell, owned by the call.
Cell *arg(Node **a, int) {
    int n = ptoi(a[0]);
    if (frame == nullptr || fpi == 0)
        FATAL("argument #%d used outside a function", n + 1);
    const Frame &f = frame[fpi];
    if (dbg)
        printf("arg(%d), fp->nargs=%d\n", n, f.nargs);
    if (n < 0 || n + 1 > f.nargs)
        FATAL("argument #%d of function %s was not supplied", n + 1, nameof(f.fncell));
    return f.params[n];
}

void setresult(Cell *y) {
    if (frame == nullptr || fpi == 0)
        return;
    Cell *r = frame[fpi].result;
    if ((y->flags & (STR | NUM)) == (STR | NUM)) {
        setsval(r, getsval(y));
        r->fval = getfval(y);
        r->flags |= NUM;
    } else if (isstr(y)) {
        setsval(r, getsval(y));
    } else if (isnum(y)) {
        setfval(r, getfval(y));
    } else {
        FATAL("bad type variable %d", y->flags);
    }
}


namespace {

// The exit status a number asks for, truncated toward zero and kept within an int.
int exitstatus(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

} // namespace

// BREAK, CONTINUE, NEXT, NEXTFILE, RETURN, EXIT: slot 0 the expression of return or exit.
// Returns the matching jump cell; exit throws ExitProgram instead of returning.
Cell *jump(Node **a, int op) {
    switch (op) {
    case BREAK:
        return jbreak;
    case CONTINUE:
        return jcont;
    case NEXT:
        return jnext;
    case NEXTFILE:
        nextfile();
        return jnextfile;
    case RETURN:
        if (a[0] != nullptr) {
            Cell *y = execute(a[0]);
            setresult(y);
            tempfree(y);
        }
        return jret;
    case EXIT:
        if (a[0] != nullptr) {
            Cell *y = execute(a[0]);
            errorflag = exitstatus(getfval(y));
            tempfree(y);
        }
        throw ExitProgram{};
    default:
        FATAL("illegal jump type %d", op);
    }
}
