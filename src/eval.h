// eval.h: the tree walker, program phases, control flow and the temporary pool.
#pragma once
#include "awk.h"

void run(Node *root);
Cell *execute(Node *u);
Cell *program(Node **a, int op);
Cell *pastat(Node **a, int op);
Cell *dopa2(Node **a, int op);
Cell *condexpr(Node **a, int op);
Cell *ifstat(Node **a, int op);
Cell *whilestat(Node **a, int op);
Cell *dostat(Node **a, int op);
Cell *forstat(Node **a, int op);
Cell *instat(Node **a, int op);
Cell *boolop(Node **a, int op);
Cell *relop(Node **a, int op);

Cell *gettemp();                        // a fresh temporary; release with tempfree
void tfree(Cell *a);                    // return a temporary to the pool
inline void tempfree(Cell *x) { if (istemp(x)) tfree(x); }
