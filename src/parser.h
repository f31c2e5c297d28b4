// parser.h: the parser built from grammar.y.
#pragma once
#include "awk.h"

int yyparse();                          // parse the whole program; sets winner
