// regex_builtins.h: ~, !~, match, sub, gsub and split.
#pragma once
#include "awk.h"

Cell *matchop(Node **a, int op);
Cell *sub(Node **a, int op);
Cell *gsub(Node **a, int op);
Cell *split(Node **a, int op);
// Under --utf8, for every node before the program runs, under -d too: match, gsub and split
// take the forms that count characters (RSTART and RLENGTH, the step over an empty match,
// empty and multi-byte separators) as their generic routes.
void utf8route(Node *u);
