// proctab.cpp: the operator table and the printable token names.
// proctab[t - FIRSTTOKEN] is the interpreter function of a node whose operator is t.
#include "proctab.h"

#include <cstdio>

#include "array.h"
#include "diag.h"
#include "builtins.h"
#include "eval.h"
#include "expr.h"
#include "func.h"
#include "io.h"
#include "printf.h"
#include "regex_builtins.h"

constexpr int NTOKENS = LASTTOKEN - FIRSTTOKEN + 1;

// Names of the tokens 257..348, in token order.
constexpr const char *const printname[NTOKENS] = {
    "FIRSTTOKEN", "PROGRAM", "PASTAT", "PASTAT2", "XBEGIN", "XEND", "NL", "ARRAY",
    "MATCH", "NOTMATCH", "MATCHOP", "FINAL", "DOT", "ALL", "CCL", "NCCL", "CHAR", "OR",
    "STAR", "QUEST", "PLUS", "AND", "BOR", "APPEND", "EQ", "GE", "GT", "LE", "LT", "NE",
    "IN", "ARG", "BLTIN", "BREAK", "CLOSE", "CONTINUE", "DELETE", "DO", "EXIT", "FOR",
    "FUNC", "SUB", "GSUB", "IF", "INDEX", "LSUBSTR", "MATCHFCN", "NEXT", "NEXTFILE",
    "ADD", "MINUS", "MULT", "DIVIDE", "MOD", "ASSIGN", "ASGNOP", "ADDEQ", "SUBEQ",
    "MULTEQ", "DIVEQ", "MODEQ", "POWEQ", "PRINT", "PRINTF", "SPRINTF", "ELSE", "INTEST",
    "CONDEXPR", "POSTINCR", "PREINCR", "POSTDECR", "PREDECR", "VAR", "IVAR", "VARNF",
    "CALL", "NUMBER", "STRING", "REGEXPR", "GETLINE", "RETURN", "SPLIT", "SUBSTR", "WHILE",
    "CAT", "NOT", "UMINUS", "POWER", "DECR", "INCR", "INDIRECT", "LASTTOKEN",
};

// getline names both our interpreter function and the C library's line reader.
static constexpr Proc getlineproc = static_cast<Proc>(getline);

// One entry per token, in token order. nullproc: never an executable operator.
constexpr const Proc proctab[NTOKENS] = {
    nullproc,       // FIRSTTOKEN
    program,        // PROGRAM     BEGIN list, pattern-action list, END list
    pastat,         // PASTAT      pattern { action }
    dopa2,          // PASTAT2     pattern, pattern { action }
    nullproc,       // XBEGIN
    nullproc,       // XEND
    nullproc,       // NL
    array,          // ARRAY       a[subscripts]
    matchop,        // MATCH       x ~ re
    matchop,        // NOTMATCH    x !~ re
    nullproc,       // MATCHOP
    nullproc,       // FINAL       (regular-expression node types)
    nullproc,       // DOT
    nullproc,       // ALL
    nullproc,       // CCL
    nullproc,       // NCCL
    nullproc,       // CHAR
    nullproc,       // OR
    nullproc,       // STAR
    nullproc,       // QUEST
    nullproc,       // PLUS
    boolop,         // AND         x && y
    boolop,         // BOR         x || y
    nullproc,       // APPEND
    relop,          // EQ          x == y
    relop,          // GE          x >= y
    relop,          // GT          x > y
    relop,          // LE          x <= y
    relop,          // LT          x < y
    relop,          // NE          x != y
    instat,         // IN          for (k in a)
    arg,            // ARG         function parameter by position
    bltin,          // BLTIN       length, sqrt, ... by code
    jump,           // BREAK
    closefile,      // CLOSE       close(name)
    jump,           // CONTINUE
    awkdelete,      // DELETE      delete a[k] / delete a
    dostat,         // DO          do body while (cond)
    jump,           // EXIT
    forstat,        // FOR         for (init; cond; step)
    nullproc,       // FUNC
    sub,            // SUB         sub(re, repl, target)
    gsub,           // GSUB        gsub(re, repl, target)
    ifstat,         // IF          if (cond) then else
    sindex,         // INDEX       index(s, t)
    nullproc,       // LSUBSTR
    matchop,        // MATCHFCN    match(s, re)
    jump,           // NEXT
    jump,           // NEXTFILE
    arith,          // ADD         x + y
    arith,          // MINUS       x - y
    arith,          // MULT        x * y
    arith,          // DIVIDE      x / y
    arith,          // MOD         x % y
    assign,         // ASSIGN      x = y
    nullproc,       // ASGNOP
    assign,         // ADDEQ       x += y
    assign,         // SUBEQ       x -= y
    assign,         // MULTEQ      x *= y
    assign,         // DIVEQ       x /= y
    assign,         // MODEQ       x %= y
    assign,         // POWEQ       x ^= y
    printstat,      // PRINT       print list [redirection]
    awkprintf,      // PRINTF      printf list [redirection]
    awksprintf,     // SPRINTF     sprintf(list)
    nullproc,       // ELSE
    intest,         // INTEST      (k) in a
    condexpr,       // CONDEXPR    c ? x : y
    incrdecr,       // POSTINCR    x++
    incrdecr,       // PREINCR     ++x
    incrdecr,       // POSTDECR    x--
    incrdecr,       // PREDECR     --x
    nullproc,       // VAR
    nullproc,       // IVAR
    getnf,          // VARNF       NF, splitting the record first
    call,           // CALL        f(args)
    nullproc,       // NUMBER
    nullproc,       // STRING
    nullproc,       // REGEXPR
    getlineproc,    // GETLINE     getline [var] [< file] / cmd | getline [var]
    jump,           // RETURN
    split,          // SPLIT       split(s, a, sep)
    substr,         // SUBSTR      substr(s, m, n)
    whilestat,      // WHILE       while (cond) body
    cat,            // CAT         x y
    boolop,         // NOT         !x
    arith,          // UMINUS      -x
    arith,          // POWER       x ^ y
    nullproc,       // DECR
    nullproc,       // INCR
    indirect,       // INDIRECT    $x
    nullproc,       // LASTTOKEN
};

static_assert(sizeof(printname) / sizeof(printname[0]) == NTOKENS);
static_assert(sizeof(proctab) / sizeof(proctab[0]) == NTOKENS);
static_assert(proctab[PROGRAM - FIRSTTOKEN] == program);
static_assert(proctab[CHAR - FIRSTTOKEN] == nullproc);
static_assert(proctab[PRINT - FIRSTTOKEN] == printstat);
static_assert(proctab[GETLINE - FIRSTTOKEN] == getlineproc);
static_assert(proctab[CAT - FIRSTTOKEN] == cat);
static_assert(proctab[INDIRECT - FIRSTTOKEN] == indirect);

// For tokens that never stand as an executable operator: no cell.
Cell *nullproc(Node **, int)
{
    return nullptr;
}

[[noreturn]] static Cell *illegalproc(Node **, int)
{
    FATAL("illegal statement");
}

Proc genericproc(int op)
{
    if (op <= FIRSTTOKEN || op >= LASTTOKEN)
        return illegalproc;
    Proc p = proctab[op - FIRSTTOKEN];
    return p == nullptr || p == nullproc ? illegalproc : p;
}

// The name of a named token, or "token %d" in a buffer that each such call overwrites.
const char *tokname(int t)
{
    static char buf[100];
    if (t < FIRSTTOKEN || t > LASTTOKEN) {
        snprintf(buf, sizeof buf, "token %d", t);
        return buf;
    }
    return printname[t - FIRSTTOKEN];
}
