// expr.h: arithmetic, assignment, concatenation, fields by number.
#pragma once
#include "awk.h"

Cell *arith(Node **a, int op);
double ipow(double x, int n);
Cell *incrdecr(Node **a, int op);
Cell *assign(Node **a, int op);
Cell *cat(Node **a, int op);
Cell *indirect(Node **a, int op);
Cell *getnf(Node **a, int op);
Cell *copycell(Cell *x);                // new SCOPY temporary holding a copy of x, its name included
