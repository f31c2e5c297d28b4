// func.h: user-defined function calls and the jump statements.
#pragma once
#include "awk.h"

Cell *call(Node **a, int op);
Cell *arg(Node **a, int op);
Cell *jump(Node **a, int op);

extern int fpi;                         // the current call's frame index; 0 outside any call
extern Frame *frame;                    // the frame stack, indexed by fpi

// The cell of the parameter whose ARG node has slots a, as arg gives it: read straight from
// the current frame when it is there, else through arg with its checks (the special routes of
// ARG nodes; arg itself also traces).
inline Cell *paramcell(Node **a) {
    int n = ptoi(a[0]);
    if (fpi != 0) {
        const Frame &f = frame[fpi];
        if (n >= 0 && n < f.nargs)
            return f.params[n];
    }
    return arg(a, ARG);
}

// True for the cells of the built-in variables, which other units read through pointers.
bool isbuiltin(const Cell *c);
