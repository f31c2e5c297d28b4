// array.h: subscripting, delete and the in test.
#pragma once
#include "awk.h"

#include <cstddef>

#include "eval.h"
#include "symtab.h"

Cell *array(Node **a, int op);
// The table of array variable x, which is made an array if it is a scalar; fatal for a function.
Array *arraytable(Cell *x);

// The element key (len bytes) of array variable x (made an array if it is not), created as ""
// and 0 when absent, as array gives it; releases x.
[[gnu::always_inline]] inline Cell *element(Cell *x, const char *key, size_t len) {
    Array *tp = isarr(x) ? reinterpret_cast<Array *>(x->sval) : arraytable(x);
    Cell *z = arrayelemn(key, len, tp);
    z->kind = CELLKIND;
    z->sub = SVAR;
    tempfree(x);
    return z;
}
// The element of array variable x (made an array if it is not) by the one subscript whose
// cell is y, created as "" and 0 when absent, as array gives it; releases x and y.
Cell *subscript1(Cell *x, Cell *y);
Cell *awkdelete(Node **a, int op);
Cell *intest(Node **a, int op);

// Turns a scalar cell into an empty array: an owned string is released, STR, NUM and NOFREE
// are cleared, ARRVAL is set and sval receives a new table. Does nothing to an array.
void makearray(Cell *cp);
// Leaves cp an empty array: an array loses every element (the Array record itself stays at
// the same address, so a loop holding it never sees a released table); a scalar is converted.
void cleararray(Cell *cp);
