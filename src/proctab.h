// proctab.h: the operator table and token names.
#pragma once
#include "awk.h"

Cell *nullproc(Node **a, int op);       // for tokens that are not executable
// The interpreter function a node whose operator is op runs by default: its proctab entry, or
// one that stops with "illegal statement" for an operator outside PROGRAM .. INDIRECT or one
// whose entry is nullproc.
Proc genericproc(int op);
const char *tokname(int t);             // printable token name
