// lex.h: the lexer the parser pulls tokens from.
#pragma once
#include <string>

#include "awk.h"

int yylex();                            // next token; sets yylval
void startreg();                        // the next token is a regular-expression body
int input();                            // next program character, 0 at the end
void unput(int c);
void unputstr(const char *s);
void unputtext(const std::string &s);   // text of any length read again, in order
int peek();
int gettok(char **buf, int *size);
int word(const char *w);
int binsearch(const char *w, const Keyword *kp, int n);
int string();
int regexpr();
// A copy of s (owned) with the escapes of string literals decoded, as for "..." in program
// text; a newline in s is reported with SYNTAX and left out.
char *litstring(const char *s);
