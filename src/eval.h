// eval.h: the tree walker, program phases, control flow and the temporary pool.
#pragma once
#include "awk.h"

void run(Node *root);
Cell *executenode(Node *u);             // execute for a node that is not a leaf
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

void fldbld();
void recbld();

// Evaluates u (True for null). A leaf's cell is handed out here without a call, after the
// field/record refresh every handed-out field or $0 needs; other nodes go to executenode.
inline Cell *execute(Node *u) {
    if (u != nullptr && isvalue(u)) {
        curnode = u;
        Cell *x = reinterpret_cast<Cell *>(u->args[0]);
        if (isfld(x) && !donefld)
            fldbld();
        else if (isrec(x) && !donerec)
            recbld();
        return x;
    }
    return executenode(u);
}

Cell *newtemps();                       // refills the pool and hands out the first new cell
void tfreeslow(Cell *a);                // tfree for a cell that owns a string or under -d

extern Cell *tmps;                      // head of the pool's free list
extern const Cell tempcell;             // what every fresh temporary holds: "" (borrowed) and 0

// A fresh temporary; release with tempfree.
inline Cell *gettemp() {
    Cell *x = tmps;
    if (x == nullptr)
        return newtemps();
    tmps = x->next;
    *x = tempcell;
    return x;
}

// Returns a temporary to the pool.
inline void tfree(Cell *a) {
    if (freeable(a) || a == tmps || dbg) {
        tfreeslow(a);
        return;
    }
    a->next = tmps;
    tmps = a;
}
inline void tempfree(Cell *x) { if (istemp(x)) tfree(x); }
