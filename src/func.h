// func.h: user-defined function calls and the jump statements.
#pragma once
#include "awk.h"
#include "cell.h"

Cell *call(Node **a, int op);
Cell *arg(Node **a, int op);
Cell *jump(Node **a, int op);
// The special route of CALL node u (see func.cpp), or null when u's calls must take call's
// checks every time; numbers: every argument computes a number held in no cell.
Proc callroutefor(const Node *u, bool numbers);
NumRoute callnumfor(const Node *u, bool numbers);   // the same for the call's number

extern int fpi;                         // the current call's frame index; 0 outside any call
extern Frame *frame;                    // the frame stack, indexed by fpi
extern Cell **curparams;                // frame[fpi].params while a call runs
extern int curnargs;                    // frame[fpi].nargs while a call runs, else 0

// The cell of the parameter whose ARG node has slots a, as arg gives it: read straight from
// the current frame when it is there, else through arg with its checks (the special routes of
// ARG nodes; arg itself also traces).
inline Cell *paramcell(Node **a) {
    int n = ptoi(a[0]);
    if (static_cast<unsigned>(n) < static_cast<unsigned>(curnargs))
        return curparams[n];
    return arg(a, ARG);
}

// Copies the value of y, returned, into the current frame's result, keeping both forms when it
// has both (return e); setresultnum the same for a number held in no cell.
void setresult(Cell *y);
inline void setresultnum(double v) {
    if (fpi != 0)
        setfval(frame[fpi].result, v);
}
