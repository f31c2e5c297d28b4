// func.cpp: calls of user-defined functions, parameter access, and the jump statements.
// Scalars are passed by value (a copy), arrays by reference.
//
// Every call owns the cells it binds for copied and unsupplied parameters. While arguments
// are evaluated the bound cells wait on argslots (an argument may itself call functions,
// which push above and pop back); once all are evaluated the frame is pushed and its params
// vector receives them. argslots keeps, for each position, whether the call owns the cell and
// which variable the argument named, so that at the end of the call a parameter the body
// turned into an array can be handed back to that variable ("g(arr)" with "arr" never
// subscripted in the program text makes arr an array). Cells passed by reference belong to
// the caller and are never released here, even when they are another call's copies.
//
// An exit thrown out of the body unwinds through every active call, and each one still hands
// its arrays back and releases what it owns, so END sees the arrays built so far.
//
// Frames are addressed by index: a nested call may grow (move) the frame vector.
#include "func.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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

namespace {

struct ArgSlot {
    Cell *cell;         // the cell bound to this position
    Cell *receiver;     // the variable the argument named, or null (a computed value)
    bool owned;         // the cell is this call's copy or unsupplied parameter
};
// Bound cells of every active call, innermost last; never destroyed, so what it
// holds stays reachable however the process ends.
std::vector<ArgSlot> &argslots = *new std::vector<ArgSlot>;

const char *nameof(const Cell *c) { return c->name ? c->name : ""; }
const char *strof(const Cell *c) {
    if (isarr(c))
        return "(array)";
    if (isfcn(c))
        return "(function)";
    return isstr(c) && c->sval ? c->sval : "";
}

// Gives a pooled cell back after its call: any table it still holds must be gone already.
void releasecell(Cell *c) {
    if (isarr(c)) {
        c->flags = NUM | STR | NOFREE;
        c->sval = emptystr;
    }
    if (c->name != nullptr) {   // a copied argument's own copy of the name
        free(c->name);
        c->name = nullptr;
    }
    c->sub = STEMP;
    tfree(c);
}

} // namespace

// A built-in variable whose string or number other units read through a pointer; it must
// never be turned into an array or a function behind their backs.
bool isbuiltin(const Cell *c) {
    char *const *s = &c->sval;
    if (s == FS || s == RS || s == OFS || s == ORS || s == OFMT || s == CONVFMT ||
        s == FILENAME || s == SUBSEP)
        return true;
    if (c == nfloc || c == nrloc || c == fnrloc || c == rstartloc || c == rlengthloc ||
        c == symtabloc)
        return true;
    return ARGC != nullptr && &c->fval == ARGC;
}

namespace {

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

// Releases the cells a call owns from argslots[base] on, handing arrays built in copied
// parameters back to their variables, and drops the slots.
void unbind(size_t base) {
    // Releasing a cell never touches argslots, so its end stays where it is.
    for (size_t i = base, end = argslots.size(); i < end; i++) {
        ArgSlot &s = argslots[i];
        if (!s.owned)
            continue;   // the caller's own array or variable: left alone
        if (isarr(s.cell))
            handback(s.cell, s.receiver);
        releasecell(s.cell);
    }
    argslots.resize(base);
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

int countargs(const Node *list) {
    int n = 0;
    for (; list != nullptr; list = list->next)
        n++;
    return n;
}

// Evaluates the argument list left to right onto argslots, then adds the unsupplied ones.
void bindargs(Node *list, const Cell *fcn, int ndef) {
    int i = 0;
    for (Node *x = list; x != nullptr; x = x->next, i++) {
        if (dbg)
            printf("evaluate args[%d], fp=%d:\n", i, fpi);
        Cell *y = execute(x);
        if (dbg)
            printf("args[%d]: %s %f <%s>, t=%o\n", i, nameof(y), y->fval, strof(y), y->flags);
        if (isfcn(y))
            FATAL("can't use function %s as argument in %s", nameof(y), nameof(fcn));
        if (isarr(y)) {
            argslots.push_back({y, nullptr, false});
        } else {
            argslots.push_back({copycell(y), receiverof(x, y), true});
            tempfree(y);
        }
    }
    for (; i < ndef; i++) {
        Cell *t = gettemp();
        *t = newcopycell;
        argslots.push_back({t, nullptr, true});
    }
}

// Pushes a frame for fcn over the cells bound from argslots[base] on.
void pushframe(Cell *fcn, size_t base, int ndef) {
    if (++fpi >= nframe)
        growframes(fcn);
    Frame &f = frame[fpi];
    if (f.params == nullptr) {
        f.params = static_cast<Cell **>(malloc(MAXARGS * sizeof(Cell *)));
        if (f.params == nullptr)
            FATAL("out of space for stack frames in %s", nameof(fcn));
    }
    for (size_t i = base; i < argslots.size(); i++)
        f.params[i - base] = argslots[i].cell;
    f.fncell = fcn;
    f.nargs = ndef;
    f.result = gettemp();
}

} // namespace

// CALL: slot 0 the function's leaf, slot 1 the argument list. Returns a temporary holding the
// return value ("" and 0 when there was none); the caller releases it.
Cell *call(Node **a, int) {
    Cell *fcn = execute(a[0]);
    if (!isfcn(fcn))
        FATAL("calling undefined function %s", nameof(fcn));
    if (frame == nullptr) {
        frame = static_cast<Frame *>(calloc(FRAMEINCR, sizeof(Frame)));
        if (frame == nullptr)
            FATAL("out of space for stack frames calling %s", nameof(fcn));
        nframe = FRAMEINCR;
        fpi = 0;
    }
    int ncall = countargs(a[1]);
    int ndef = static_cast<int>(fcn->fval);
    if (dbg)
        printf("calling %s, %d args (%d in defn), fp=%d\n", nameof(fcn), ncall, ndef, fpi);
    if (ncall > ndef)
        WARNING("function %s called with %d args, uses only %d", nameof(fcn), ncall, ndef);
    if (ncall + ndef > MAXARGS)
        FATAL("function %s has %d arguments, limit %d", nameof(fcn), ncall + ndef, MAXARGS);

    size_t base = argslots.size();
    int myframe = -1;
    Cell *y = nullptr;
    try {
        bindargs(a[1], fcn, ndef);
        pushframe(fcn, base, ndef);
        myframe = fpi;
        if (dbg)
            printf("start exec of %s, fp=%d\n", nameof(fcn), fpi);
        y = execute(reinterpret_cast<Node *>(fcn->sval));
        if (dbg)
            printf("finished exec of %s, fp=%d\n", nameof(fcn), fpi);
    } catch (...) {
        // exit abandons the call: hand arrays back, release what the call owns, pop.
        unbind(base);
        if (myframe >= 0) {
            tfree(frame[myframe].result);
            frame[myframe].result = nullptr;
            fpi = myframe - 1;
        }
        throw;
    }
    // The body's value goes first: it may be an element of a local array that unbinding
    // frees, or a parameter (never a temporary, so releasing it is a no-op).
    tempfree(y);
    unbind(base);
    tempfree(fcn);
    Frame &f = frame[myframe];
    Cell *r = f.result;
    f.result = nullptr;
    if (dbg)
        printf("%s returns %g |%s| %o\n", nameof(fcn), r->fval, strof(r), r->flags);
    fpi = myframe - 1;
    return r;
}

// ARG: slot 0 the parameter's position. Returns the parameter's cell, owned by the call.
Cell *arg(Node **a, int) {
    int n = ptoi(a[0]);
    if (frame == nullptr || fpi == 0)
        FATAL("argument #%d used outside a function", n + 1);
    Frame &f = frame[fpi];
    if (dbg)
        printf("arg(%d), fp->nargs=%d\n", n, f.nargs);
    if (n < 0 || n + 1 > f.nargs)
        FATAL("argument #%d of function %s was not supplied", n + 1, nameof(f.fncell));
    return f.params[n];
}

namespace {

// Copies a returned value into the current frame's result, keeping both forms when it has both.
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
