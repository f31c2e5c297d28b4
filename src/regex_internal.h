// regex_internal.h: declarations shared by the regular-expression units (parser, automata, built-ins).
// Nothing outside regex_parse.cpp, regex_utf8.cpp, dfa.cpp and regex_builtins.cpp (and their
// tests) uses these.
#pragma once
#include "awk.h"

// Limits that turn a hostile pattern into a message instead of a crash or an endless build.
constexpr int MAXRENEST = 1000;         // groups nested inside one another
constexpr int MAXRELEAVES = 400000;     // leaves (character positions) of one pattern
constexpr long MAXFOLLOWINTS = 1L << 24;    // total size of all follow sets of one pattern

// One class name of a bracket expression, e.g. [:digit:].
struct CharClass {
    const char *cc_name;    // the name between "[:" and ":]"
    int cc_namelen;         // its length
    const char *cc_expand;  // the class text it stands for, expanded later by cclenter
};
extern const CharClass charclasses[];   // ended by an entry whose name is null

// regex_parse.cpp. The tree is made of nodes with two argument slots allocated by the parser
// itself; release it with freetr. The parser state is module-level: not re-entrant.
Node *reparse(const char *p);           // FATAL on any error; never a partial tree
Node *renode(int op, Node *left, Node *right);  // a regular-expression node
Node *reparseleaf(int op, Node *value);         // a leaf, counted against MAXRELEAVES
int quoted(const char **pp);            // decode the escape after a backslash, advance *pp
int hexstr(const char **pp);            // up to two hex digits at *pp, advance past them
char *cclenter(char *raw);              // takes raw class text, returns its expansion (owned)

// Under --utf8 the scan feeds U8BAD, a byte no valid UTF-8 holds, before each byte that begins
// no valid sequence (regex_utf8.cpp), to the automata whose leaves hold it; such an automaton
// carries SCANUTF8 in its overflowed word, which every scan tests on entry anyway.
constexpr int U8BAD = 0xC0;
constexpr int OVERFLOWED = 1;           // overflowed: the state table was cleared
constexpr int SCANUTF8 = 2;             // overflowed: scanned as UTF-8 characters

// dfa.cpp.
fa *mkdfa(const char *s, int fixedstart);   // always a new automaton, owned by the caller
int makeinit(fa *f, int fixedstart);    // (re)build the start states; returns the state after "^"
void freetr(Node *p);                   // free a tree made by reparse
int member(int c, const char *s);       // 1 when byte c occurs in the class text s
int cgoto(fa *f, int s, int c);         // the transition from state s on byte c, made if needed

// A cached automaton that is pinned is never evicted, so a caller may keep using it while it
// evaluates expressions that compile other patterns. Pins nest; pinning an automaton held
// outside the cache (or null) does nothing.
void pinfa(fa *f);
void unpinfa(fa *f);
int facached(const char *s, int fixedstart);   // 1 when the cache holds s in that mode (tests)

// Scan variants for callers that continue a scan inside a string: with atstart 0 a "^" cannot
// match at p. pmatch and nematch use the automaton's startstate to decide.
int pmatchat(fa *f, const char *p, int atstart);
int nematchat(fa *f, const char *p, int atstart);

// RAII pin for the duration of a scope.
struct FaPin {
    fa *f;
    explicit FaPin(fa *g) : f(g) {
        if (f != nullptr)
            pinfa(f);
    }
    ~FaPin() {
        if (f != nullptr)
            unpinfa(f);
    }
    FaPin(const FaPin &) = delete;
    FaPin &operator=(const FaPin &) = delete;
};
