// tree.h: syntax-tree nodes and their constructors. Nodes live until the process ends.
#pragma once
#include "awk.h"

Node *nodealloc(int n);
Node *node1(int op, Node *a);
Node *node2(int op, Node *a, Node *b);
Node *node3(int op, Node *a, Node *b, Node *c);
Node *node4(int op, Node *a, Node *b, Node *c, Node *d);
Node *stat1(int op, Node *a);
Node *stat2(int op, Node *a, Node *b);
Node *stat3(int op, Node *a, Node *b, Node *c);
Node *stat4(int op, Node *a, Node *b, Node *c, Node *d);
Node *op1(int op, Node *a);
Node *op2(int op, Node *a, Node *b);
Node *op3(int op, Node *a, Node *b, Node *c);
Node *op4(int op, Node *a, Node *b, Node *c, Node *d);
Node *exptostat(Node *e);
Node *celltonode(Cell *c, int subtype);
Node *rectonode();                      // a new $0 node on every call
Node *substrcall(Node *s, Node *m, Node *n);   // substr(s, m[, n]), by the POSIX rule under --posix
Node *makearr(Node *p);
Node *pa2stat(Node *a, Node *b, Node *c);
Node *linkum(Node *a, Node *b);
void defn(Cell *f, Node *params, Node *body);
int isarg(const char *name);            // position in arglist, or -1
void eachnode(void (*fn)(Node *));      // fn on every node made so far, in the order made
