// routes.cpp: the special routes, each a small function for one shape of node, and prepare,
// which looks at every node once before the program runs and chooses its routes.
//
// A special route gives exactly what the node's generic routes give (its interpreter function
// in proctab for its cell, numcell for its number, truthcell for its truth): the same result,
// the same messages, with the same node current when one is printed (so it names the same
// source line), and the same side effects, in the same order. It may only leave out work
// nobody can see: a temporary, a string made and dropped, a second look at a cell. Where the
// values a route finds at run time are not the ones its shape is for (a variable that holds a
// string where a number was expected, a field that must be split first), it does what the
// generic route does from that point on.
//
// The choice is made from the shape alone: the operators of a node and of its operands, and
// which operands are leaves. What the cells hold is always tested when the route runs. Under
// -d, with AWK_NOROUTES=1, or in a build configured with AWK_ROUTES off, no special route is
// chosen. A route a mode changes (--utf8 counts characters, not bytes) is not chosen when the
// mode is on; a mode's own routes would be chosen here in the same way.
//
// The sections below follow the kinds of node: numbers, conditions, assignments, statements;
// the choice is at the end.
#include "routes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "array.h"
#include "builtins.h"
#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "fields.h"
#include "func.h"
#include "io.h"
#include "proctab.h"
#include "regex_builtins.h"
#include "regex_builtins.h"
#include "symtab.h"
#include "tree.h"
#include "utf8.h"

#ifndef AWK_ROUTES
#define AWK_ROUTES 1
#endif

bool specialroutes = false;

namespace {

// ---------------------------------------------------------------------------------------------
// Shapes.

bool isop(const Node *u, int op) { return u != nullptr && u->kind != NODE_VALUE && u->op == op; }

// Whether BLTIN node u is length with one argument (or none, which is $0).
bool islengthcall(const Node *u) {
    return ptoi(u->args[0]) == B_LENGTH && u->args[1]->next == nullptr;
}

// Whether expression u computes a number held in no cell, which nothing that runs after it can
// change: an arithmetic operator or a length.
bool isnumeric(const Node *u) {
    if (u == nullptr || u->kind != NODE_EXPR)
        return false;
    return isarithop(u->op) || (u->op == BLTIN && islengthcall(u));
}

// Whether u is a constant, or an expression isnumeric holds for: its number is fixed once it
// has been evaluated, so it may be read as soon as it is.
[[gnu::always_inline]] inline bool isfixednum(const Node *u) {
    if (u != nullptr && isvalue(u))
        return (leafcell(u)->flags & CONSTVAL) != 0;
    return isnumeric(u);
}

// Whether expression u yields only True or False.
bool isboolean(const Node *u) {
    if (u == nullptr || u->kind != NODE_EXPR)
        return false;
    switch (u->op) {
    case EQ: case NE: case LT: case LE: case GT: case GE:
    case AND: case BOR: case NOT: case MATCH: case NOTMATCH: case INTEST:
        return true;
    default:
        return false;
    }
}

// Whether statement list u is one statement.
bool isone(const Node *u) { return u != nullptr && u->kind == NODE_STAT && u->next == nullptr; }

// Whether x holds only its number and needs no refresh: what getfval gives is then fval.
[[gnu::always_inline]] inline bool plain(const Cell *x) {
    return (x->flags & (NUM | FLDVAL | RECVAL)) == NUM;
}

// Whether x holds only its number, with no string, and is neither a field nor a built-in
// variable whose string others read: setfval then only changes fval.
[[gnu::always_inline]] inline bool plainonly(const Cell *x) {
    return (x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM && notstrglobal(x);
}

// What a fresh temporary holds once setfval has given it a number (it borrows its "").
constexpr int TEMPNUM = (NUM | STR | NOFREE) & ~STR;

// ---------------------------------------------------------------------------------------------
// Numbers.

// A leaf: its number read from the cell.
double leafnum(Node *u) {
    const Cell *x = leafcell(u);
    if (plain(x)) {
        curnode = u;
        return x->fval;
    }
    return numcell(u);
}

// A parameter (ARG): its cell read from the current frame.
Cell *paramroute(Node **a, int) {
    return paramcell(a);
}

double paramnum(Node *u) {
    curnode = u;
    stackguard_check();
    Cell *x = paramcell(u->args);
    if (plain(x))
        return x->fval;
    refresh(x);
    double v = getfval(x);
    tempfree(x);
    return v;
}

// NF: split first when the record is not split.
double nfnum(Node *u) {
    curnode = u;
    stackguard_check();
    if (!donefld)
        fldbld();
    Cell *x = nfloc;
    return plain(x) ? x->fval : getfval(x);
}

// The kind of an operand of an arithmetic node, whose number the node's route reads in line:
// a leaf, a parameter, an operator over two leaves (NESTED: the i * 3 of i * 3 % 7, worked
// out without a call of its own while both leaves hold only their numbers), or any other.
enum Operand { ANY, LEAF, PARAM, NESTED };

Operand operandkind(const Node *u) {
    if (isvalue(u))
        return LEAF;
    if (isop(u, ARG))
        return PARAM;
    if (u->kind == NODE_EXPR && isarithop(u->op) && u->op != UMINUS && isvalue(u->args[0]) &&
        isvalue(u->args[1]))
        return NESTED;
    return ANY;
}

template <Operand K>
[[gnu::always_inline]] inline double operand(Node *u) {
    if constexpr (K == LEAF) {
        return leafnum(u);
    } else if constexpr (K == PARAM) {
        return paramnum(u);
    } else if constexpr (K == NESTED) {
        Node *q = u->args[1];
        const Cell *x = leafcell(u->args[0]), *y = leafcell(q);
        if (plain(x) && plain(y)) {
            curnode = q;    // the node made current last, should the operator fail
            return arithop(x->fval, y->fval, u->op);
        }
        return numof(u);
    } else {
        return numof(u);
    }
}

// ADD, MINUS, MULT, DIVIDE, MOD, POWER and UMINUS: the operands' numbers, left first.
template <int OP, Operand L, Operand R>
double arithnum(Node *u) {
    curnode = u;
    stackguard_check();
    double i = operand<L>(u->args[0]);
    if constexpr (OP == UMINUS)
        return -i;
    else
        return arithop(i, operand<R>(u->args[1]), OP);
}

template <int OP, Operand L>
NumRoute arithright(Operand r) {
    switch (r) {
    case LEAF: return arithnum<OP, L, LEAF>;
    case PARAM: return arithnum<OP, L, PARAM>;
    case NESTED: return arithnum<OP, L, NESTED>;
    default: return arithnum<OP, L, ANY>;
    }
}

template <int OP>
NumRoute arithleft(Operand l, Operand r) {
    switch (l) {
    case LEAF: return arithright<OP, LEAF>(r);
    case PARAM: return arithright<OP, PARAM>(r);
    case NESTED: return arithright<OP, NESTED>(r);
    default: return arithright<OP, ANY>(r);
    }
}

NumRoute arithroute(const Node *u) {
    Operand l = operandkind(u->args[0]);
    Operand r = u->op == UMINUS ? ANY : operandkind(u->args[1]);
    switch (u->op) {
    case ADD: return arithleft<ADD>(l, r);
    case MINUS: return arithleft<MINUS>(l, r);
    case MULT: return arithleft<MULT>(l, r);
    case DIVIDE: return arithleft<DIVIDE>(l, r);
    case MOD: return arithleft<MOD>(l, r);
    case POWER: return arithleft<POWER>(l, r);
    default: return arithleft<UMINUS>(l, ANY);
    }
}

// The cell of a node whose number route gives its value: a temporary holding that number,
// as arith and bltin leave it.
Cell *numtemp(Node **a, int) {
    Node *u = nodeof(a);
    double v = u->num(u);
    Cell *z = gettemp();
    z->fval = v;
    z->flags = TEMPNUM;
    return z;
}

// length(v) of a variable or constant v that holds only its string, as lengthof gives it, in
// n; the length of a variable or constant is remembered when it is long. False, with nothing
// done, for any other value.
// With U8 (the length routes under --utf8) lengths count characters.
// (measured out of line: in line, the measuring would cost the usual remembered case the
// registers it needs)
[[gnu::noinline]] size_t measured(const Cell *v) {
    return measurelength(v, v->sval, true);
}

template <bool U8>
[[gnu::always_inline]] inline bool plainlength(Node *u, double &n) {
    const Cell *v = leafcell(u);
    if ((v->flags & (STR | FLDVAL | RECVAL | ARRVAL | FUNCVAL)) != STR)
        return false;
    curnode = u;
    if constexpr (U8) {
        const KnownLength *k = knownentry(v, v->sval);
        n = static_cast<double>(k != nullptr && allascii(*k) ? k->len : charlengthvar(v, k));
    } else {
        const KnownLength *k = knownentry(v, v->sval);
        n = static_cast<double>(k != nullptr ? k->len : measured(v));
    }
    return true;
}

// length(e): e's cell, its length, the cell released.
template <bool U8>
double lengthany(Node *u) {
    curnode = u;
    stackguard_check();
    Cell *x = execute(u->args[1]);
    double n = U8 ? charlengthof(x) : lengthof(x);
    tempfree(x);
    return n;
}

// length(v) of a leaf.
template <bool U8>
double lengthleaf(Node *u) {
    curnode = u;
    stackguard_check();
    double n;
    if (plainlength<U8>(u->args[1], n))
        return n;
    Cell *x = execute(u->args[1]);
    n = U8 ? charlengthof(x) : lengthof(x);
    tempfree(x);
    return n;
}

// length($0) and length: the record's known length, without typing $0.
template <bool U8>
double lengthrecord(Node *u) {
    curnode = u;
    stackguard_check();
    curnode = u->args[1]->args[0];
    return U8 ? recordchars() : recordlength();
}

// c ? x : y as a number.
double condnum(Node *u) {
    curnode = u;
    stackguard_check();
    return holds(u->args[0]) ? numof(u->args[1]) : numof(u->args[2]);
}

// ---------------------------------------------------------------------------------------------
// Conditions.

// The cell of a node whose test route gives its value: True or False.
Cell *testcell(Node **a, int) {
    Node *u = nodeof(a);
    return u->test(u) ? True : False;
}

// The sides of a comparison, as its route reads them: a leaf's cell, a parameter's, a number
// held in no cell (isnumeric), the truth of a boolean as 1 or 0, NF, or any cell execute gives.
enum Side { SANY, SLEAF, SPARAM, SNUMBER, SBOOL, SNF };

// EQ, NE, LT, LE, GT, GE: the left side evaluated, then the right, compared as numbers when
// both are, else as strings.
template <int OP, Side L, Side R>
bool comparison(Node *u) {
    curnode = u;
    stackguard_check();
    Node *l = u->args[0], *r = u->args[1];
    if constexpr ((L == SLEAF || L == SPARAM) && R == SLEAF) {
        // two cells that hold only their numbers: nothing to refresh or release
        if constexpr (L == SPARAM)
            curnode = l;    // should arg find no such parameter
        const Cell *x = L == SLEAF ? leafcell(l) : paramcell(l->args), *y = leafcell(r);
        if (plain(x) && plain(y)) {
            curnode = r;
            return numcompare(x->fval, y->fval, OP);
        }
    }
    Cell *x = nullptr;
    double lv = 0;
    if constexpr (L == SNUMBER) {
        lv = numof(l);
    } else if constexpr (L == SBOOL) {
        lv = holds(l) ? 1 : 0;  // the number of True or False
    } else if constexpr (L == SPARAM) {
        curnode = l;
        stackguard_check();
        x = paramcell(l->args);
        refresh(x);
    } else {
        x = execute(l);
    }
    Cell *y;
    if constexpr (R == SNF) {
        curnode = r;
        stackguard_check();
        if (!donefld)
            fldbld();
        y = nfloc;
    } else {
        y = execute(r);
    }
    if constexpr (L == SNUMBER || L == SBOOL) {
        if (plain(y)) {
            double rv = y->fval;
            tempfree(y);
            return numcompare(lv, rv, OP);
        }
        x = gettemp();
        x->fval = lv;
        x->flags = TEMPNUM;
    } else if constexpr (L != SANY) {
        if (plain(x) && plain(y)) {
            double lv = x->fval, rv = y->fval;
            tempfree(y);
            return numcompare(lv, rv, OP);
        }
    }
    return comparecells(x, y, OP);
}

template <int OP, Side L>
TestRoute compareright(Side r) {
    switch (r) {
    case SLEAF: return comparison<OP, L, SLEAF>;
    case SNF: return comparison<OP, L, SNF>;
    default: return comparison<OP, L, SANY>;
    }
}

template <int OP>
TestRoute compareleft(Side l, Side r) {
    switch (l) {
    case SLEAF: return compareright<OP, SLEAF>(r);
    case SPARAM: return compareright<OP, SPARAM>(r);
    case SNUMBER: return compareright<OP, SNUMBER>(r);
    case SBOOL: return compareright<OP, SBOOL>(r);
    default: return compareright<OP, SANY>(r);
    }
}

TestRoute compareroute(const Node *u) {
    const Node *l = u->args[0], *r = u->args[1];
    Side ls = isvalue(l) ? SLEAF : isop(l, ARG) ? SPARAM : isnumeric(l) ? SNUMBER
              : isboolean(l) && r == nullnode ? SBOOL : SANY;
    Side rs = isvalue(r) ? SLEAF : isop(r, VARNF) ? SNF : SANY;
    switch (u->op) {
    case EQ: return compareleft<EQ>(ls, rs);
    case NE: return compareleft<NE>(ls, rs);
    case LT: return compareleft<LT>(ls, rs);
    case LE: return compareleft<LE>(ls, rs);
    case GT: return compareleft<GT>(ls, rs);
    default: return compareleft<GE>(ls, rs);
    }
}

// AND, BOR, NOT: the right operand only when it decides.
bool andtest(Node *u) {
    curnode = u;
    stackguard_check();
    return holds(u->args[0]) && holds(u->args[1]);
}

bool ortest(Node *u) {
    curnode = u;
    stackguard_check();
    return holds(u->args[0]) || holds(u->args[1]);
}

bool nottest(Node *u) {
    curnode = u;
    stackguard_check();
    return !holds(u->args[0]);
}

// ---------------------------------------------------------------------------------------------
// Strings.

// Copies the n bytes at t to d, the two apart. A few bytes, the usual piece of an append,
// are moved without a call.
[[gnu::always_inline]] inline void copybytes(char *d, const char *t, size_t n) {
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

// ---------------------------------------------------------------------------------------------
// Concatenation.

// A temporary holding the n1 bytes at s and the n2 at t joined, as cat leaves it: a short
// one in its own text, a longer one in a buffer it owns. x and y, whose texts s and t are,
// are released once the bytes are copied.
Cell *jointemp(Cell *x, const char *s, size_t n1, Cell *y, const char *t, size_t n2) {
    Cell *z = gettemp();
    char *buf;
    if (n1 + n2 < TEMPTEXT) {
        buf = temptext(z);
        z->flags = STR | NOFREE;
    } else {
        buf = tempbuf(n1 + n2 + 1);
        if (buf == nullptr)
            FATAL("out of space concatenating %.15s... and %.15s...", s, t);
        z->flags = STR;
    }
    copybytes(buf, s, n1);
    copybytes(buf + n1, t, n2);
    buf[n1 + n2] = '\0';
    z->sval = buf;
    tempfree(y);
    tempfree(x);
    return z;
}

// The cell of operand u as execute gives it; LEAF: u is a leaf, read in line.
template <bool LEAF>
[[gnu::always_inline]] inline Cell *operandcell(Node *u) {
    if constexpr (LEAF) {
        curnode = u;
        Cell *x = leafcell(u);
        refresh(x);
        return x;
    } else {
        return execute(u);
    }
}

// x y: both operands evaluated, then their texts read, a whole number's written straight
// into the result. L, R: the left or right operand is a leaf.
template <bool L, bool R>
Cell *catroute(Node **a, int) {
    Cell *x = operandcell<L>(a[0]);
    Cell *y = operandcell<R>(a[1]);
    char b1[24], b2[24];
    size_t n1, n2;
    const char *s = celltext(x, b1, n1);
    const char *t = celltext(y, b2, n2);
    return jointemp(x, s, n1, y, t, n2);
}

// print: whole numbers' digits written straight into the output.
Cell *printroute(Node **a, int) {
    return printcells(a, true);
}

// ---------------------------------------------------------------------------------------------
// Fields and elements.

// a[$i], i a variable or constant holding the number of a field of the current split: the
// field is read for its text only, so it is not typed (typing would not change its text).
template <bool LEAF>
Cell *elementbyfield(Node **a, int) {
    Cell *x = operandcell<LEAF>(a[0]);
    Node *s = a[1], *v = s->args[0];
    const Cell *c = leafcell(v);
    double d = c->fval;
    Cell *f;
    if (plain(c) && d >= 1 && d < 1e9 && static_cast<double>(static_cast<int>(d)) == d &&
        (f = splitfield(static_cast<int>(d))) != nullptr) {
        curnode = v;
        f->kind = CELLKIND;
        f->sub = SFIELD;
        const char *key = getsval(f);   // (a field is never the array)
        return element(x, key, std::strlen(key));
    }
    return subscript1(x, execute(s));
}

// The element of array variable x (made an array if it is not) whose key is the digits of the
// whole number d, from 0 to 2^32 - 1, through the table's index of such keys; null, having
// done nothing, for any other d. Releases x when it gives the element.
[[gnu::always_inline]] inline Cell *elementbyindex(Cell *x, double d) {
    if (!(d >= 0 && d < 4294967296.0) || __builtin_signbit(d))
        return nullptr;
    uint32_t w = static_cast<uint32_t>(d);
    if (static_cast<double>(w) != d)
        return nullptr;
    Array *tp = isarr(x) ? reinterpret_cast<Array *>(x->sval) : arraytable(x);
    Cell *z = indexed(tp, w);
    if (z == nullptr) {
        char key[16];
        char *end = key + digitcount(w);
        *end = '\0';
        putdigitsof(end, w);
        z = arrayelemindex(w, key, static_cast<size_t>(end - key), tp);
    }
    z->kind = CELLKIND;
    z->sub = SVAR;
    tempfree(x);
    return z;
}

// a[e], one subscript computing a number held in no cell (isnumeric): a whole number's key is
// its digits, written on the stack, with no string made (the element of a small one found
// through the index of such keys); any other number's is its string, made as the general
// path makes it.
template <bool LEAF>
Cell *elementbynumber(Node **a, int) {
    Cell *x = operandcell<LEAF>(a[0]);
    double d = numof(a[1]);
    if (Cell *z = elementbyindex(x, d))
        return z;
    char key[24];
    int n = wholetext(d, key);
    if (n >= 0)
        return element(x, key, static_cast<size_t>(n));
    Cell *y = gettemp();
    y->fval = d;
    y->flags = TEMPNUM;
    return subscript1(x, y);
}

// a[v], one subscript that is a leaf: a whole number's digits, or the leaf's string.
template <bool LEAF>
Cell *elementbyleaf(Node **a, int) {
    Cell *x = operandcell<LEAF>(a[0]);
    Cell *y = operandcell<true>(a[1]);
    if (y == x)
        return subscript1(x, y);
    if ((y->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM)   // only a number: its digits
        if (Cell *z = elementbyindex(x, y->fval))
            return z;
    char buf[24];
    size_t n;
    const char *key = celltext(y, buf, n);
    return element(x, key, n);
}

// ---------------------------------------------------------------------------------------------
// Increment and decrement.

// ++x and --x, and x++ and x-- as statements, whose value is only tested for a jump and
// released: the target changed in place while it holds only its number. LEAF: the target is a
// variable, found without running anything.
// ELEMENT: the target is an element of an array other than SYMTAB, which is never one of the
// built-in variables.
template <bool LEAF, int K, bool ELEMENT = false>
Cell *increment(Node **a, int) {
    Node *t = a[0];
    Cell *x;
    if constexpr (LEAF) {
        x = leafcell(t);
        if (plainonly(x)) {
            curnode = t;
            x->fval += K;
            return x;
        }
    }
    x = execute(t);
    if (ELEMENT ? (x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM : plainonly(x)) {
        x->fval += K;
        return x;
    }
    double xf = getfval(x);
    setfval(x, xf + K);
    return x;
}

// x++ and x-- as expressions, for a variable x: a temporary holding the old number.
template <int K>
Cell *postincrement(Node **a, int op) {
    Node *t = a[0];
    Cell *x = leafcell(t);
    if (!plainonly(x))
        return incrdecr(a, op);
    curnode = t;
    Cell *z = gettemp();
    z->fval = x->fval;
    z->flags = TEMPNUM;
    x->fval += K;
    return z;
}

// ---------------------------------------------------------------------------------------------
// Assignments.

// copyvalue, except that a temporary's own string is taken over, not copied.
void takevalue(Cell *x, Cell *y) {
    if (istemp(y) && freeable(y) && x != y) {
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
    copyvalue(x, y);
}

// x = e for any e but a leaf: a computed string is taken over.
Cell *assigntake(Node **a, int) {
    Cell *y = execute(a[1]);
    Cell *x = execute(a[0]);
    takevalue(x, y);
    tempfree(y);
    return x;
}

// x = e1 e2, not an append: the joined text goes straight into x when it is short, with no
// temporary; a whole number's digits go into it without becoming its operand's string.
constexpr size_t JOINMAX = 256;

// The text of an operand of a join, as celltext finds it, not yet written: a string (s) of n
// bytes, or (s null) the number of a cell that holds only its number, which wholetext writes
// when it is whole, in at most WHOLEMAX bytes with its NUL.
struct Part {
    const char *s;
    size_t n;
};
constexpr size_t WHOLEMAX = 21;

[[gnu::always_inline]] inline Part partof(Cell *x) {
    if ((x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM)
        return {nullptr, WHOLEMAX - 1};
    const char *s = getsval(x);
    return {s, stringlength(x, s, false)};
}

// Whether part p's string lies apart from the cap bytes at d.
[[gnu::always_inline]] inline bool apart(const Part &p, const char *d, size_t cap) {
    uintptr_t s = reinterpret_cast<uintptr_t>(p.s), b = reinterpret_cast<uintptr_t>(d);
    return p.s == nullptr || s + p.n < b || s >= b + cap;
}

// x = y z with the joined text written straight into the buffer x owns, which the texts of y
// and z do not lie in, when it fits: x is then a variable holding that string alone, whose
// length is remembered. Null, with nothing observable done (x's buffer not written: it may be
// CONVFMT, which the fallback's conversion of a number reads), when the text does not go there.
template <bool EMPTY>
[[gnu::always_inline]] inline Cell *joininto(Node *target, Cell *x, Cell *y) {
    Cell *z = leafcell(target);
    if ((z->flags & (STR | NOFREE | FLDVAL | RECVAL | NFVAL)) != STR)
        return nullptr;     // (NF under --posix: a store rebuilds $0)
    Part p = partof(x), q;
    char digits[WHOLEMAX];
    if (EMPTY && (y->flags & (STR | FLDVAL | RECVAL)) == STR && y->sval[0] == '\0') {
        q = {y->sval, 0};
    } else {
        q = partof(y);
        if (q.s == nullptr) {   // the second number's digits first: they may fail
            int k = wholetext(y->fval, digits);
            if (k < 0)
                return nullptr;
            q = {digits, static_cast<size_t>(k)};
        }
    }
    char *d = z->sval;
    const KnownLength *k = knownentry(z, d);
    size_t cap = k != nullptr && k->cap != 0 ? k->cap : strcapacity(d);
    if (p.n + q.n >= cap || !apart(p, d, cap) || !apart(q, d, cap))
        return nullptr;
    char *e = d;
    size_t head = 0;    // the bytes known to be ASCII at the start: a whole number's digits
    if (p.s == nullptr) {
        int w = wholetext(x->fval, d);  // writes nothing when it fails
        if (w < 0)
            return nullptr;
        e += w;
        head = static_cast<size_t>(w);
    } else {
        copybytes(e, p.s, p.n);
        e += p.n;
    }
    copybytes(e, q.s, q.n);
    e[q.n] = '\0';
    size_t n = static_cast<size_t>(e + q.n - d);
    tempfree(y);
    tempfree(x);
    curnode = target;
    if (!fitsbuffer(cap, n)) {  // much too large a buffer for the text: as setsvaln stores it
        setsvaln(z, d, n);
        return z;
    }
    z->flags &= ~NUM;
    rememberlength(z, d, n, cap, head);
    return z;
}

// EMPTY: the right operand is the constant "" (x = y "", which makes y's text), whose text is
// taken in line while it holds only that.
template <bool L, bool R, bool EMPTY = false>
Cell *assigncat(Node **a, int) {
    Node *c = a[1];
    curnode = c;
    stackguard_check();
    Cell *x = operandcell<L>(c->args[0]);
    Cell *y = operandcell<R>(c->args[1]);
    if (Cell *z = joininto<EMPTY>(a[0], x, y))
        return z;
    char b1[24], b2[24];
    size_t n1, n2;
    const char *s = celltext(x, b1, n1);
    const char *t;
    if (EMPTY && (y->flags & (STR | FLDVAL | RECVAL)) == STR && y->sval[0] == '\0') {
        t = y->sval;
        n2 = 0;
    } else {
        t = celltext(y, b2, n2);
    }
    if (n1 + n2 >= JOINMAX) {
        Cell *j = jointemp(x, s, n1, y, t, n2);
        Cell *z = execute(a[0]);
        takevalue(z, j);
        tempfree(j);
        return z;
    }
    char buf[JOINMAX];
    copybytes(buf, s, n1);
    copybytes(buf + n1, t, n2);
    buf[n1 + n2] = '\0';
    tempfree(y);
    tempfree(x);
    Cell *z = operandcell<true>(a[0]);
    setsvaln(z, buf, n1 + n2);
    return z;
}

// x = e, e a number held in no cell (isnumeric).
Cell *assignnum(Node **a, int) {
    double v = numof(a[1]);
    Cell *x = execute(a[0]);
    setfval(x, v);
    return x;
}

// x op= e where e's number cannot change while the target is found, and reading it first
// cannot be told from reading it last: e is a constant or a number held in no cell. A target
// that holds only its number is changed in place.
template <int OP, bool LEAF>
Cell *opassignnum(Node **a, int op) {
    double yf = numof(a[1]);
    Cell *x = operandcell<LEAF>(a[0]);
    // (a variable target is known not to be one of the built-ins whose string others read)
    if (LEAF ? (x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM : plainonly(x)) {
        switch (OP) {
        case ADDEQ: x->fval = addnum(x->fval, yf); return x;
        case SUBEQ: x->fval -= yf; return x;
        case MULTEQ: x->fval = mulnum(x->fval, yf); return x;
        case DIVEQ:
            if (yf != 0) {
                x->fval /= yf;
                return x;
            }
            break;
        default: break;     // %= and ^=, and the error of /= 0, go the general way
        }
    }
    return opassign(x, getfval(x), yf, op);
}

// v += l op r, the usual accumulation, for a variable v known not to be a built-in: the
// arithmetic worked out in line, as arithnum would, then the sum as opassignnum makes it.
template <int OP, Operand L, Operand R>
Cell *accumulate(Node **a, int op) {
    Node *e = a[1];
    curnode = e;
    stackguard_check();
    double i = operand<L>(e->args[0]);
    double yf = arithop(i, operand<R>(e->args[1]), OP);
    Cell *x = operandcell<true>(a[0]);
    if ((x->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM) {
        x->fval = addnum(x->fval, yf);
        return x;
    }
    return opassign(x, getfval(x), yf, op);
}

template <int OP, Operand L>
Proc accumulateright(Operand r) {
    switch (r) {
    case LEAF: return accumulate<OP, L, LEAF>;
    case PARAM: return accumulate<OP, L, PARAM>;
    case NESTED: return accumulate<OP, L, NESTED>;
    default: return accumulate<OP, L, ANY>;
    }
}

template <int OP>
Proc accumulateleft(Operand l, Operand r) {
    switch (l) {
    case LEAF: return accumulateright<OP, LEAF>(r);
    case PARAM: return accumulateright<OP, PARAM>(r);
    case NESTED: return accumulateright<OP, NESTED>(r);
    default: return accumulateright<OP, ANY>(r);
    }
}

// The route of ADDEQ node u when it is v += l op r (op one of ADD ... MOD, POWER), else null.
Proc accumulateroute(const Node *u) {
    const Node *e = u->args[1];
    if (!isvalue(u->args[0]) || !notstrglobal(leafcell(u->args[0])) || e->kind != NODE_EXPR ||
        !isarithop(e->op) || e->op == UMINUS)
        return nullptr;
    Operand l = operandkind(e->args[0]), r = operandkind(e->args[1]);
    switch (e->op) {
    case ADD: return accumulateleft<ADD>(l, r);
    case MINUS: return accumulateleft<MINUS>(l, r);
    case MULT: return accumulateleft<MULT>(l, r);
    case DIVIDE: return accumulateleft<DIVIDE>(l, r);
    case MOD: return accumulateleft<MOD>(l, r);
    default: return accumulateleft<POWER>(l, r);
    }
}

// x op= e for any other target and e: both sides' cells, the right side first, then their
// numbers, the target's first. A target that holds only its number is changed in place.
template <int OP, bool LEAF>
Cell *opassigncells(Node **a, int op) {
    Cell *y = operandcell<LEAF>(a[1]);
    Cell *x = execute(a[0]);
    if (plainonly(x)) {
        double yf = getfval(y);
        switch (OP) {
        case ADDEQ: x->fval = addnum(x->fval, yf); tempfree(y); return x;
        case SUBEQ: x->fval -= yf; tempfree(y); return x;
        case MULTEQ: x->fval = mulnum(x->fval, yf); tempfree(y); return x;
        default:
            opassign(x, x->fval, yf, op);
            tempfree(y);
            return x;
        }
    }
    return opassigncell(x, y, op);
}

template <bool LEAF>
Proc opassignroute(int op) {
    switch (op) {
    case ADDEQ: return opassignnum<ADDEQ, LEAF>;
    case SUBEQ: return opassignnum<SUBEQ, LEAF>;
    case MULTEQ: return opassignnum<MULTEQ, LEAF>;
    case DIVEQ: return opassignnum<DIVEQ, LEAF>;
    default: return opassignnum<0, LEAF>;
    }
}

// Appending to a variable: x = x e1 e2 ... en for a plain variable x that owns its string
// appends each operand's string in x's own buffer, grown by half again when it is full (so a
// string built up a piece at a time costs time in proportion to its length), instead of
// building each joined string in a new buffer and copying it again. The length x's string had
// after the last append is remembered (knownslots), so x is not measured again each time.
//
// The order of evaluation and the result are those of the general path, where x's string is
// read after e1 runs and before e2 does: e1 may be any expression, and e2 ... en must be
// operands whose evaluation cannot change x (constants, other variables, fields by constant
// or variable number).

constexpr int MAXAPPEND = 8;    // operands one append takes at most

bool plainoperand(const Node *e, const Cell *x) {
    if (isvalue(e))
        return leafcell(e) != x;
    return isop(e, INDIRECT) && isvalue(e->args[0]) && leafcell(e->args[0]) != x;
}

// Where the appends of --utf8 keep what is known of the ASCII bytes of an element's string,
// which has no entry: nowhere anything reads.
size_t elementascii;

// The length of x's string, which x owns; remembered only for a variable.
// cap receives the usable size of its buffer when that is remembered too, else 0. With U8
// (under --utf8) known receives the count of ASCII bytes beside x's entry (asciiknown, cell.h):
// for a variable that had none, the one in the slot its entry is about to take, made 0 (for an
// element, elementascii).
template <bool U8 = false>
[[gnu::always_inline]] inline size_t ownlength(const Cell *x, bool element, size_t &cap,
                                               size_t **known = nullptr) {
    if (const KnownLength *k = element ? nullptr : knownentry(x, x->sval)) {
        cap = k->cap;
        if constexpr (U8)
            *known = &asciiknown(*k);
        return k->len;
    }
    cap = 0;
    if constexpr (U8) {
        size_t &a = element ? elementascii : asciiknown(knownslot(x));
        a = 0;
        *known = &a;
    }
    return measurelength(x, x->sval, !element);
}

// Appends t (n2 bytes) to x's own string of n1 bytes; t does not lie in x's buffer. The new
// length is remembered for a variable, not for an element, whose cell and buffer the table
// may recycle for another element without a store through setsval.
// cap is the usable size of x's buffer when known (as ownlength gives it), else 0.
// With U8 (under --utf8) the count of ASCII bytes beside x's entry (known, as ownlength gives
// it) stays as it is, unless x's string was all ASCII and t is not, which leaves n1 of them;
// tascii says t is known to be ASCII.
template <bool U8 = false>
[[gnu::always_inline]] inline void appendtext(Cell *x, size_t n1, size_t cap, const char *t,
                                              size_t n2, bool remember, size_t *known = nullptr,
                                              bool tascii = false) {
    if constexpr (U8) {
        if (*known >= n1 && !(tascii || u8ascii(t, n2)))
            *known = n1;
    }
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
bool within(const char *t, const char *s, size_t n) {
    uintptr_t ss = reinterpret_cast<uintptr_t>(s), ts = reinterpret_cast<uintptr_t>(t);
    return ts >= ss && ts <= ss + n;
}

// Whether u is an element of a global array by one subscript that is a variable, a constant or
// a field by constant or variable number: a[k], a[$1].
bool plainelement(const Node *u) {
    if (!isop(u, ARRAY) || !isvalue(u->args[0]) || u->args[1] == nullptr ||
        u->args[1]->next != nullptr)
        return false;
    const Node *k = u->args[1];
    return isvalue(k) || (isop(k, INDIRECT) && isvalue(k->args[0]));
}

// Whether plain elements u and v name the same element: same array, same subscript.
bool sameelement(const Node *u, const Node *v) {
    if (leafcell(u->args[0]) != leafcell(v->args[0]))
        return false;
    const Node *k = u->args[1], *l = v->args[1];
    if (isvalue(k) || isvalue(l))
        return isvalue(k) && isvalue(l) && leafcell(k) == leafcell(l);
    return leafcell(k->args[0]) == leafcell(l->args[0]);
}

// The slice substr node e gives, its position and length read as soon as they are evaluated
// when they are fixed numbers.
// With U8 (under --utf8) in characters, ascii set as substrslice sets it.
template <bool U8>
Slice sliceof(Node *e, bool *ascii = nullptr) {
    Node **a = e->args;
    bool fm = isfixednum(a[1]), fn = a[2] != nullptr && isfixednum(a[2]);
    if (fm)
        return fn ? substrslice<true, true, U8>(a, ascii) : substrslice<true, false, U8>(a, ascii);
    return fn ? substrslice<false, true, U8>(a, ascii) : substrslice<false, false, U8>(a, ascii);
}

// The first part of an append to x, whose string x owns: the operand e of concatenation c,
// appended in place (or, should e have changed x, as the general path would join them).
// Null, having done nothing observable, when x does not own a string that is not a number.
// SLICE: e is a substr, whose part is taken straight from its subject (with U8, under
// --utf8, a substr by characters).
template <bool SLICE, bool U8 = false>
[[gnu::always_inline]] inline Cell *appendfirst(Cell *x, Node *c, Node *e, bool element) {
    if ((x->flags & (FLDVAL | RECVAL)) || !freeable(x) || isnum(x))
        return nullptr;
    curnode = c;
    Cell *y;
    if constexpr (SLICE) {
        // x = x substr(...): the part is appended straight from the subject when it can be
        curnode = e;
        stackguard_check();
        bool ascii = false;
        Slice sl = sliceof<U8>(e, U8 ? &ascii : nullptr);
        if (sl.x != x && freeable(x) && !isnum(x)) {
            size_t cap;
            size_t *known;
            size_t n1 = ownlength<U8>(x, element, cap, &known);
            if (!within(sl.s, x->sval, n1)) {
                appendtext<U8>(x, n1, cap, sl.s, sl.n, !element, known, ascii);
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
    size_t *known = nullptr;
    if (inplace) {
        t = getsval(y);
        n1 = ownlength<U8>(x, element, cap, &known);
        inplace = !within(t, x->sval, n1);      // t must not lie in the buffer that moves
    }
    if (inplace) {
        appendtext<U8>(x, n1, cap, t, std::strlen(t), !element, known);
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
        if (!element) {
            KnownLength &k = knownslot(x);
            k = {x, buf, n1 + n2, n1 + n2 + 1};
            if constexpr (U8)
                asciiknown(k) = 0;
        }
    }
    tempfree(y);
    return x;
}

// The rest of an append, once x owns its string: the operands ops[n - 2] ... ops[0], which
// cannot change it.
template <bool U8 = false>
Cell *appendrest(Cell *x, Node **ops, int n, bool element) {
    for (int i = n - 2; i >= 0; i--) {
        Cell *y = execute(ops[i]);
        const char *t = getsval(y);
        size_t cap;
        size_t *known;
        size_t n1 = ownlength<U8>(x, element, cap, &known);
        size_t n2 = std::strlen(t);
        if (within(t, x->sval, n1)) {   // not expected of these operands; copy it first
            char *copy = tostring(t);
            appendtext<U8>(x, n1, cap, copy, n2, !element, known);
            std::free(copy);
        } else {
            appendtext<U8>(x, n1, cap, t, n2, !element, known);
        }
        tempfree(y);
    }
    return x;
}

// The operands of the concatenation chain c, last first, into ops (MAXAPPEND at most); its
// head, the leftmost operand, into head. 0 when the chain is longer.
// x e1 e2 ... en parses as CAT(...CAT(CAT(x, e1), e2)..., en): ops[0] is en, ops[n-1] e1.
int chainof(Node *c, Node **ops, Node *&head) {
    int n = 0;
    for (head = c; isop(head, CAT); head = head->args[0]) {
        if (n == MAXAPPEND)
            return 0;
        ops[n++] = head->args[1];
    }
    return n;
}

// Whether ASSIGN node u is an append: x = x e1 ... en for a variable x, or a[k] = a[k] e1 ...
// en for a plain element, with e2 ... en (for an element, every operand) plain operands.
bool isappend(Node *u) {
    Node *target = u->args[0], *c = u->args[1];
    if (!isop(c, CAT))
        return false;
    Node *ops[MAXAPPEND], *head;
    int n = chainof(c, ops, head);
    if (n == 0)
        return false;
    const Cell *x = nullptr;
    if (isvalue(target)) {
        x = leafcell(target);
        if (!isvalue(head) || leafcell(head) != x)
            return false;
    } else {
        if (!plainelement(target) || !plainelement(head) || !sameelement(head, target))
            return false;
        if (!plainoperand(ops[n - 1], nullptr))
            return false;
    }
    for (int i = 0; i < n - 1; i++)
        if (!plainoperand(ops[i], x))
            return false;
    return true;
}

// x = x e: an append of one operand to a variable. Otherwise as assigntake.
template <bool SLICE, bool U8 = false>
Cell *appendvar(Node **a, int op) {
    Node *c = a[1];
    if (Cell *x = appendfirst<SLICE, U8>(leafcell(a[0]), c, c->args[1], false)) {
        curnode = a[0];
        return x;
    }
    return assigntake(a, op);
}

// Any other append (isappend). The element of a[k] = a[k] e ... is found once.
template <bool SLICE, bool U8 = false>
Cell *appendchain(Node **a, int op) {
    Node *ops[MAXAPPEND], *head;
    int n = chainof(a[1], ops, head);
    bool element = !isvalue(a[0]);
    // an element: a second look-up by the general path finds the same element
    Cell *x = element ? execute(head) : leafcell(a[0]);
    if (appendfirst<SLICE, U8>(x, a[1], ops[n - 1], element) == nullptr)
        return assigntake(a, op);
    if (n > 1)
        appendrest<U8>(x, ops, n, element);
    curnode = a[0];
    return x;
}

// notstrglobal out of line, for shrinkassign<true>: one more inline use of it in this file
// would change how the compiler inlines it into the routes without --utf8.
[[gnu::noinline]] bool notstrglobalcall(const Cell *x) {
    return notstrglobal(x);
}

// Entry k's string cut down in place to its n bytes from byte from (counting from 0), under
// --utf8: its length follows, and what was known of those bytes holds where they are now.
[[gnu::noinline]] void movedpart(KnownLength &k, size_t from, size_t n) {
    size_t head = asciihead(k);
    k.len = n;
    knowascii(k, head >= from + n ? n : head > from ? head - from : 0);
}

// x = substr(x, m[, n]) for a variable x: when x still holds a string of its own, and only
// that, once the arguments have run, the part is moved to the front of x's buffer, which x
// keeps, and the length remembered for x follows. Otherwise the assignment is finished as the
// general path would finish it. With U8 (under --utf8) the substr counts characters.
template <bool U8>
Cell *shrinkassign(Node **a, int) {
    Cell *x = leafcell(a[0]);
    Node *r = a[1];
    curnode = r;
    stackguard_check();
    bool ascii;
    Slice sl = sliceof<U8>(r, U8 ? &ascii : nullptr);
    if (sl.x == x && (x->flags & (NUM | STR | NOFREE | FLDVAL | RECVAL)) == STR &&
        (U8 ? notstrglobalcall(x) : builtininline(x) != STRBUILTIN)) {
        char *buf = x->sval;    // sl.s lies in it: substr read x's string after its arguments ran
        KnownLength &k = knownslot(x);
        bool known = k.cell == x && k.buf == buf;
        std::memmove(buf, sl.s, sl.n);
        buf[sl.n] = '\0';
        if (U8 && known)
            movedpart(k, static_cast<size_t>(sl.s - buf), sl.n);
        else if (known)
            k.len = sl.n;
        curnode = a[0];
        return x;
    }
    Cell *y = slicetemp(sl);
    x = execute(a[0]);
    takevalue(x, y);
    tempfree(y);
    return x;
}

// ---------------------------------------------------------------------------------------------
// Statements.

// x++ and x-- as a statement, x not a variable: its value is only tested for a jump and
// released, so it runs as ++x and --x, the same change without a copy of the old value.
Cell *incrstatement(Node **a, int op) {
    return incrdecr(a, op == POSTINCR ? PREINCR : PREDECR);
}

// Whether FOR node u counts: for (init; v op w; v++) with v a variable (not one whose string
// others read) and w a leaf or NF, the step ++ or -- on v alone.
bool iscounting(const Node *u) {
    const Node *c = u->args[1], *step = u->args[2];
    if (c == nullptr || c->kind != NODE_EXPR || c->op < EQ || c->op > NE || !isvalue(c->args[0]))
        return false;
    if (!isvalue(c->args[1]) && !isop(c->args[1], VARNF))
        return false;
    if (!isone(step) || step->op < POSTINCR || step->op > PREDECR || !isvalue(step->args[0]))
        return false;
    return notstrglobal(leafcell(step->args[0]));
}

// A counting loop (iscounting): the condition is tested, and the counter stepped, straight
// from the cells while they hold only their numbers (and the record is split, for NF), as
// holds and the step's route would test and step them. NF: the right side is NF.
template <int OP, Body ONE, bool NF>
Cell *countroute(Node **a, int) {
    tempfree(execute(a[0]));
    Node *c = a[1], *step = a[2], *b = a[3];
    Node *bound = c->args[1], *countnode = step->args[0];
    const Cell *l = leafcell(c->args[0]);
    const Cell *r = NF ? nfloc : leafcell(bound);
    Cell *counter = leafcell(countnode);
    double by = step->op == POSTINCR || step->op == PREINCR ? 1 : -1;
    for (;;) {
        if (plain(l) && plain(r) && (!NF || donefld)) {
            curnode = bound;
            if (!numcompare(l->fval, r->fval, OP))
                return False;
        } else if (!holds(c)) {
            return False;
        }
        if (b != nullptr) {
            Cell *x = body<ONE>(b);
            switch (bodyresult(x)) {
            case LOOP_BREAK: return True;
            case LOOP_PASS: return x;
            case LOOP_ON: break;
            }
        }
        if ((counter->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM) {
            curnode = countnode;
            counter->fval = addnum(counter->fval, by);
        } else {
            tempfree(execute(step));
        }
    }
}

template <int OP>
Proc countroutefor(Body k, bool nf) {
    switch (k) {
    case ONE: return nf ? countroute<OP, ONE, true> : countroute<OP, ONE, false>;
    case LIST: return nf ? countroute<OP, LIST, true> : countroute<OP, LIST, false>;
    default: return nf ? countroute<OP, ANYBODY, true> : countroute<OP, ANYBODY, false>;
    }
}

// The one of a route's three forms (for a body of one statement, a list, any other) that a
// body of kind k takes.
Proc bybody(Body k, Proc one, Proc list, Proc any) {
    return k == ONE ? one : k == LIST ? list : any;
}

// return e: the value stored in the frame's result as jump stores it. A number held in no
// cell (RNUMBER) is stored without a temporary, a parameter (RPARAM) without a look at
// anything else when it holds only its number; RANY is any other expression.
enum Returned { RANY, RNUMBER, RPARAM };

Returned returned(const Node *e) {
    return isnumeric(e) ? RNUMBER : isop(e, ARG) ? RPARAM : RANY;
}

template <Returned K>
[[gnu::always_inline]] inline void storeresult(Node *e) {
    if constexpr (K == RNUMBER) {
        setresultnum(numof(e));
        return;
    } else if constexpr (K == RPARAM) {
        curnode = e;
        Cell *y = paramcell(e->args);
        if ((y->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM) {   // only a number: nothing to copy
            setresultnum(y->fval);
            return;
        }
    }
    Cell *y = execute(e);
    setresult(y);
    tempfree(y);
}

template <Returned K>
Cell *returnroute(Node **a, int) {
    storeresult<K>(a[0]);
    return jret;
}

// return c ? x : y: the branch's value stored as above.
template <Returned K1, Returned K2>
Cell *returncond(Node **a, int) {
    Node *e = a[0];
    curnode = e;
    stackguard_check();
    if (holds(e->args[0]))
        storeresult<K1>(e->args[1]);
    else
        storeresult<K2>(e->args[2]);
    return jret;
}

template <Returned K1>
Proc returncondright(Returned k2) {
    switch (k2) {
    case RNUMBER: return returncond<K1, RNUMBER>;
    case RPARAM: return returncond<K1, RPARAM>;
    default: return returncond<K1, RANY>;
    }
}

Proc returnroutefor(const Node *u) {
    Node *e = u->args[0];
    if (e == nullptr)
        return genericproc(RETURN);
    if (isop(e, CONDEXPR)) {
        Returned k1 = returned(e->args[1]), k2 = returned(e->args[2]);
        switch (k1) {
        case RNUMBER: return returncondright<RNUMBER>(k2);
        case RPARAM: return returncondright<RPARAM>(k2);
        default: return returncondright<RANY>(k2);
        }
    }
    switch (returned(e)) {
    case RNUMBER: return returnroute<RNUMBER>;
    case RPARAM: return returnroute<RPARAM>;
    default: return returnroute<RANY>;
    }
}

// ---------------------------------------------------------------------------------------------
// The choice.

// Routes for increments and decrements: as a statement (value unused) or in an expression.
Proc incrroute(const Node *u, bool statement) {
    bool leaf = isvalue(u->args[0]);
    bool up = u->op == PREINCR || u->op == POSTINCR;
    bool post = u->op == POSTINCR || u->op == POSTDECR;
    if (post && !statement) {
        if (!leaf)
            return genericproc(u->op);
        return up ? postincrement<1> : postincrement<-1>;
    }
    if (leaf)
        return up ? increment<true, 1> : increment<true, -1>;
    if (isop(u->args[0], ARRAY)) {
        const Node *arr = u->args[0]->args[0];
        if (isvalue(arr) && leafcell(arr) != symtabloc)
            return up ? increment<false, 1, true> : increment<false, -1, true>;
        return up ? increment<false, 1> : increment<false, -1>;
    }
    return post ? incrstatement : genericproc(u->op);
}

Proc assignroute(Node *u) {
    Node *target = u->args[0], *r = u->args[1];
    if (u->op != ASSIGN) {
        // e's number is read before the target is found only when reading it can do nothing
        // the target's evaluation could see or follow: a constant, or a number held in no cell
        if (u->op == ADDEQ)
            if (Proc p = accumulateroute(u))
                return p;
        if (isfixednum(r)) {
            bool leaf = isvalue(target) && notstrglobal(leafcell(target));
            return leaf ? opassignroute<true>(u->op) : opassignroute<false>(u->op);
        }
        bool leaf = isvalue(r);
        switch (u->op) {
        case ADDEQ: return leaf ? opassigncells<ADDEQ, true> : opassigncells<ADDEQ, false>;
        case SUBEQ: return leaf ? opassigncells<SUBEQ, true> : opassigncells<SUBEQ, false>;
        case MULTEQ: return leaf ? opassigncells<MULTEQ, true> : opassigncells<MULTEQ, false>;
        default: return genericproc(u->op);
        }
    }
    if (isappend(u)) {
        // the first operand appended: a substr whose part is taken straight from its subject
        Node *ops[MAXAPPEND], *head;
        bool slice = isop(ops[chainof(r, ops, head) - 1], SUBSTR);
        if (utf8mode) {     // every append keeps what is known of the ASCII bytes
            if (isvalue(target) && isvalue(r->args[0]))
                return slice ? appendvar<true, true> : appendvar<false, true>;
            return slice ? appendchain<true, true> : appendchain<false, true>;
        }
        if (isvalue(target) && isvalue(r->args[0]))
            return slice ? appendvar<true> : appendvar<false>;
        return slice ? appendchain<true> : appendchain<false>;
    }
    if (isop(r, SUBSTR) && isvalue(target) && isvalue(r->args[0]) &&
        leafcell(r->args[0]) == leafcell(target))
        return utf8mode ? shrinkassign<true> : shrinkassign<false>;
    if (isnumeric(r))
        return assignnum;
    if (isop(r, CAT) && isvalue(target)) {
        bool l = isvalue(r->args[0]), rr = isvalue(r->args[1]);
        const Node *y = r->args[1];
        if (rr && (leafcell(y)->flags & CONSTVAL) && isstr(leafcell(y)) && leafcell(y)->sval[0] == '\0')
            return l ? assigncat<true, true, true> : assigncat<false, true, true>;
        return l ? (rr ? assigncat<true, true> : assigncat<true, false>)
                 : (rr ? assigncat<false, true> : assigncat<false, false>);
    }
    if (!isvalue(r))
        return assigntake;
    return genericproc(u->op);
}

void chooseexpr(Node *u) {
    switch (u->op) {
    case ADD: case MINUS: case MULT: case DIVIDE: case MOD: case POWER: case UMINUS:
        u->num = arithroute(u);
        u->run = numtemp;
        break;
    case EQ: case NE: case LT: case LE: case GT: case GE:
        u->test = compareroute(u);
        u->run = testcell;
        break;
    case AND:
        u->test = andtest;
        u->run = testcell;
        break;
    case BOR:
        u->test = ortest;
        u->run = testcell;
        break;
    case NOT:
        u->test = nottest;
        u->run = testcell;
        break;
    case ARG:
        u->run = paramroute;
        u->num = paramnum;
        break;
    case VARNF:
        u->num = nfnum;
        break;
    case BLTIN:
        if (islengthcall(u)) {
            Node *e = u->args[1];
            if (utf8mode)
                u->num = isdollar0(e) ? lengthrecord<true> : isvalue(e) ? lengthleaf<true> : lengthany<true>;
            else
                u->num = isdollar0(e) ? lengthrecord<false> : isvalue(e) ? lengthleaf<false> : lengthany<false>;
            u->run = numtemp;
        }
        break;
    case CONDEXPR:
        u->num = condnum;
        break;
    case MATCH: case NOTMATCH:
        if (isdollar0(u->args[1])) {
            u->run = matchrecord;
            if (u->args[0] == nullptr)  // a literal pattern
                u->test = recordmatches;
        }
        break;
    case MATCHFCN:
        if (isdollar0(u->args[1]))
            u->run = utf8mode ? matchrecord8 : matchrecord;     // (--utf8 counts characters)
        break;
    case CAT: {
        bool l = isvalue(u->args[0]), r = isvalue(u->args[1]);
        u->run = l ? (r ? catroute<true, true> : catroute<true, false>)
                   : (r ? catroute<false, true> : catroute<false, false>);
        break;
    }
    case CALL: {
        bool numbers = true;
        for (const Node *x = u->args[1]; x != nullptr; x = x->next)
            numbers = numbers && isnumeric(x);
        if (Proc p = callroutefor(u, numbers)) {
            u->run = p;
            u->num = callnumfor(u, numbers);
        }
        break;
    }
    case ARRAY: {
        Node *k = u->args[1];
        if (k == nullptr || k->next != nullptr)
            break;
        if (isop(k, INDIRECT) && isvalue(k->args[0]))
            u->run = isvalue(u->args[0]) ? elementbyfield<true> : elementbyfield<false>;
        else if (isnumeric(k))
            u->run = isvalue(u->args[0]) ? elementbynumber<true> : elementbynumber<false>;
        else if (isvalue(k))
            u->run = isvalue(u->args[0]) ? elementbyleaf<true> : elementbyleaf<false>;
        break;
    }
    case POSTINCR: case PREINCR: case POSTDECR: case PREDECR:
        u->run = incrroute(u, u->kind == NODE_STAT);
        break;
    case ASSIGN: case ADDEQ: case SUBEQ: case MULTEQ: case DIVEQ: case MODEQ: case POWEQ:
        u->run = assignroute(u);
        break;
    default:
        break;
    }
}

void choosestat(Node *u) {
    switch (u->op) {
    case WHILE:
        u->run = bybody(bodykind(u->args[1]), whileloop<ONE>, whileloop<LIST>, whileloop<ANYBODY>);
        break;
    case DO:
        u->run = bybody(bodykind(u->args[0]), doloop<ONE>, doloop<LIST>, doloop<ANYBODY>);
        break;
    case FOR:
        if (iscounting(u)) {
            bool nf = isop(u->args[1]->args[1], VARNF);
            Body one = bodykind(u->args[3]);
            switch (u->args[1]->op) {
            case EQ: u->run = countroutefor<EQ>(one, nf); break;
            case NE: u->run = countroutefor<NE>(one, nf); break;
            case LT: u->run = countroutefor<LT>(one, nf); break;
            case LE: u->run = countroutefor<LE>(one, nf); break;
            case GT: u->run = countroutefor<GT>(one, nf); break;
            default: u->run = countroutefor<GE>(one, nf); break;
            }
        } else {
            u->run = bybody(bodykind(u->args[3]), forloop<ONE>, forloop<LIST>, forloop<ANYBODY>);
        }
        break;
    case IF: {
        // both branches one statement, or lists of statements (or no else)
        Body k = bodykind(u->args[1]), e = u->args[2] == nullptr ? k : bodykind(u->args[2]);
        if (k == e)
            u->run = bybody(k, ifbranch<ONE>, ifbranch<LIST>, ifbranch<ANYBODY>);
        else if (k != ANYBODY && e != ANYBODY)
            u->run = ifbranch<LIST>;    // a list's form runs one statement too
        break;
    }
    case PASTAT:
        u->run = bybody(bodykind(u->args[1]), rule<ONE>, rule<LIST>, rule<ANYBODY>);
        break;
    case RETURN:
        u->run = returnroutefor(u);
        break;
    case PRINT:
        u->run = printroute;
        break;
    default:
        chooseexpr(u);  // an expression used as a statement
        break;
    }
}

// split's refill in place (splitroute) rewrites the cells of the table the last split left,
// where the generic split buries them (they outlive the statement) and makes new ones. An
// element that the expression around the call fetched before the call ran would then show
// the new text, where an operand already evaluated must keep its value (A[1] split(s, A)).
// So the refill is chosen only for a split in a place where no such cell can be held: a
// statement of its own, the right side of an assignment to a variable, a condition, the left
// side of a comparison or its right side after a leaf (which is never an element of the
// table), an operand of !, && or ||, and these within each other. In a function body that
// is not enough, since a caller may be in the middle of an expression holding an element
// (A[1] f()): there the function's every call must be in such a place too, in the main
// program or in a function whose calls all are, and so on.
struct RefillPlaces {
    std::vector<Node *> splits;             // the splits in such places
    std::unordered_set<const Node *> calls; // the calls in such places
};
RefillPlaces *places;   // while prepare looks for them

void refillat(Node *e) {
    if (e == nullptr || isvalue(e))
        return;
    switch (e->op) {
    case SPLIT:
        places->splits.push_back(e);
        break;
    case CALL:
        places->calls.insert(e);
        break;
    case ASSIGN: case ADDEQ: case SUBEQ: case MULTEQ: case DIVEQ: case MODEQ: case POWEQ:
        if (isvalue(e->args[0]))
            refillat(e->args[1]);
        break;
    case EQ: case NE: case LT: case LE: case GT: case GE:
        refillat(e->args[0]);
        if (isvalue(e->args[0]))
            refillat(e->args[1]);
        break;
    case AND: case BOR:     // the left side is only a truth by the time the right runs
        refillat(e->args[0]);
        refillat(e->args[1]);
        break;
    case NOT:
        refillat(e->args[0]);
        break;
    default:
        break;
    }
}

// The places refillat starts from: each statement, and the conditions of rules and loops.
void refillplaces(Node *u) {
    if (u->kind != NODE_STAT)
        return;
    switch (u->op) {
    case IF: case WHILE: case PASTAT:
        refillat(u->args[0]);
        break;
    case DO: case FOR:
        refillat(u->args[1]);
        break;
    default:
        refillat(u);    // an expression used as a statement
        break;
    }
}

// The names of the functions some call of which may be made while an element is held.
std::unordered_set<const char *> *heldcallers;

void heldcalls(Node *u) {
    if (u->kind == NODE_VALUE || u->op != CALL)
        return;
    const char *f = leafcell(u->args[0])->name;
    if (heldcallers->count(f) == 0 &&
        (places->calls.count(u) == 0 || (u->funcname != nullptr && heldcallers->count(u->funcname) != 0)))
        heldcallers->insert(f);
}

// Gives the refill route to the splits where nothing can hold an element of their table.
void chooserefills() {
    RefillPlaces p;
    std::unordered_set<const char *> held;
    places = &p;
    heldcallers = &held;
    eachnode(refillplaces);
    for (size_t n = SIZE_MAX; n != held.size();) {  // until no function is added
        n = held.size();
        eachnode(heldcalls);
    }
    for (Node *s : p.splits)
        if (s->funcname == nullptr || held.count(s->funcname) == 0)
            s->run = splitroute();
    places = nullptr;
    heldcallers = nullptr;
}

void choose(Node *u) {
    switch (u->kind) {
    case NODE_VALUE:
        u->num = leafnum;
        break;
    case NODE_EXPR:
        chooseexpr(u);
        break;
    case NODE_STAT:
        choosestat(u);
        break;
    default:
        break;
    }
}

// Whether the environment asks for the generic routes only: AWK_NOROUTES set to anything but
// "" or "0".
bool routesoff() {
    const char *e = std::getenv("AWK_NOROUTES");
    return e != nullptr && e[0] != '\0' && std::strcmp(e, "0") != 0;
}

// The routes every node has when it is made.
void generic(Node *u) {
    u->run = genericproc(u->op);
    u->num = numcell;
    u->test = truthcell;
}

// Under --utf8 the interpreter functions that count characters are the generic routes of
// their nodes, under -d and without special routes as well.
void utf8generic(Node *u) {
    if (isvalue(u))
        return;
    switch (u->op) {
    case BLTIN: u->run = bltin8; break;
    case SUBSTR: u->run = substr8; break;
    case INDEX: u->run = sindex8; break;
    case MATCHFCN: u->run = matchop8; break;
    case GSUB: u->run = gsub8; break;
    case SPLIT: u->run = split8; break;
    default: break;
    }
}

} // namespace

void prepare() {
    eachnode(generic);
    if (utf8mode)
        eachnode(utf8generic);
    specialroutes = AWK_ROUTES && dbg == 0 && !routesoff();
    if (specialroutes) {
        eachnode(choose);
        chooserefills();
    }
}
