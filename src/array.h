// array.h: subscripting, delete and the in test.
#pragma once
#include "awk.h"

Cell *array(Node **a, int op);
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
