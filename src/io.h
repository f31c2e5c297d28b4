// io.h: output streams, redirection, getline and close.
#pragma once
#include "awk.h"

void stdinit();
FILE *openfile(int mode, const char *s);    // null when it cannot be opened (or, for fflush, found)
FILE *redirect(int mode, Node *b);          // never null
const char *filename(FILE *fp);
Cell *printstat(Node **a, int op);
Cell *getline(Node **a, int op);
Cell *closefile(Node **a, int op);
void closeall();
void flush_all();
