// symtab.h: string-keyed hash tables of cells, and the built-in variables.
#pragma once
#include "awk.h"

#include <cstddef>
#include <cstdint>

Array *makesymtab(int n);
// The cell named n: the existing one unchanged, or a new one from s, f and flags.
Cell *setsymtab(const char *n, const char *s, double f, int flags, Array *tp);
// The element key (not null) of array table tp: the existing cell, or a new one holding "" and
// 0 as a numeric string; the same as setsymtab(key, "", 0, STR | NUM, tp).
Cell *arrayelem(const char *key, Array *tp);
Cell *arrayelemn(const char *key, size_t len, Array *tp);   // the same, len = strlen(key)
// The element of tp whose key is key, len bytes, the decimal digits of w, as arrayelemn gives
// it; the table's index of whole-number keys learns it (see symtab.cpp).
Cell *arrayelemindex(uint32_t w, const char *key, size_t len, Array *tp);
// The element of tp whose key is the digits of w when the index holds it, else null.
inline Cell *indexed(const Array *tp, uint32_t w) {
    return w < tp->nindex ? tp->index[w] : nullptr;
}
// The same for a name n (not null) known to be absent from tp: no search. nlen and slen are
// the lengths of n and s (not null).
Cell *addsymtab(const char *n, size_t nlen, const char *s, size_t slen, double f, int flags,
                Array *tp);
// split's fill of a table with the keys 1, 2, ... in order (see symtab.cpp). refillable: whether
// tp may be refilled in place. fillelem: element i (i >= 1) gets the slen bytes at s (a NUL
// follows them), flags and f; with reuse, tp is refillable and keeps the cells of the keys it
// shares with this fill, otherwise tp was empty. refilldone: the end of the fill of n elements
// into a table that held oldcount.
bool refillable(const Array *tp);
Cell *fillelem(bool reuse, int i, const char *s, size_t slen, int flags, double f, Array *tp);
void refilldone(Array *tp, int oldcount, int n);
Cell *lookup(const char *s, const Array *tp);   // null when absent
int hash(const char *s, int hsize);
void rehash(Array *tp);
void freesymtab(Cell *ap);              // release an array cell's table and elements
void freeelem(Cell *ap, const char *s); // remove one element if present
// Elements removed by the two above and by split wait, still readable, until the walker
// calls releasedeleted at a statement outside any function call (see symtab.cpp).
extern Cell *gravehead;                 // null when none waits
void releasedeleted();
// Whether c is one of the built-in variables whose string or number other units read through
// pointers, and which kind: STRBUILTIN for FS, RS, OFS, ORS, OFMT, CONVFMT, FILENAME and
// SUBSEP, whose strings are read (and NF under --posix, whose assignment rebuilds $0);
// NUMBUILTIN for NF, NR, FNR, RSTART, RLENGTH, ARGC and SYMTAB.
// These must never become arrays or functions, and a number given to a STRBUILTIN must leave
// it a valid string too. This is the one place that decides it: every such name begins with
// a capital from A to S, which is looked at first; a temporary or a copied argument is never one.
enum BuiltinKind { NOTBUILTIN, STRBUILTIN, NUMBUILTIN };
BuiltinKind builtinkindslow(const Cell *c);
// (builtininline: the same, always in line, for a route that must not pay for a call)
[[gnu::always_inline]] inline BuiltinKind builtininline(const Cell *c) {
    if (c->sub == STEMP || c->sub == SCOPY)
        return NOTBUILTIN;
    const char *n = c->name;
    if (n == nullptr || n[0] < 'A' || n[0] > 'S')
        return NOTBUILTIN;
    return builtinkindslow(c);
}
inline BuiltinKind builtinkind(const Cell *c) { return builtininline(c); }
inline bool isbuiltin(const Cell *c) { return builtinkind(c) != NOTBUILTIN; }
// Whether c is not one of the STRBUILTIN variables: a number may be stored in it alone.
inline bool notstrglobal(const Cell *c) { return builtinkind(c) != STRBUILTIN; }

void syminit();
void arginit(int ac, char **av);
void envinit(char **envp);
