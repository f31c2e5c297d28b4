// routes.cpp: the special routes, each a small function for one shape of node, and prepare,
// which looks at every node once before the program runs and chooses its routes.
//
// A special route gives exactly what the node's generic interpreter function gives: the same
// result, the same messages (with the same node current, so they name the same source line)
// and the same side effects. It may only skip work nobody can see: a temporary, a string
// made and dropped, a second look at a cell. Under -d, with AWK_NOROUTES=1, or in a build
// configured with AWK_ROUTES off, every node keeps its generic route.
#include "routes.h"

#include <cstdlib>
#include <cstring>

#include "expr.h"
#include "tree.h"

#ifndef AWK_ROUTES
#define AWK_ROUTES 1
#endif

bool specialroutes = false;

namespace {

// ---------------------------------------------------------------------------------------------
// Statements.

// x++ and x-- as a statement: its value is only tested for a jump and released, so it runs as
// ++x and --x, the same change without a copy of the old value.
Cell *incrstatement(Node **a, int op) {
    return incrdecr(a, op == POSTINCR ? PREINCR : PREDECR);
}

// ---------------------------------------------------------------------------------------------
// The choice.

void choose(Node *u) {
    if (u->kind == NODE_STAT && (u->op == POSTINCR || u->op == POSTDECR))
        u->run = incrstatement;
}

// Whether the environment asks for the generic routes only: AWK_NOROUTES set to anything but
// "" or "0".
bool routesoff() {
    const char *e = std::getenv("AWK_NOROUTES");
    return e != nullptr && e[0] != '\0' && std::strcmp(e, "0") != 0;
}

} // namespace

void prepare() {
    specialroutes = AWK_ROUTES && dbg == 0 && !routesoff();
    if (specialroutes)
        eachnode(choose);
}
