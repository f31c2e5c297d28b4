// tree.cpp: syntax-tree nodes and their constructors.
// Nodes are made only while parsing and live until the process ends; nothing frees them.
#include "tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "eval.h"
#include "func.h"
#include "proctab.h"
#include "symtab.h"

int paircnt = 0;                        // range patterns made so far; index of the next one

// Every node ever made, so that nodes stay reachable until the process ends even when the
// parser drops them: a leaf whose constant was compiled into an automaton, a parameter list,
// or whatever was built before a syntax error. The table itself is never freed.
static Node **allnodes = nullptr;
static size_t nallnodes = 0, allnodessize = 0;

static void keepnode(Node *x)
{
    if (nallnodes == allnodessize) {
        size_t n = allnodessize == 0 ? 1024 : 2 * allnodessize;
        Node **p = static_cast<Node **>(realloc(allnodes, n * sizeof(Node *)));
        if (p == nullptr)
            FATAL("out of space in nodealloc");
        allnodes = p;
        allnodessize = n;
    }
    allnodes[nallnodes++] = x;
}

void eachnode(void (*fn)(Node *))
{
    for (size_t i = 0; i < nallnodes; i++)
        fn(allnodes[i]);
}

// A node with n argument slots; next null, lineno the current source line; its route is the
// generic one of its operator (nodeN set it once the operator is known).
Node *nodealloc(int n)
{
    Node *x = static_cast<Node *>(malloc(sizeof(Node) + static_cast<size_t>(n) * sizeof(Node *)));
    if (x == nullptr)
        FATAL("out of space in nodealloc");
    keepnode(x);
    x->kind = 0;
    x->funcname = infunc > 0 ? curfname : nullptr;
    x->next = nullptr;
    x->lineno = lineno;
    x->op = 0;
    x->run = genericproc(0);
    x->num = numcell;
    x->test = truthcell;
    for (int i = 0; i < n; i++)
        x->args[i] = nullptr;
    return x;
}

Node *node1(int op, Node *a)
{
    Node *x = nodealloc(1);
    x->op = op;
    x->run = genericproc(op);
    x->args[0] = a;
    return x;
}

Node *node2(int op, Node *a, Node *b)
{
    Node *x = nodealloc(2);
    x->op = op;
    x->run = genericproc(op);
    x->args[0] = a;
    x->args[1] = b;
    return x;
}

Node *node3(int op, Node *a, Node *b, Node *c)
{
    Node *x = nodealloc(3);
    x->op = op;
    x->run = genericproc(op);
    x->args[0] = a;
    x->args[1] = b;
    x->args[2] = c;
    return x;
}

Node *node4(int op, Node *a, Node *b, Node *c, Node *d)
{
    Node *x = nodealloc(4);
    x->op = op;
    x->run = genericproc(op);
    x->args[0] = a;
    x->args[1] = b;
    x->args[2] = c;
    x->args[3] = d;
    return x;
}

static Node *kinded(Node *x, int kind)
{
    x->kind = kind;
    return x;
}

Node *stat1(int op, Node *a) { return kinded(node1(op, a), NODE_STAT); }
Node *stat2(int op, Node *a, Node *b) { return kinded(node2(op, a, b), NODE_STAT); }
Node *stat3(int op, Node *a, Node *b, Node *c) { return kinded(node3(op, a, b, c), NODE_STAT); }
Node *stat4(int op, Node *a, Node *b, Node *c, Node *d) { return kinded(node4(op, a, b, c, d), NODE_STAT); }

Node *op1(int op, Node *a) { return kinded(node1(op, a), NODE_EXPR); }
Node *op2(int op, Node *a, Node *b) { return kinded(node2(op, a, b), NODE_EXPR); }
Node *op3(int op, Node *a, Node *b, Node *c) { return kinded(node3(op, a, b, c), NODE_EXPR); }
Node *op4(int op, Node *a, Node *b, Node *c, Node *d) { return kinded(node4(op, a, b, c, d), NODE_EXPR); }

// An expression used as a statement: same node, same layout.
Node *exptostat(Node *e)
{
    e->kind = NODE_STAT;
    return e;
}

// A leaf holding c; c is stamped as an ordinary value of the given subtype.
Node *celltonode(Cell *c, int subtype)
{
    c->kind = CELLKIND;
    c->sub = static_cast<uint8_t>(subtype);
    Node *x = node1(0, reinterpret_cast<Node *>(c));
    x->kind = NODE_VALUE;
    return x;
}

// substr(s, m[, n]): under --posix a call of the built-in group that takes the POSIX positions.
Node *substrcall(Node *s, Node *m, Node *n)
{
    if (posixmode)
        return op2(BLTIN, itonp(B_POSIXSUBSTR), linkum(s, linkum(m, n)));
    return op3(SUBSTR, s, m, n);
}

// $0: a new node on every call, so no two statements share one.
Node *rectonode()
{
    return op1(INDIRECT, celltonode(literal0, SNONE));
}

// Makes the variable behind a leaf an array; functions and built-in variables are refused.
// Non-leaves (parameters, ...) are checked at run time.
Node *makearr(Node *p)
{
    if (!isvalue(p)) {
        if (p->op == VARNF)
            SYNTAX("NF is a built-in variable, not an array");
        return p;
    }
    Cell *c = leafcell(p);
    if (isfcn(c)) {
        SYNTAX("%s is a function, not an array", c->name);
        return p;
    }
    if (isarr(c))
        return p;
    if (isbuiltin(c)) {     // the interpreter reads its string or number directly
        SYNTAX("%s is a built-in variable, not an array", c->name);
        return p;
    }
    if (freeable(c))
        free(c->sval);
    c->sval = reinterpret_cast<char *>(makesymtab(INIT_BUCKETS));
    c->flags = ARRVAL;
    return p;
}

// The node of a range pattern; its index selects the range's state at run time.
Node *pa2stat(Node *a, Node *b, Node *c)
{
    Node *x = node4(PASTAT2, a, b, c, itonp(paircnt));
    if (paircnt++ >= PA2NUM)
        SYNTAX("limited to %d pat,pat statements", PA2NUM);
    x->kind = NODE_STAT;
    return x;
}

// b appended whole to the chain a. After a syntax error no lists are joined.
// The parser grows several lists at once (items, the statements of each action, arguments), so
// for each recently extended list a small table remembers a node near its end, and the walk
// starts there. Chains only ever grow, so a remembered node stays on its chain and the walk is
// always right; it just becomes short, and a long program is linked in linear time.
Node *linkum(Node *a, Node *b)
{
    constexpr size_t NLISTS = 64;
    static struct { Node *head, *tail; } lists[NLISTS];
    if (errorflag)
        return a;
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    auto &slot = lists[(reinterpret_cast<uintptr_t>(a) / sizeof(Node)) % NLISTS];
    Node *c = slot.head == a ? slot.tail : a;
    while (c->next != nullptr)
        c = c->next;
    c->next = b;
    slot.head = a;
    slot.tail = b;
    return a;
}

// Defines the user function f: flags FUNCVAL, body in sval, parameter count in fval.
void defn(Cell *f, Node *params, Node *body)
{
    if (isarr(f)) {
        SYNTAX("`%s' is an array name and a function name", f->name);
        return;
    }
    if (isarg(f->name) != -1) {
        SYNTAX("`%s' is both function name and argument name", f->name);
        return;
    }
    int n = 0;
    for (Node *p = params; p != nullptr; p = p->next)
        n++;
    if (freeable(f))
        free(f->sval);
    f->flags = FUNCVAL;
    f->sval = reinterpret_cast<char *>(body);
    f->fval = n;
    if (dbg)
        printf("defining func %s (%d args)\n", f->name, n);
}

// Position of name in the parameter list of the function being parsed, or -1.
int isarg(const char *name)
{
    int n = 0;
    for (Node *p = arglist; p != nullptr; p = p->next, n++)
        if (strcmp(leafcell(p)->name, name) == 0)
            return n;
    return -1;
}
