// expr.cpp: arithmetic, increment and decrement, assignment, concatenation, $expr and NF.
// Every function follows the release rule of eval.cpp; results are temporaries or the target.

#include "expr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "array.h"
#include "builtins.h"
#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "fields.h"
#include "func.h"

// x to the power n for n >= 0, by repeated squaring; 1 for n <= 0.
double ipow(double x, int n) {
    if (n <= 0)
        return 1;
    double v = ipow(x, n / 2);
    if (n % 2 == 0)
        return v * v;
    return x * v * v;
}

// x ^ y: repeated squaring for an integral exponent that fits an int, else the library's pow,
// whose domain and range errors warn and yield 1.
static double power(double x, double y) {
    double whole;
    if (y >= 0 && y <= INT_MAX && std::modf(y, &whole) == 0)
        return ipow(x, static_cast<int>(y));
    errno = 0;
    return errcheck(std::pow(x, y), "pow");
}

// x - y * q, q the quotient x / y truncated toward zero, computed exactly: working it out from
// a rounded quotient goes wrong once x / y passes 2^53 (1e17 % 3 would give 0, not 1).
// y is not 0. For whole operands that fit 64 bits the integer remainder is the same exact
// value; a zero result keeps x's sign, as fmod's does. (A whole y that is not 0 converts to a
// divisor that is not 0; y = -1, whose remainder is always 0, is left to fmod, as the integer
// division of the most negative number by it would overflow.)
static inline double modulus(double x, double y) {
#if defined(__x86_64__)
    // The machine's conversion is defined for every double: one out of range, or NaN, gives
    // the most negative integer, which converts back to x only when x is exactly that value.
    int64_t ix = _mm_cvttsd_si64(_mm_set_sd(x)), iy = _mm_cvttsd_si64(_mm_set_sd(y));
    if (static_cast<double>(ix) == x && static_cast<double>(iy) == y && iy != -1) {
        int64_t r = ix % iy;
        return r == 0 ? std::copysign(0.0, x) : static_cast<double>(r);
    }
#else
    if (std::fabs(x) < 9007199254740992.0 && std::fabs(y) < 9007199254740992.0) {
        int64_t ix = static_cast<int64_t>(x), iy = static_cast<int64_t>(y);
        if (static_cast<double>(ix) == x && static_cast<double>(iy) == y && iy != -1) {
            int64_t r = ix % iy;
            return r == 0 ? std::copysign(0.0, x) : static_cast<double>(r);
        }
    }
#endif
    return std::fmod(x, y);
}

[[noreturn, gnu::cold, gnu::noinline]] static void divisionbyzero(int op) {
    if (op == MOD)
        FATAL("division by zero in mod");
    FATAL("division by zero");
}

[[gnu::cold, gnu::noinline]] static double otherarith(double i, double j, int op) {
    if (op == POWER)
        return power(i, j);
    FATAL("illegal arithmetic operator %d", op);
}

// op over the numbers i and j, for ADD, MINUS, MULT, DIVIDE, MOD and POWER.
[[gnu::always_inline]] static inline double arithop(double i, double j, int op) {
    switch (op) {
    case ADD: return i + j;
    case MINUS: return i - j;
    case MULT: return i * j;
    case DIVIDE:
        if (j == 0)
            divisionbyzero(op);
        return i / j;
    case MOD:
        if (j == 0)
            divisionbyzero(op);
        return modulus(i, j);
    default: return otherarith(i, j, op);
    }
}

// The number of a variable or constant holding only its number, or null.
[[gnu::always_inline]] static inline const Cell *plainvalue(const Node *u) {
    if (!isvalue(u))
        return nullptr;
    const Cell *x = reinterpret_cast<const Cell *>(u->args[0]);
    return (x->flags & (NUM | FLDVAL | RECVAL)) == NUM ? x : nullptr;
}

// numval for an operand of an arithmetic node, not under -d. An operand that is itself an
// operator over two such values (the i * 3 of i * 3 % 7) is worked out here, without a call
// of its own; the nodes are made current in the order numval would make them.
[[gnu::always_inline]] static inline double operand(Node *u) {
    if (isvalue(u)) {
        const Cell *x = reinterpret_cast<const Cell *>(u->args[0]);
        if ((x->flags & (NUM | FLDVAL | RECVAL)) == NUM) {
            curnode = u;
            return x->fval;
        }
        return numvalslow(u);
    }
    if (u->kind == NODE_EXPR && isarithop(u->op)) {
        const Cell *x, *y;
        if (u->op != UMINUS && (x = plainvalue(u->args[0])) != nullptr &&
            (y = plainvalue(u->args[1])) != nullptr) {
            curnode = u->args[1];
            return arithop(x->fval, y->fval, u->op);
        }
        return arithnode(u);
    }
    return numvalslow(u);
}

// The value of ADD, MINUS, MULT, DIVIDE, MOD, UMINUS or POWER over the operands in a, not
// under -d. The usual operators are worked out here; the rest, and the errors, in calls of
// their own, so that a nested operator costs little more than its own arithmetic.
[[gnu::always_inline]] static inline double arithcore(Node **a, int op) {
    double i = operand(a[0]);
    if (op == UMINUS)
        return -i;
    double j = operand(a[1]);
    return arithop(i, j, op);
}

double arithval(Node **a, int op) {
    if (dbg) {
        double i = numval(a[0]);
        return op == UMINUS ? -i : arithop(i, numval(a[1]), op);
    }
    return arithcore(a, op);
}

double arithnode(Node *u) {
    curnode = u;
    if (stackposition() < stackfloor)
        nestedtoodeep();
    return arithcore(u->args, u->op);
}

double numvalslow(Node *u) {
    if (!dbg && u->kind == NODE_EXPR) {     // an arithmetic node went to arithnode already
        if (u->op == BLTIN && islengthcall(u)) {
            curnode = u;
            return lengthval(u->args);
        }
        if (u->op == ARG) {
            // a parameter: its cell, read as execute and getfval would
            curnode = u;
            Cell *x = paramcell(u->args);
            refresh(x);
            double v = getfval(x);
            tempfree(x);
            return v;
        }
    }
    return numvalcell(u);
}

[[gnu::noinline]] double numvalcell(Node *u) {
    Cell *x = execute(u);
    double v = getfval(x);
    tempfree(x);
    return v;
}

// ADD, MINUS, MULT, DIVIDE, MOD, UMINUS, POWER. Returns a temporary holding only a number.
Cell *arith(Node **a, int op) {
    double i = arithval(a, op);
    Cell *z = gettemp();
    if (dbg) {
        setfval(z, i);
    } else {    // a fresh temporary borrows its "": nothing to release or trace
        z->fval = i;
        z->flags = NUM;
    }
    return z;
}

// PREINCR, PREDECR return the target; POSTINCR, POSTDECR a temporary holding the old number.
Cell *incrdecr(Node **a, int op) {
    int k = (op == PREINCR || op == POSTINCR) ? 1 : -1;
    Node *t = a[0];
    Cell *x;
    if (t->kind == NODE_EXPR && t->op == ARRAY && !dbg) {
        curnode = t;    // a[k]++: the element, as execute would find it
        x = array(t->args, ARRAY);
    } else {
        x = execute(t);
    }
    if ((op == PREINCR || op == PREDECR) && (x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM &&
        notstrglobal(x) && !dbg) {
        x->fval += k;   // a plain number: what getfval and setfval do, without their tests
        return x;
    }
    double xf = getfval(x);
    if (op == PREINCR || op == PREDECR) {
        setfval(x, xf + k);
        return x;
    }
    Cell *z = gettemp();
    setfval(z, xf);
    setfval(x, xf + k);
    tempfree(x);
    return z;
}

// Plain assignment copies every form the value has: a numeric-looking string keeps both its
// string and its number, so the target still compares numerically.
static void copyvalue(Cell *x, Cell *y) {
    if (x == y && !isfld(x) && !isrec(x))
        return;     // x = x; for a field or $0 the store still marks the record changed
    if (!dbg && istemp(y) && freeable(y) && x != y) {   // a computed string: x takes it over
        int had = y->flags;
        double f = y->fval;
        char *t = y->sval;
        y->sval = nullptr;
        y->flags &= ~STR;
        setsvalown(x, t);
        if (had & NUM) {
            x->fval = f;
            x->flags |= NUM;
        }
        return;
    }
    if ((y->flags & (STR | NUM)) == (STR | NUM)) {
        double f = y->fval;     // read first: x may be y itself
        setsval(x, getsval(y));
        x->fval = f;
        x->flags |= NUM;
    } else if (isstr(y)) {
        setsval(x, getsval(y));
    } else if (isnum(y)) {
        setfval(x, getfval(y));
    } else {
        funnyvar(y, "read value of");
    }
}

// Appending to a variable: x = x e1 e2 ... en for a plain variable x that owns its string
// appends each operand's string in x's own buffer, grown by half again when it is full (so a
// string built up a piece at a time costs time in proportion to its length), instead of
// building each joined string in a new buffer and copying it again. The length x's string had
// after the last append is remembered (knownlengths), so x is not measured again each time.
//
// The order of evaluation and the result are those of the general path, where x's string is
// read after e1 runs and before e2 does: e1 may be any expression, and e2 ... en must be
// operands whose evaluation cannot change x (constants, other variables, fields by constant
// or variable number).

constexpr int MAXAPPEND = 8;    // operands one append takes at most

static bool plainoperand(const Node *e, const Cell *x) {
    if (isvalue(e))
        return reinterpret_cast<const Cell *>(e->args[0]) != x;
    return e->kind == NODE_EXPR && e->op == INDIRECT && isvalue(e->args[0]) &&
           reinterpret_cast<const Cell *>(e->args[0]->args[0]) != x;
}

// The length of x's string, which x owns; remembered only for a variable.
// cap receives the usable size of its buffer when that is remembered too, else 0.
[[gnu::always_inline]] static inline size_t ownlength(const Cell *x, bool element, size_t &cap) {
    if (const KnownLength *k = element ? nullptr : knownentry(x, x->sval)) {
        cap = k->cap;
        return k->len;
    }
    cap = 0;
    return measurelength(x, x->sval, !element);
}

// Copies the n bytes at t to d, the two apart. A few bytes, the usual piece of an append,
// are moved without a call.
[[gnu::always_inline]] static inline void copybytes(char *d, const char *t, size_t n) {
    if (n <= 8) {
        if (n >= 4) {   // two four-byte moves, overlapping when n < 8
            uint32_t a, b;
            std::memcpy(&a, t, 4);
            std::memcpy(&b, t + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        } else if (n > 0) {     // the first, middle and last bytes cover 1 to 3
            char a = t[0], b = t[n / 2], c = t[n - 1];
            d[0] = a;
            d[n / 2] = b;
            d[n - 1] = c;
        }
        return;
    }
    std::memcpy(d, t, n);
}

// Appends t (n2 bytes) to x's own string of n1 bytes; t does not lie in x's buffer. The new
// length is remembered for a variable, not for an element, whose cell and buffer the table
// may recycle for another element without a store through setsval.
// cap is the usable size of x's buffer when known (as ownlength gives it), else 0.
[[gnu::always_inline]] static inline void appendtext(Cell *x, size_t n1, size_t cap, const char *t, size_t n2,
                                                     bool remember) {
    size_t need = n1 + n2 + 1;
    char *buf = x->sval;
    if (cap == 0)
        cap = strcapacity(buf);
    if (cap < need) {
        // a variable's string starts with room to grow; an element's, one of many, less
        size_t least = remember ? 64 : 32;
        size_t want = need < least ? least : need + need / 2;
        buf = static_cast<char *>(std::realloc(buf, want));
        if (buf == nullptr)
            FATAL("out of space concatenating %.15s... and %.15s...", x->sval, t);
        cap = want;
    }
    copybytes(buf + n1, t, n2);
    buf[n1 + n2] = '\0';
    x->sval = buf;
    if (remember)
        knownslot(x) = {x, buf, n1 + n2, cap};
}

// Whether t lies in the n bytes of string s (with its NUL).
static bool within(const char *t, const char *s, size_t n) {
    uintptr_t ss = reinterpret_cast<uintptr_t>(s), ts = reinterpret_cast<uintptr_t>(t);
    return ts >= ss && ts <= ss + n;
}

// Whether u is an element of a global array by one subscript that is a variable, a constant or
// a field by constant or variable number: a[k], a[$1].
static bool plainelement(const Node *u) {
    if (isvalue(u) || u->op != ARRAY || !isvalue(u->args[0]) || u->args[1] == nullptr ||
        u->args[1]->next != nullptr)
        return false;
    const Node *k = u->args[1];
    return isvalue(k) || (k->kind == NODE_EXPR && k->op == INDIRECT && isvalue(k->args[0]));
}

// Whether plain elements u and v name the same element: same array, same subscript.
static bool sameelement(const Node *u, const Node *v) {
    if (u->args[0]->args[0] != v->args[0]->args[0])
        return false;
    const Node *k = u->args[1], *l = v->args[1];
    if (isvalue(k) || isvalue(l))
        return isvalue(k) && isvalue(l) && k->args[0] == l->args[0];
    return k->args[0]->args[0] == l->args[0]->args[0];
}

static Cell *appendrest(Cell *x, Node **ops, int n, bool element);

// The first part of an append to x, whose string x owns: the operand e of concatenation c,
// appended in place (or, should e have changed x, as the general path would join them).
// Null, having done nothing observable, when x does not own a string that is not a number.
[[gnu::always_inline]] static inline Cell *appendfirst(Cell *x, Node *c, Node *e, bool element) {
    if ((x->flags & (FLDVAL | RECVAL)) || !freeable(x) || isnum(x))
        return nullptr;
    curnode = c;
    Cell *y;
    if (e->kind == NODE_EXPR && e->op == SUBSTR) {
        // x = x substr(...): the part is appended straight from the subject when it can be
        curnode = e;
        if (stackposition() < stackfloor)
            nestedtoodeep();
        Slice sl = substrslice(e->args);
        if (sl.x != x && freeable(x) && !isnum(x)) {
            size_t cap;
            size_t n1 = ownlength(x, element, cap);
            if (!within(sl.s, x->sval, n1)) {
                appendtext(x, n1, cap, sl.s, sl.n, !element);
                if (sl.x != nullptr)
                    tempfree(sl.x);
                return x;
            }
        }
        y = slicetemp(sl);
    } else {
        y = execute(e);
    }
    bool inplace = y != x && freeable(x) && !isnum(x);   // else the operand changed x
    const char *t = nullptr;
    size_t n1 = 0, cap = 0;
    if (inplace) {
        t = getsval(y);
        n1 = ownlength(x, element, cap);
        inplace = !within(t, x->sval, n1);      // t must not lie in the buffer that moves
    }
    if (inplace) {
        appendtext(x, n1, cap, t, std::strlen(t), !element);
    } else {
        const char *s = getsval(x);
        t = getsval(y);
        n1 = std::strlen(s);
        size_t n2 = std::strlen(t);
        char *buf = static_cast<char *>(std::malloc(n1 + n2 + 1));
        if (buf == nullptr)
            FATAL("out of space concatenating %.15s... and %.15s...", s, t);
        std::memcpy(buf, s, n1);
        std::memcpy(buf + n1, t, n2 + 1);
        setsvalown(x, buf);
        if (!element)
            knownslot(x) = {x, buf, n1 + n2, n1 + n2 + 1};
    }
    tempfree(y);
    return x;
}

// appendassign for any chain x = x e1 ... en, or a[k] = a[k] e1 ... en.
[[gnu::noinline]] static Cell *appendchain(Node **a) {
    Node *c = a[1];
    Node *target = a[0];
    bool element = !isvalue(target);
    if (element && !plainelement(target))
        return nullptr;
    // x e1 e2 ... en parses as CAT(...CAT(CAT(x, e1), e2)..., en): ops[0] is en, ops[n-1] e1.
    Node *ops[MAXAPPEND];
    int n = 0;
    Node *head = c;
    for (; !isvalue(head) && head->op == CAT; head = head->args[0]) {
        if (n == MAXAPPEND)
            return nullptr;
        ops[n++] = head->args[1];
    }
    Cell *x;
    if (element) {
        if (isvalue(head) || !plainelement(head) || !sameelement(head, target))
            return nullptr;
        for (int i = 0; i < n; i++)
            if (!plainoperand(ops[i], nullptr))
                return nullptr;
        x = execute(head);  // a second look-up by the general path finds the same element
    } else {
        x = reinterpret_cast<Cell *>(target->args[0]);
        if (!isvalue(head) || reinterpret_cast<Cell *>(head->args[0]) != x)
            return nullptr;
    }
    for (int i = 0; i < n - 1; i++)
        if (!plainoperand(ops[i], x))
            return nullptr;
    return appendfirst(x, c, ops[n - 1], element) == nullptr ? nullptr
           : n == 1 ? x : appendrest(x, ops, n, element);
}

// Performs the assignment a, whose right side is a concatenation (not under -d), when it is
// an append; returns null, having done nothing observable, otherwise. The target is a plain
// variable, or a plain element (a[k] = a[k] e1 ... en) when every operand is one that cannot
// change it: the element is then found once.
static Cell *appendassign(Node **a) {
    Node *c = a[1], *head = c->args[0];
    // x = x e, the usual append, without the walk of a chain
    if (isvalue(a[0]) && isvalue(head) && head->args[0] == a[0]->args[0])
        return appendfirst(reinterpret_cast<Cell *>(head->args[0]), c, c->args[1], false);
    return appendchain(a);
}

// The rest of an append, once x owns its string: the operands ops[n - 2] ... ops[0], which
// cannot change it.
static Cell *appendrest(Cell *x, Node **ops, int n, bool element) {
    for (int i = n - 2; i >= 0; i--) {
        Cell *y = execute(ops[i]);
        const char *t = getsval(y);
        size_t cap;
        size_t n1 = ownlength(x, element, cap);
        size_t n2 = std::strlen(t);
        if (within(t, x->sval, n1)) {   // not expected of these operands; copy it first
            char *copy = tostring(t);
            appendtext(x, n1, cap, copy, n2, !element);
            std::free(copy);
        } else {
            appendtext(x, n1, cap, t, n2, !element);
        }
        tempfree(y);
    }
    return x;
}

// ASSIGN and the arithmetic assignments. The right side is evaluated before the target.
// Returns the target.
// An op= assignment of target x, whose number is xf, with e's number yf.
static Cell *opassign(Cell *x, double xf, double yf, int op) {
    switch (op) {
    case ADDEQ: xf += yf; break;
    case SUBEQ: xf -= yf; break;
    case MULTEQ: xf *= yf; break;
    case DIVEQ:
        if (yf == 0)
            FATAL("division by zero in /=");
        xf /= yf;
        break;
    case MODEQ:
        if (yf == 0)
            FATAL("division by zero in %%=");
        xf = modulus(xf, yf);
        break;
    case POWEQ: xf = power(xf, yf); break;
    default: FATAL("illegal assignment operator %d", op);
    }
    setfval(x, xf);
    return x;
}

// The same once e's number yf is read and the target x found.
[[gnu::noinline]] static Cell *assignnumber(Cell *x, double yf, int op) {
    return opassign(x, getfval(x), yf, op);
}

// Any assignment, through the cells of both sides: the right side is evaluated first.
[[gnu::noinline]] static Cell *assigncells(Node **a, int op) {
    Cell *y = execute(a[1]);
    Cell *x = execute(a[0]);
    if (op == ASSIGN) {
        copyvalue(x, y);
        tempfree(y);
        return x;
    }
    double xf = getfval(x);
    double yf = getfval(y);
    opassign(x, xf, yf, op);
    tempfree(y);
    return x;
}

// x op= e.
[[gnu::noinline]] static Cell *arithassign(Node **a, int op) {
    Node *r = a[1];
    if (!dbg && (fixednum(r) || isvalue(a[0]))) {
        // The right side's number cannot change while the target is found: a constant, or
        // a computed number no other code sees, or the target is a variable, found without
        // running anything.
        double yf = numval(r);
        Cell *x = execute(a[0]);
        if ((x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM && notstrglobal(x)) {
            // a plain number: what getfval and setfval do, without their tests
            switch (op) {
            case ADDEQ: x->fval += yf; return x;
            case SUBEQ: x->fval -= yf; return x;
            case MULTEQ: x->fval *= yf; return x;
            case DIVEQ:
                if (yf != 0) {
                    x->fval /= yf;
                    return x;
                }
                break;
            default: break;     // %= and ^=, and the error of /= 0, go the general way
            }
        }
        return assignnumber(x, yf, op);
    }
    return assigncells(a, op);
}

// x = substr(x, m[, n]) for a variable x (not under -d): when x still holds a string of its
// own, and only that, once the arguments have run, the part is moved to the front of x's
// buffer, which x keeps, and the length remembered for x follows. Otherwise the assignment
// is finished as the general path would finish it.
[[gnu::noinline]] static Cell *shrinkassign(Node **a) {
    Cell *x = reinterpret_cast<Cell *>(a[0]->args[0]);
    Node *r = a[1];
    curnode = r;
    if (stackposition() < stackfloor)
        nestedtoodeep();
    Slice sl = substrslice(r->args);
    if (sl.x == x && (x->flags & (NUM | STR | NOFREE | FLDVAL | RECVAL)) == STR && notstrglobal(x)) {
        char *buf = x->sval;    // sl.s lies in it: substr read x's string after its arguments ran
        KnownLength &k = knownslot(x);
        bool known = k.cell == x && k.buf == buf;
        std::memmove(buf, sl.s, sl.n);
        buf[sl.n] = '\0';
        if (known)
            k.len = sl.n;
        curnode = a[0];
        return x;
    }
    Cell *y = slicetemp(sl);
    x = execute(a[0]);
    copyvalue(x, y);
    tempfree(y);
    return x;
}

// x = e. An append is made in place, and a computed number stored without a temporary.
[[gnu::noinline]] static Cell *plainassign(Node **a) {
    Node *r = a[1];
    if (!dbg && !isvalue(r) && r->op == CAT) {
        if (Cell *x = appendassign(a)) {
            curnode = a[0];
            return x;
        }
    }
    if (!dbg && !isvalue(r) && r->op == SUBSTR && isvalue(a[0]) && isvalue(r->args[0]) &&
        r->args[0]->args[0] == a[0]->args[0])
        return shrinkassign(a);
    if (!dbg && computednum(r)) {
        // a number only, held in no cell: what copyvalue does with it
        double v = computedval(r);
        Cell *x = execute(a[0]);
        setfval(x, v);
        return x;
    }
    return assigncells(a, ASSIGN);
}

Cell *assign(Node **a, int op) {
    if (op == ASSIGN)
        return plainassign(a);
    return arithassign(a, op);
}

// CAT. Both operands are evaluated before either string is read, so x (x = "b") gives "bb".
// Returns a temporary holding exactly the bytes of the result: a short one in its own text,
// a longer one in a buffer it owns.
Cell *cat(Node **a, int) {
    Cell *x = execute(a[0]);
    Cell *y = execute(a[1]);
    const char *s = getsval(x);
    const char *t = getsval(y);
    size_t n1 = std::strlen(s), n2 = std::strlen(t);
    if (n1 + n2 < TEMPTEXT) {
        Cell *z = gettemp();
        char *buf = temptext(z);
        std::memcpy(buf, s, n1);
        std::memcpy(buf + n1, t, n2 + 1);
        z->sval = buf;
        z->flags = STR | NOFREE;
        tempfree(y);
        tempfree(x);
        return z;
    }
    char *buf = tempbuf(n1 + n2 + 1);
    if (buf == nullptr)
        FATAL("out of space concatenating %.15s... and %.15s...", s, t);
    std::memcpy(buf, s, n1);
    std::memcpy(buf + n1, t, n2 + 1);
    tempfree(y);
    Cell *z = gettemp();
    z->sval = buf;
    z->flags = STR;
    tempfree(x);
    return z;
}

// How the message about a bad field number names the value: a variable by its name, anything
// else by what it is (the name of a constant is only its key in the symbol table).
static const char *valuename(const Cell *x) {
    if (x->name == nullptr || istemp(x))
        return "(computed value)";
    if (x->flags & CONSTVAL)
        return "(constant)";
    return x->name;
}

// INDIRECT: $expr. The number is truncated toward zero; a value whose number is 0 must itself
// read as a number, so $"abc" is an error while $"0" and $0.5 are $0. Returns the field cell.
Cell *indirect(Node **a, int) {
    Node *u = a[0];
    if (isvalue(u) && !dbg) {
        // $1, $i, ...: a variable or constant holding a whole number in range; $0 written so
        const Cell *c = reinterpret_cast<Cell *>(u->args[0]);
        double v = c->fval;
        if ((c->flags & (NUM | FLDVAL | RECVAL)) == NUM && v >= 0 && v < 1e9 &&
            (v >= 1 || ((c->flags & CONSTVAL) && c->sval[0] == '0' && c->sval[1] == '\0')) &&
            static_cast<double>(static_cast<int>(v)) == v) {
            curnode = u;
            Cell *f = fieldadr(static_cast<int>(v));
            f->kind = CELLKIND;
            f->sub = SFIELD;
            return f;
        }
    }
    Cell *x = execute(u);
    double v = getfval(x);
    if (v != v || (v > -1 && v < 1)) {
        const char *s = getsval(x);
        if (v != v || (!(s[0] == '0' && s[1] == '\0') && !is_number(s)))   // "0": $0 itself
            FATAL("illegal field $(%s), name \"%s\"", s, valuename(x));
    } else if (v >= static_cast<double>(INT_MAX) + 1 || v <= static_cast<double>(INT_MIN) - 1) {
        FATAL("trying to access out of range field %s", getsval(x));
    }
    int m = static_cast<int>(v);
    tempfree(x);
    Cell *f = fieldadr(m);
    f->kind = CELLKIND;
    f->sub = SFIELD;
    return f;
}

// VARNF: the NF cell, after splitting the current record if needed.
Cell *getnf(Node **a, int) {
    if (!donefld)
        fldbld();
    return reinterpret_cast<Cell *>(a[0]);
}

// A new SCOPY temporary holding its own copy of x's name, string and number. The name is a
// copy too: x may be an array element that the called function deletes while its messages
// still name the parameter by it. Released (name and all) when the call ends.
Cell *copycell(Cell *x) {
    Cell *y = gettemp();
    y->sub = SCOPY;
    y->name = x->name != nullptr ? tostring(x->name) : nullptr;
    if (isstr(x))
        y->sval = tostring(x->sval);
    y->fval = x->fval;
    y->flags = x->flags & ~(NOFREE | CONSTVAL | FLDVAL | RECVAL);
    return y;
}
