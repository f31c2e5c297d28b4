// diag.h: every message the system prints about a problem.
// FATAL ends the process; WARNING returns; SYNTAX counts a parse-time error and returns.
#pragma once

[[noreturn]] void FATAL(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void WARNING(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void SYNTAX(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// SYNTAX for a problem found in the middle of a construct the parser must still read whole:
// the rest of the line that the excerpt shows is handed back to the parser.
void SYNTAXHERE(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void yyerror(const char *msg);          // the parser's hook: SYNTAX with msg
void fpecatch(int sig);                 // SIGFPE handler
// Catches a fault of the stack's own growth (deep recursion when memory is exhausted, so the
// kernel cannot extend the stack) and ends with a message and status 2. top is an address
// near the top of the main stack. Any other fault keeps its default action.
void stackfault_init(const void *top);
void bracecheck();                      // report unbalanced brackets once
double errcheck(double x, const char *name);   // warn on EDOM/ERANGE after a math call
