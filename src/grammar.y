/* grammar.y: placeholder until the real grammar lands. */
%code requires {
#include "awk.h"
}
%{
#include "lex.h"
#include "diag.h"
%}
%union { Node *p; Cell *cp; int i; char *s; }
%%
program: /* empty */ ;
%%
