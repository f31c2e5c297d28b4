// awk.h: the records, token numbers and globals shared by every unit.
// Other headers declare only their own file's functions; this one holds what several units read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// AWK_ASAN is defined in address-sanitizer builds. Memory kept for reuse (the caches below
// that recycle cells and buffers) is poisoned by hand while it waits, so that a use of it
// through a stale pointer is caught just as a use of freed memory would be.
#if defined(__SANITIZE_ADDRESS__)
#define AWK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AWK_ASAN 1
#endif
#endif

#ifdef AWK_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Marks the n bytes at p as not to be touched (poison) or usable again (unpoison); nothing
// outside address-sanitizer builds. p is 8-byte aligned.
inline void poison([[maybe_unused]] const volatile void *p, [[maybe_unused]] unsigned long n) {
#ifdef AWK_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
inline void unpoison([[maybe_unused]] const volatile void *p, [[maybe_unused]] unsigned long n) {
#ifdef AWK_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

// ---------------------------------------------------------------------------------------------
// Caches: what the interpreter keeps to save work it could do again, each with its key, the
// unit that owns it (and alone fills it), and the one function that invalidates it. The ones
// that recycle memory poison it while it waits (poison, above), so that sanitizer builds,
// which recycle as the others do, catch a use of it through a stale pointer.
//
//  routes            Node::run, num, test. Key: the node's shape. Owner: routes.cpp (prepare,
//                    once before the program runs); shapes never change, so never invalidated.
//  remembered        knownslots (cell.h). Key: a variable's or constant's cell and the buffer
//   lengths          its string is in. Filled by measurelength and by the append routes; the
//                    entry of a cell is invalidated by forgetlength, which every store into its
//                    string calls (assigned, cell.cpp).
//  ASCII counts      KnownSlot::ascii beside each remembered length (asciiknown, cell.h), read
//                    only under --utf8: how many leading bytes of the string are known to be
//                    ASCII, or ALLASCII for all of them. Made 0 (nothing known) with the entry
//                    by measurelength and every other maker of one, raised when length or
//                    substr looks at the bytes (knowascii), cut back by an append of other text
//                    (routes.cpp); it lives and dies with its entry.
//  the record's      rawlen, textlen and textchars (fields.cpp): the length of $0 as read or
//   length           rebuilt, its strlen, and under --utf8 its characters. Key: the text in
//                    `record` while $0 still borrows it (rawrecordlen checks). noterawrecord
//                    sets rawlen and forgets the others for each record read; recbld sets all
//                    three; recordlength and recordchars fill the rest when asked.
//  field texts       splittexts (fields.cpp): where the last split put each field's text and
//                    its length. Key: the field and the pointer its string borrows (hassplittext
//                    checks both); every split replaces the entries up to its field count.
//  CSV quote         quoteat (input.cpp), under --csv: the offset of the next quote in inbuf
//   position         at or after the point its search began. Filled by csvtakebuffered, which
//                    searches again once the reader has passed it; forgetquote invalidates it
//                    at every refill of inbuf (directfill) and every open (directopen).
//  CONVFMT texts     convtab (cell.cpp), under --posix: the string last made with CONVFMT for a
//                    cell holding a number. Key: the cell, its value bit for bit and CONVFMT's
//                    text (convgen, which changes whenever CONVFMT's text does). An entry is
//                    replaced by convtext when its cell is read with another value or format,
//                    the old text waiting in `retired` (16 deep) before it is freed, so a reader
//                    holding it stays valid across up to 15 more replacements. Entries are
//                    never removed when a cell is freed: a new cell at that address with that
//                    value and format gets the same text, which is the right one.
//  temporaries'      TempBlock::text (eval.h). Key: the temporary. Valid while the temporary is
//   own text         held; tfree ends it (poisoned on the free list).
//  spare buffers     sparebufs (eval.cpp): small buffers of released strings, a temporary's
//                    or a cell's given a number; sparebuffer fills it (through releasestring
//                    for temporaries), tempbuf takes from it (a temporary's string, a number's
//                    text, cell.cpp). A buffer is in it or in use: nothing to invalidate.
//  spare elements    spareblocks (symtab.cpp): freed element blocks with short names, each with
//                    its small string buffer; freecell fills it, insert takes from it.
//  spare tables      sparetables (symtab.cpp): freed empty tables of INIT_BUCKETS buckets;
//                    freesymtab fills it, makesymtab takes from it.
//  split's refill    Array::refill and the cells remembered for it (symtab.cpp). Key: the
//   state            table. Set by refilldone; invalidated by forgetrefill, which every change
//                    to the table's keys and its growth calls.
//  whole-number      Array::index (symtab.cpp): the elements whose keys are the digits of a
//   keys             small whole number. Key: the table and the number. Filled by
//                    arrayelemindex (the subscript routes); an entry is invalidated by
//                    forgetindex when its element leaves the table, the whole index with the
//                    table's contents (freesymtab).
//  deleted elements  the grave (symtab.cpp): cells out of their tables that an expression may
//                    still hold; bury fills it (freeing the oldest past its bound),
//                    releasedeleted empties it at a statement outside any function call.
//  automaton tail    Tail (dfa.cpp): the numbers of the states' position sets, the memo of
//                    transitions between numbered sets (Memo, made at the first overflow) and
//                    the state a search over the literal prefix ends in. Key: the automaton.
//                    The numbers are invalidated by forgetids (storeset for one state), the
//                    prefix's state by an overflow of the state table (Tail::overflows).
//  automata          fatab (dfa.cpp). Key: the pattern's text and mode. Evicted by use count,
//                    and past a budget of 64 MB of automata (cachebytes, CACHEBUDGET) whatever
//                    their number; an entry pinned (FaPin) while it is in use is never evicted.
//  printf plans      plans (printf.cpp). Key: the format's text. Rebuilt in turn when no plan
//                    matches; a plan in use (PlanUse) is not rebuilt.
//  checked CONVFMT   formatnum's last format (cell.cpp). Key: the format's text, compared on
//                    every use.
//  bucket divisors   bucketof's factors (symtab.cpp). Key: the table size, compared on use.
//  split's byte      splitbyte's table of the bytes that end an element (regex_builtins.cpp).
//   separator        Key: the separator byte (endsfor), compared on every call; the table is
//                    redone for another byte.
//  AVX2 support      `wide` (utf8.cpp), for u8count and u8plain: whether the processor has AVX2,
//                    asked once, at start-up.
//  binding stack     the chunks calls bind their arguments in (func.cpp): stacktake hands out a
//                    block, stackrelease gives back everything taken since a mark.
//  per-level buffers the subscript key buffers (array.cpp), the regular-expression built-ins'
//                    scratch buffers (regex_builtins.cpp), for (k in a) snapshots (eval.cpp),
//                    getline's buffer (io.cpp), printf's output, directive and format pools
//                    (printf.cpp; a nested printf takes a buffer of its own), the --csv split's
//                    mask words (csvmasks, fields.cpp): each held for one use at a time and
//                    reused, so never stale.
//  list ends         linkum's table of recently extended lists (tree.cpp), while parsing: a
//                    node near the end of each. Key: the list's head. Lists only grow, so an
//                    entry is never wrong, only short of the end; never invalidated.

// ---------------------------------------------------------------------------------------------
// Cells: every value the interpreter handles.

enum : uint8_t {        // Cell::kind
    CELLKIND = 1,       // an ordinary value
    BOOLKIND = 2,       // True or False
    JUMPKIND = 3,       // a control-flow signal
};

enum : uint8_t {        // Cell::sub, the subtype
    SNONE = 0,          // made by setsymtab
    SFIELD = 1,         // $0 and the fields
    SVAR = 2,           // a variable leaf; an array element as subscripting returns it
    STEMP = 4,          // a temporary from the pool, released after use
    SCONST = 5,         // a constant leaf
    SCOPY = 6,          // a copied argument or an unsupplied parameter
    BTRUE = 11,         // the true cell
    BFALSE = 12,        // the false cell
    JEXIT = 21,         // exit
    JNEXT = 22,         // next
    JBREAK = 23,        // break
    JCONT = 24,         // continue
    JRET = 25,          // return
    JNEXTFILE = 26,     // nextfile
};

enum : int {            // Cell::flags (octal, as the trace lines print them)
    NUM = 01,           // fval is valid
    STR = 02,           // sval is valid
    NOFREE = 04,        // sval is borrowed; this cell never releases it
    CONSTVAL = 010,     // a program constant: reading its number never marks it numeric
    ARRVAL = 020,       // an array: sval holds its Array
    FUNCVAL = 040,      // a user function: sval holds its body, fval its parameter count
    FLDVAL = 0100,      // a field $1, $2, ...
    RECVAL = 0200,      // the record $0
    NFVAL = 0400,       // NF under --posix, where assigning it rebuilds $0
};

struct Cell {
    uint8_t kind;       // CELLKIND, BOOLKIND or JUMPKIND
    uint8_t sub;        // subtype
    char *name;         // owned: variable name, subscript, or field number; null for temporaries
    char *sval;         // string value; owned unless NOFREE (an Array* with ARRVAL, a Node* with FUNCVAL)
    double fval;        // numeric value
    int flags;          // NUM, STR, ...
    Cell *next;         // hash chain, or the free list of temporaries
};

// ---------------------------------------------------------------------------------------------
// Hash tables: symtab, every AWK array, ARGV, ENVIRON.

constexpr int INIT_BUCKETS = 50;    // every table starts with this many buckets
constexpr int GROWTAB = 4;          // a table grows fourfold ...
constexpr int FULLTAB = 2;          // ... when it holds more than this many cells per bucket

struct Array {
    int count;          // number of cells in the table
    int size;           // number of buckets
    Cell **buckets;     // the chain heads; owned, as are the cells on them
    int refill;         // 1: holds exactly the keys 1 to count as split leaves them (symtab.cpp)
    uint32_t nindex;    // entries of index
    Cell **index;       // owned, or null: the index of whole-number keys (symtab.cpp)
};

// ---------------------------------------------------------------------------------------------
// Token numbers. They double as node operators and as the regular-expression node types.
// The grammar declares the same numbers; this enum takes the place of the parser generator's.

#ifndef YYTOKENTYPE
#define YYTOKENTYPE
enum yytokentype : int {
    YYEMPTY = -2, YYEOF = 0, YYerror = 256,
    FIRSTTOKEN = 257,   // first named token
    PROGRAM, PASTAT, PASTAT2, XBEGIN, XEND, NL, ARRAY, MATCH, NOTMATCH, MATCHOP,
    FINAL, DOT, ALL, CCL, NCCL, CHAR, OR, STAR, QUEST, PLUS,
    AND, BOR, APPEND, EQ, GE, GT, LE, LT, NE, IN,
    ARG, BLTIN, BREAK, CLOSE, CONTINUE, DELETE, DO, EXIT, FOR, FUNC,
    SUB, GSUB, IF, INDEX, LSUBSTR, MATCHFCN, NEXT, NEXTFILE,
    ADD, MINUS, MULT, DIVIDE, MOD, ASSIGN, ASGNOP, ADDEQ, SUBEQ, MULTEQ, DIVEQ, MODEQ, POWEQ,
    PRINT, PRINTF, SPRINTF, ELSE, INTEST, CONDEXPR, POSTINCR, PREINCR, POSTDECR, PREDECR,
    VAR, IVAR, VARNF, CALL, NUMBER, STRING, REGEXPR, GETLINE, RETURN, SPLIT, SUBSTR, WHILE,
    CAT, NOT, UMINUS, POWER, DECR, INCR, INDIRECT,
    LASTTOKEN,          // last named token (348)
    YYUNDEF,            // the parser's "invalid token"
    PGT, PAPPEND, PPIPE, PSLASH, EREXPR,    // from the lexer only under --posix: '>', '>>',
                                            // '|', '/' and a regular-expression body
};
#endif
static_assert(LASTTOKEN == 348, "token numbers are fixed");
static_assert(GETLINE == 336 && INDIRECT == 347 && CHAR == 273, "token numbers are fixed");

enum : int {            // built-in function codes, carried by BLTIN nodes
    B_LENGTH = 1, B_SQRT, B_EXP, B_LOG, B_INT, B_SYSTEM, B_RAND, B_SRAND,
    B_SIN, B_COS, B_ATAN2, B_TOUPPER, B_TOLOWER, B_FFLUSH,
};
static_assert(B_FFLUSH == 14, "built-in codes are fixed");
// Under --posix substr is a call of the built-in group, with a code of its own (tree.cpp): it
// takes the characters at positions m to m + n - 1 even when m < 1.
constexpr int B_POSIXSUBSTR = 120;

// ---------------------------------------------------------------------------------------------
// Syntax tree.

enum : int {            // Node::kind
    NODE_VALUE = 1,     // a leaf holding a cell in args[0]
    NODE_STAT = 2,      // a statement
    NODE_EXPR = 3,      // an expression
};

// An interpreter function: the node's slots and operator in, a cell out.
struct Node;
using Proc = Cell *(*)(Node **a, int op);
using NumRoute = double (*)(Node *u);   // the number of node u, evaluated
using TestRoute = bool (*)(Node *u);    // whether condition u holds, evaluated

struct Node {
    int kind;           // NODE_VALUE, NODE_STAT or NODE_EXPR
    Node *next;         // the next node of the list this node belongs to
    int lineno;         // source line when the node was made
    int op;             // operator token; 0 in a leaf
    Proc run;           // what execute calls for the node: its proctab function, or the special
                        // route chosen for its shape before the program runs (routes.cpp)
    NumRoute num;       // what numof calls: numcell, or a special route
    TestRoute test;     // what holds calls: truthcell, or a special route
    const char *funcname = nullptr; // made in the body of this function (its cell's name), or null
    Node *args[];       // 1 to 4 slots: nodes, cells, automata, strings or ints (ptoi/itonp)
};

// ---------------------------------------------------------------------------------------------
// Compiled regular expressions.

constexpr int MAXSTATES = 32;       // states an automaton may hold at once
constexpr int NCOLUMNS = 257;       // one column per byte value, plus one for the start marker
constexpr int LINESTART = 256;      // the start marker fed once before a subject; "^" matches it.
                                    // It is no byte value, so a byte 255 is never taken for it
constexpr int NFA = 20;             // automata kept in the run-time cache

struct Position {
    int type;           // CHAR, DOT, ALL, CCL, NCCL or FINAL
    union {
        int i;          // CHAR: the character code
        char *s;        // CCL, NCCL: the expanded class text, owned
    } value;
    int *follow;        // owned follow set: [count, positions in decreasing order]
};

struct fa {
    uint8_t trans[MAXSTATES][NCOLUMNS]; // next state, 0 = not computed yet
    uint8_t accepting[MAXSTATES];       // 1 if the state contains the final position
    char *source;                       // owned copy of the pattern text; the cache key
    int *possets[MAXSTATES];            // owned position set of each state, or null
    int fixedstart;                     // 0 search mode, 1 fixed-start mode; part of the key
    int stamp;                          // cache use counter when last handed out
    int startstate;                     // the state a scan of a whole string begins in
    int laststate;                      // highest state in use
    int finalpos;                       // position number of the FINAL leaf
    int overflowed;                     // OVERFLOWED: states were cleared, rebuild the start
                                        // state; SCANUTF8: scanned as UTF-8 (regex_internal.h)
    Position positions[];               // one per leaf position
};

// ---------------------------------------------------------------------------------------------
// Function calls, streams, keywords.

struct Frame {
    int nargs;          // parameters in the function's definition
    Cell *fncell;       // the function's cell
    Cell **params;      // the cells bound to the parameters, then any surplus arguments: the
                        // call's own cells or, for an array passed, the caller's (func.cpp)
    Cell *result;       // temporary that receives the return value
};

constexpr int FOPEN_MAX_AWK = 128;  // slots in the open-file table

struct FileEntry {
    FILE *stream;       // the open stream; the slot is free when null
    char *fname;        // the name it was opened under; owned except for the three standard slots
    int mode;           // GT, LT, LE (input pipe) or '|' (output pipe)
};

struct Keyword {
    const char *word;   // the reserved word
    int sub;            // value handed over in yylval
    int type;           // token returned
};

// Thrown by exit to leave the running program; caught in program().
struct ExitProgram {};

// ---------------------------------------------------------------------------------------------
// Globals. Each is defined in the unit named beside it.

// main.cpp / source.cpp: command line and program source
extern const char *cmdname;     // argv[0], begins every message
extern const char *version;     // "version 20020101"
extern int dbg;                 // debug level
extern int safe;                // -safe given
extern int csvmode;             // --csv given: records and fields are comma-separated values
extern int utf8mode;            // --utf8 given: strings are counted and matched as UTF-8
extern int posixmode;           // --posix given: POSIX rules where the historical ones differ
extern int compile_time;        // 2 start-up, 1 parsing, 0 running
extern int errorflag;           // exit status so far
extern char *lexprog;           // program text from the command line, or null
extern FILE *yyin;              // the open -f file
extern Array *symtab;           // every named variable and function

// lex.cpp: lexer
extern int lineno;              // current source line
extern int bracecnt, brackcnt, parencnt;   // balance of { [ (
extern char ebuf[300];          // ring of recently read program text
extern char *ep;                // where the next character goes in ebuf

// grammar.y / tree.cpp: parser state
extern Node *winner;            // root PROGRAM node
extern int infunc;              // parsing a function body
extern int inloop;              // loop nesting while parsing
extern char *curfname;          // function being parsed, or null
extern Node *arglist;           // parameters of the function being parsed
extern int paircnt;             // range patterns made so far
constexpr int PA2NUM = 50;      // range patterns allowed

// proctab.cpp: operator table
extern const Proc proctab[LASTTOKEN - FIRSTTOKEN + 1];
extern const char *const printname[LASTTOKEN - FIRSTTOKEN + 1];

// symtab.cpp: built-in variables
extern Cell *literal0;          // the constant "0"
extern Cell *nullloc;           // the constant that is both "" and 0
extern Node *nullnode;          // its leaf
extern Cell *symtabloc;         // SYMTAB
extern char **FS, **RS, **OFS, **ORS, **OFMT, **CONVFMT, **FILENAME, **SUBSEP;
extern Cell *nfloc, *nrloc, *fnrloc, *rstartloc, *rlengthloc, *argcloc;
extern Cell *fsloc, *rsloc, *ofsloc, *orsloc, *ofmtloc, *convfmtloc, *filenameloc, *subseploc;
extern double *NF, *NR, *FNR, *RSTART, *RLENGTH, *ARGC;
extern Array *ARGVtab, *ENVtab;

// eval.cpp: shared result cells and the node being executed
extern Cell *True, *False, *jbreak, *jcont, *jnext, *jnextfile, *jexit, *jret;
extern Node *curnode;

// fields.cpp / input.cpp: record and fields
extern char *record;            // text of $0
extern int recsize;             // size of record; growth quantum of record buffers
extern Cell **fldtab;           // fldtab[0] is $0, fldtab[i] is $i
extern int nfields;             // field cells after $0
extern int lastfld;             // fields produced by the last split
extern int donefld;             // the fields reflect $0
extern int donerec;             // $0 reflects the fields
extern char inputFS[100];       // FS as it was when the current record was read ("--csv" under --csv)

// io.cpp: streams
extern FileEntry files[FOPEN_MAX_AWK];

// dfa.cpp: result of the last pmatch/nematch
extern const char *patbeg;      // start of the match in the subject
extern int patlen;              // its length, or -1

// ---------------------------------------------------------------------------------------------
// Small helpers every interpreter function uses.

inline bool isvalue(const Node *n) { return n->kind == NODE_VALUE; }
// The cell of leaf u.
inline Cell *leafcell(const Node *u) { return reinterpret_cast<Cell *>(u->args[0]); }
// The node whose slots are a, as an interpreter function receives them.
inline Node *nodeof(Node **a) {
    return reinterpret_cast<Node *>(reinterpret_cast<char *>(a) - offsetof(Node, args));
}
inline bool isfld(const Cell *c) { return c->flags & FLDVAL; }
inline bool isrec(const Cell *c) { return c->flags & RECVAL; }
inline bool isnum(const Cell *c) { return c->flags & NUM; }
inline bool isstr(const Cell *c) { return c->flags & STR; }
inline bool isarr(const Cell *c) { return c->flags & ARRVAL; }
inline bool isfcn(const Cell *c) { return c->flags & FUNCVAL; }
inline bool istemp(const Cell *c) { return c->sub == STEMP; }
inline bool isjump(const Cell *c) { return c->kind == JUMPKIND; }
inline bool isexit(const Cell *c) { return c->sub == JEXIT; }
inline bool isbreak(const Cell *c) { return c->sub == JBREAK; }
inline bool iscont(const Cell *c) { return c->sub == JCONT; }
inline bool isnext(const Cell *c) { return c->sub == JNEXT || c->sub == JNEXTFILE; }
inline bool isret(const Cell *c) { return c->sub == JRET; }
inline bool freeable(const Cell *c) { return (c->flags & (STR | NOFREE)) == STR; }

inline int ptoi(const void *p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }
inline Node *itonp(int i) { return reinterpret_cast<Node *>(static_cast<intptr_t>(i)); }
