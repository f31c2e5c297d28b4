// builtins.h: the string and numeric built-ins.
#pragma once
#include "awk.h"

Cell *bltin(Node **a, int op);
Cell *substr(Node **a, int op);
Cell *sindex(Node **a, int op);
