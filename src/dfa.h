// dfa.h: regular expressions compiled into lazily built automata, and matching.
#pragma once
#include "awk.h"

// The automaton for s. At run time it comes from the cache of NFA and stays valid until
// NFA other patterns have been compiled; while parsing it is new and owned by the caller.
fa *makedfa(const char *s, int fixedstart);
int match(fa *f, const char *p);        // a match anywhere (search mode)
int pmatch(fa *f, const char *p);       // leftmost-longest, possibly empty; sets patbeg, patlen
int nematch(fa *f, const char *p);      // leftmost-longest non-empty; sets patbeg, patlen
void freefa(fa *f);
[[noreturn]] void overflo(const char *s);
