// expr.cpp: arithmetic, increment and decrement, assignment, concatenation, $expr and NF.
// Every function follows the release rule of eval.cpp; results are temporaries or the target.

#include "expr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
static double historicalpower(double x, double y) {
    double whole;
    if (y >= 0 && y <= INT_MAX && std::modf(y, &whole) == 0)
        return ipow(x, static_cast<int>(y));
    errno = 0;
    return errcheck(std::pow(x, y), "pow");
}

// x ^ y under --posix: the library's pow, and its result.
static double posixpower(double x, double y) {
    return std::pow(x, y);
}

static double (*powerroute)(double x, double y) = historicalpower;

double power(double x, double y) {
    return powerroute(x, y);
}

void posixexpr() {
    powerroute = posixpower;
}

void divisionbyzero(int op) {
    if (op == MOD)
        FATAL("division by zero in mod");
    FATAL("division by zero");
}

double badarith(int op) {
    FATAL("illegal arithmetic operator %d", op);
}

// ADD, MINUS, MULT, DIVIDE, MOD, UMINUS, POWER. Returns a temporary holding only a number.
Cell *arith(Node **a, int op) {
    double i = numof(a[0]);
    double v = op == UMINUS ? -i : arithop(i, numof(a[1]), op);
    Cell *z = gettemp();
    setfval(z, v);
    return z;
}

// PREINCR, PREDECR return the target; POSTINCR, POSTDECR a temporary holding the old number.
Cell *incrdecr(Node **a, int op) {
    int k = (op == PREINCR || op == POSTINCR) ? 1 : -1;
    Cell *x = execute(a[0]);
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

void copyvalue(Cell *x, Cell *y) {
    if (x == y && !(x->flags & (FLDVAL | RECVAL | NFVAL)))
        return;     // x = x; for a field, $0 or NF (--posix) the store still marks the record changed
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

Cell *opassign(Cell *x, double xf, double yf, int op) {
    switch (op) {
    case ADDEQ: xf = addnum(xf, yf); break;
    case SUBEQ: xf -= yf; break;
    case MULTEQ: xf = mulnum(xf, yf); break;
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

Cell *opassigncell(Cell *x, Cell *y, int op) {
    double xf = getfval(x);
    double yf = getfval(y);
    opassign(x, xf, yf, op);
    tempfree(y);
    return x;
}

Cell *assigncells(Node **a, int op) {
    Cell *y = execute(a[1]);
    Cell *x = execute(a[0]);
    if (op == ASSIGN) {
        copyvalue(x, y);
        tempfree(y);
        return x;
    }
    return opassigncell(x, y, op);
}

// ASSIGN and the arithmetic assignments. The right side is evaluated before the target.
// Returns the target.
Cell *assign(Node **a, int op) {
    return assigncells(a, op);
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
    Cell *x = execute(a[0]);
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
