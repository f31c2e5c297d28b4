// expr.h: arithmetic, assignment, concatenation, fields by number.
#pragma once
#include "awk.h"
#include "cell.h"
#include "eval.h"
#include "fields.h"

Cell *arith(Node **a, int op);
double ipow(double x, int n);
Cell *incrdecr(Node **a, int op);
Cell *assign(Node **a, int op);
Cell *cat(Node **a, int op);
Cell *indirect(Node **a, int op);
Cell *getnf(Node **a, int op);
Cell *copycell(Cell *x);                // new SCOPY temporary holding a copy of x, its name included

// Plain assignment of the value of y to x, as x = y does it: every form the value has is
// copied, so a numeric-looking string keeps both its string and its number.
void copyvalue(Cell *x, Cell *y);
// An op= assignment (ADDEQ ... POWEQ) of target x, whose number is xf, with the number yf of
// the right side; returns x.
Cell *opassign(Cell *x, double xf, double yf, int op);
// The same with the numbers of the cells x and y, read in that order; releases y.
Cell *opassigncell(Cell *x, Cell *y, int op);
// Any assignment a with operator op, through the cells of both sides: the right side is
// evaluated first, then the target. Returns the target.
Cell *assigncells(Node **a, int op);
void posixexpr();                       // chooses the POSIX rules of ^ and ^= (--posix)

inline bool isarithop(int op) {
    return (op >= ADD && op <= MOD) || op == UMINUS || op == POWER;
}

[[noreturn]] void divisionbyzero(int op);
double power(double x, double y);       // x ^ y (POWER, POWEQ); the library's pow under --posix
[[noreturn]] double badarith(int op);   // "illegal arithmetic operator %d"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// x - y * q, q the quotient x / y truncated toward zero, computed exactly: working it out from
// a rounded quotient goes wrong once x / y passes 2^53 (1e17 % 3 would give 0, not 1).
// y is not 0. For whole operands that fit 64 bits the integer remainder is the same exact
// value; a zero result keeps x's sign, as fmod's does. (A whole y that is not 0 converts to a
// divisor that is not 0; y = -1, whose remainder is always 0, is left to fmod, as the integer
// division of the most negative number by it would overflow.)
inline double modulus(double x, double y) {
#if defined(__x86_64__)
    // The machine's conversion is defined for every double: one out of range, or NaN, gives
    // the most negative integer, which converts back to x only when x is exactly that value.
    int64_t ix = _mm_cvttsd_si64(_mm_set_sd(x)), iy = _mm_cvttsd_si64(_mm_set_sd(y));
    if (static_cast<double>(ix) == x && static_cast<double>(iy) == y && iy != -1) {
        int64_t r = ix % iy;
        return r == 0 ? __builtin_copysign(0.0, x) : static_cast<double>(r);
    }
#else
    if (__builtin_fabs(x) < 9007199254740992.0 && __builtin_fabs(y) < 9007199254740992.0) {
        int64_t ix = static_cast<int64_t>(x), iy = static_cast<int64_t>(y);
        if (static_cast<double>(ix) == x && static_cast<double>(iy) == y && iy != -1) {
            int64_t r = ix % iy;
            return r == 0 ? __builtin_copysign(0.0, x) : static_cast<double>(r);
        }
    }
#endif
    return __builtin_fmod(x, y);
}

// i + j and i * j. When both are NaN the result is i's NaN, its sign included, whichever order
// of the operands the compiler would choose for the instruction: the sign shows in the text of
// the result ("-nan" or "nan"), and every route of + and * (and of += and *=) gives the same.
// (i - j and i / j keep i's NaN by themselves.)
[[gnu::always_inline]] inline double addnum(double i, double j) {
#if defined(__x86_64__)
    asm("addsd %1, %0" : "+x"(i) : "xm"(j));
    return i;
#else
    return i + j;
#endif
}
[[gnu::always_inline]] inline double mulnum(double i, double j) {
#if defined(__x86_64__)
    asm("mulsd %1, %0" : "+x"(i) : "xm"(j));
    return i;
#else
    return i * j;
#endif
}

// op over the numbers i and j, for ADD, MINUS, MULT, DIVIDE, MOD and POWER. The errors and
// the rare operator are calls of their own, so that the usual ones cost their arithmetic.
[[gnu::always_inline]] inline double arithop(double i, double j, int op) {
    switch (op) {
    case ADD: return addnum(i, j);
    case MINUS: return i - j;
    case MULT: return mulnum(i, j);
    case DIVIDE:
        if (j == 0)
            divisionbyzero(op);
        return i / j;
    case MOD:
        if (j == 0)
            divisionbyzero(op);
        return modulus(i, j);
    case POWER: return power(i, j);
    default: return badarith(op);
    }
}

// Whether u is $0 written so, or implied (as by /re/ and by length without an argument).
inline bool isdollar0(const Node *u) {
    if (u->kind != NODE_EXPR || u->op != INDIRECT || !isvalue(u->args[0]))
        return false;
    const Cell *c = leafcell(u->args[0]);
    if (c == literal0)      // the parser's shared constant 0, of /re/ and of a written $0
        return true;
    return (c->flags & (NUM | FLDVAL | RECVAL | CONSTVAL)) == (NUM | CONSTVAL) && c->fval == 0 &&
           c->sval[0] == '0' && c->sval[1] == '\0';
}

