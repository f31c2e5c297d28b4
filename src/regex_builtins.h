// regex_builtins.h: ~, !~, match, sub, gsub and split.
#pragma once
#include "awk.h"

Cell *matchop(Node **a, int op);
Cell *sub(Node **a, int op);
Cell *gsub(Node **a, int op);
Cell *split(Node **a, int op);
void posixsplit();      // a one-character separator of split divides only at it (--posix)

// The special routes of these (chosen by prepare, routes.cpp): matchrecord and recordmatches
// for ~, !~ and match of a subject written $0, which is scanned without being typed
// (recordmatches, the test of x ~ /re/ and x !~ /re/ on $0); splitroute's, which refills in
// place a table that a split left.
Cell *matchrecord(Node **a, int op);
bool recordmatches(Node *u);
Proc splitroute();
// Under --utf8: match (RSTART, RLENGTH), gsub (the step over an empty match) and split (an
// empty or a multi-byte separator) counting characters.
Cell *matchop8(Node **a, int op);
Cell *matchrecord8(Node **a, int op);   // matchrecord counting characters
Cell *gsub8(Node **a, int op);
Cell *split8(Node **a, int op);
