// array.h: subscripting, delete and the in test.
#pragma once
#include "awk.h"

Cell *array(Node **a, int op);
Cell *awkdelete(Node **a, int op);
Cell *intest(Node **a, int op);
