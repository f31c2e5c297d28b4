// regex_builtins.h: ~, !~, match, sub, gsub and split.
#pragma once
#include "awk.h"

Cell *matchop(Node **a, int op);
Cell *sub(Node **a, int op);
Cell *gsub(Node **a, int op);
Cell *split(Node **a, int op);
