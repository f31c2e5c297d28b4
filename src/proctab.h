// proctab.h: the operator table and token names.
#pragma once
#include "awk.h"

Cell *nullproc(Node **a, int op);       // for tokens that are not executable
const char *tokname(int t);             // printable token name
