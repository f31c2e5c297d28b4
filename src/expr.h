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

double arithval(Node **a, int op);      // the number an ADD ... POWER node computes

inline bool isarithop(int op) {
    return (op >= ADD && op <= MOD) || op == UMINUS || op == POWER;
}

double numvalslow(Node *u);             // numval for an operand neither a leaf holding its number nor,
                                        // not under -d, an arithmetic node
double arithnode(Node *u);              // numval for arithmetic node u, not under -d
double numvalcell(Node *u);             // numval through the cell execute gives
// Whether BLTIN node u is a call of length with one argument (or none), and the number the
// call whose arguments are a gives.
inline bool islengthcall(const Node *u) {
    int code = ptoi(u->args[0]);
    return code == B_LENGTHREC || code == B_LENGTHARG || (code == B_LENGTH && u->args[1]->next == nullptr);
}
double lengthval(Node **a);
// length(u) of a variable or constant u that holds its string, as lengthval gives it, in n:
// no refresh, nothing to release. False, with nothing done, for any other argument or under -d.
[[gnu::always_inline]] inline bool plainlength(Node *u, double &n) {
    if (!isvalue(u) || dbg)
        return false;
    const Cell *v = reinterpret_cast<const Cell *>(u->args[0]);
    if ((v->flags & (STR | FLDVAL | RECVAL | ARRVAL | FUNCVAL)) != STR)
        return false;
    curnode = u;
    n = static_cast<double>(stringlength(v, v->sval, true));
    return true;
}

// The number of operand u, as execute, getfval and tempfree would give it, with the same
// nodes made current in the same order. A variable or constant that holds its number is read
// directly, and a nested arithmetic node is worked out without a temporary for its result.
[[gnu::always_inline]] inline double numval(Node *u) {
    if (!dbg) {
        if (isvalue(u)) {
            const Cell *x = reinterpret_cast<Cell *>(u->args[0]);
            if ((x->flags & (NUM | FLDVAL | RECVAL)) == NUM) {
                curnode = u;
                return x->fval;
            }
        } else if (u->kind == NODE_EXPR && isarithop(u->op)) {
            return arithnode(u);
        }
    }
    return numvalslow(u);
}

// Whether operand u computes a fresh number no other code sees, its value only a number: an
// arithmetic node or a length.
inline bool computednum(const Node *u) {
    return !isvalue(u) && u->kind == NODE_EXPR && (isarithop(u->op) || (u->op == BLTIN && islengthcall(u)));
}

// The number of operand u, for which computednum holds, as numval gives it (not under -d).
inline double computedval(Node *u) {
    if (u->op == BLTIN) {
        curnode = u;
        return lengthval(u->args);
    }
    return arithnode(u);
}

// Whether the number of operand u is fixed once u has been evaluated, whatever runs later:
// a constant, or a computed number. Such an operand may be read with numval as soon as it is
// evaluated.
inline bool fixednum(const Node *u) {
    if (isvalue(u))
        return (reinterpret_cast<const Cell *>(u->args[0])->flags & CONSTVAL) != 0;
    return computednum(u);
}

// Whether u is $0 written so, or implied (as by /re/ and by length without an argument).
inline bool isdollar0(const Node *u) {
    if (u->kind != NODE_EXPR || u->op != INDIRECT || !isvalue(u->args[0]))
        return false;
    const Cell *c = reinterpret_cast<const Cell *>(u->args[0]->args[0]);
    if (c == literal0)      // the parser's shared constant 0, of /re/ and of a written $0
        return true;
    return (c->flags & (NUM | FLDVAL | RECVAL | CONSTVAL)) == (NUM | CONSTVAL) && c->fval == 0 &&
           c->sval[0] == '0' && c->sval[1] == '\0';
}

// $i, where i is a variable or constant holding the number of a field of the current split,
// as indirect would give it to a use that reads only its text: the field is not typed. Null
// when u is any other $.
inline Cell *fieldtoread(Node *u) {
    Node *v = u->args[0];
    if (!isvalue(v) || dbg)
        return nullptr;
    const Cell *c = reinterpret_cast<Cell *>(v->args[0]);
    double d = c->fval;
    if ((c->flags & (NUM | FLDVAL | RECVAL)) != NUM || !(d >= 1 && d < 1e9) ||
        static_cast<double>(static_cast<int>(d)) != d)
        return nullptr;
    Cell *f = splitfield(static_cast<int>(d));
    if (f != nullptr) {
        curnode = v;
        f->kind = CELLKIND;
        f->sub = SFIELD;
    }
    return f;
}
