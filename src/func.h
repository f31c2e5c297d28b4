// func.h: user-defined function calls and the jump statements.
#pragma once
#include "awk.h"

Cell *call(Node **a, int op);
Cell *arg(Node **a, int op);
Cell *jump(Node **a, int op);

extern int fpi;                         // the current call's frame index; 0 outside any call

// True for the cells of the built-in variables, which other units read through pointers.
bool isbuiltin(const Cell *c);
