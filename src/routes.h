// routes.h: the special routes, and the choice of every node's routes before the program runs.
// The mechanism is described at the top of eval.cpp.
#pragma once
#include "awk.h"

// Whether prepare chose special routes: not under -d, not with AWK_NOROUTES=1 in the
// environment, and not in a build configured with AWK_ROUTES off.
extern bool specialroutes;

// Chooses the routes of every node made so far, once, before the program runs: the special
// route its shape allows, or the generic one (a mode's own generic routes when the mode is
// on). Each call chooses afresh from the nodes, the modes and the switch. run calls it.
void prepare();
