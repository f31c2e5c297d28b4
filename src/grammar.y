/* grammar.y: the LALR(1) grammar of the language and the tree each production builds.
 *
 * Every action is one constructor call from tree.h, plus the checks the language makes while
 * parsing (break outside a loop, duplicate parameters, the safe-mode restrictions, ...).
 * Semantic errors go through SYNTAX, which sets errorflag; parsing always runs to the end, and
 * the PROGRAM root is built only when no error was reported.
 *
 * Three reductions must happen before the next token is read, and do, because each is the only
 * action of its state (Bison then reduces without consulting the look-ahead):
 *   - the marker after the slash that opens a regular-expression literal calls startreg, so the
 *     lexer reads the literal's body as the next token;
 *   - a function definition is complete at its closing '}', before the lexer, which looks at
 *     infunc to recognise parameters, reads the next token;
 *   - setfname runs as soon as the function's name has been read.
 */
%code requires {
#include "awk.h"
}

%{
#include <cstring>

#include "dfa.h"
#include "diag.h"
#include "func.h"
#include "lex.h"
#include "parser.h"
#include "symtab.h"
#include "tree.h"

Node *winner = nullptr;         // root PROGRAM node, set only when no error was reported
int infunc = 0;                 // nonzero while a function body is being parsed
int inloop = 0;                 // loops whose body is being parsed
char *curfname = nullptr;       // name of the function being defined, for messages
Node *arglist = nullptr;        // parameter list of the latest function definition

static Node *beginloc = nullptr;    // statements of all BEGIN actions, in program order
static Node *endloc = nullptr;      // statements of all END actions, in program order

static void setfname(Cell *f);
static void checkdup(Node *params, Cell *c);
static Node *notnull(Node *e);
static int constnode(Node *p);
static char *strnode(Node *p);
static Node *compiled(const char *re, int fixedstart);
static Node *literal(char *re, int fixedstart);
static Node *exprstat(Node *e);
static Node *redirect(int kw, Node *args, int marker, Node *target);

// The parser's own messages, as users see them.
static const char *parsermsg(const char *m)
{
    if (strcmp(m, "syntax error") == 0)
        return "parse error";
    if (strcmp(m, "memory exhausted") == 0)
        return "parser stack overflow";
    return m;
}
#define YY_(msg) parsermsg(msg)

// The state and value stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
%}

%union { Node *p; Cell *cp; int i; char *s; }

/* Token numbers, in the fixed order of awk.h; the checks at the end of this file hold the two
 * in step. */
%token YYUNDEF 349
%token <i> FIRSTTOKEN 257  PROGRAM 258  PASTAT 259  PASTAT2 260  XBEGIN 261  XEND 262
%token <i> NL 263  ARRAY 264  MATCH 265  NOTMATCH 266  MATCHOP 267  FINAL 268
%token <i> DOT 269  ALL 270  CCL 271  NCCL 272  CHAR 273  OR 274
%token <i> STAR 275  QUEST 276  PLUS 277  AND 278  BOR 279  APPEND 280
%token <i> EQ 281  GE 282  GT 283  LE 284  LT 285  NE 286
%token <i> IN 287  ARG 288  BLTIN 289  BREAK 290  CLOSE 291  CONTINUE 292
%token <i> DELETE 293  DO 294  EXIT 295  FOR 296  FUNC 297  SUB 298
%token <i> GSUB 299  IF 300  INDEX 301  LSUBSTR 302  MATCHFCN 303  NEXT 304
%token <i> NEXTFILE 305  ADD 306  MINUS 307  MULT 308  DIVIDE 309  MOD 310
%token <i> ASSIGN 311  ASGNOP 312  ADDEQ 313  SUBEQ 314  MULTEQ 315  DIVEQ 316
%token <i> MODEQ 317  POWEQ 318  PRINT 319  PRINTF 320  SPRINTF 321  ELSE 322
%token <i> INTEST 323  CONDEXPR 324  POSTINCR 325  PREINCR 326  POSTDECR 327  PREDECR 328
%token <cp> VAR 329  IVAR 330  VARNF 331  CALL 332  NUMBER 333  STRING 334
%token <s> REGEXPR 335
%token <i> GETLINE 336  RETURN 337  SPLIT 338  SUBSTR 339  WHILE 340  CAT 341
%token <i> NOT 342  UMINUS 343  POWER 344  DECR 345  INCR 346  INDIRECT 347
%token <i> LASTTOKEN 348
/* Tokens the lexer gives only under --posix, in place of '>', '>>', '|' and '/' and of the
 * body of a regular-expression literal, where the grammar differs: print takes a
 * concatenation as its target, and a literal may stand as an operand (after an operand a
 * slash is still division). Without the option none of their productions is reached, so the
 * language, the trees and the messages stay as they are. */
%token <i> PGT 350  PAPPEND 351  PPIPE 352  PSLASH 353
%token <s> EREXPR 354

%type <p> program_body item_list item rule_pattern param_list
%type <p> statement_list statement for_stmt if_head while_head simple_opt basic_stmt
%type <p> print_args print_expr_list paren_list expr_list expr print_expr regex_term
%type <p> value_expr lvalue simple_var redir_target
%type <cp> def_name
%type <s> regex_literal ere_literal
%type <i> print_kw sub_kw
%type <i> and_nl or_nl comma_nl do_nl else_nl open_brace close_brace close_paren
%type <i> newlines newlines_opt terminators terminators_opt stmt_end

/* Precedence, lowest first. Assignment is lowest and groups to the right; a comparison, match,
 * 'in' or '|' may not follow another at its level; concatenation sits between the comparisons
 * and '+'/'-', so "a b < c d" compares two concatenations; unary minus and '!' bind below '^',
 * so -2^2 is -4; '$' binds tightest of all. Tokens not listed have no level and are shifted. */
%right  ASGNOP
%right  '?' ':'
%left   BOR
%left   AND
%nonassoc GETLINE
%nonassoc APPEND EQ GE GT LE LT NE MATCHOP IN '|' PGT PAPPEND PPIPE
%left   CAT
%left   '+' '-'
%left   '*' '/' '%' PSLASH
%left   NOT UMINUS
%right  POWER
%left   INDIRECT

/* The automaton has 396 shift/reduce conflicts, all resolved by shifting where the look-ahead
 * extends the construct (dangling else, concatenation, greedy newlines, items without
 * separators, a name after getline, a literal followed by ')' in match, split, sub, gsub and
 * index), and 184 reduce/reduce conflicts, all in the four states after "~ /re/" (two for the
 * tokens of each mode): the literal is the operand of the match (the earlier production wins),
 * never a match of $0. The tokens of --posix take part in the conflicts of the tokens they
 * stand for, resolved the same way. Bison reports the counts as warnings; %expect cannot
 * state the second kind for this parser. */

%start whole_program

%%

/* ---------------------------------------------------------------------------------------- */
/* Program structure                                                                        */

whole_program
    : program_body
        { if (errorflag == 0) winner = stat3(PROGRAM, beginloc, $1, endloc); }
    | error
        { yyclearin; bracecheck(); SYNTAX("bailing out"); }
    ;

program_body
    : terminators_opt                           { $$ = nullptr; }
    | terminators_opt item_list terminators_opt { $$ = $2; }
    ;

item_list
    : item
    | item_list terminators_opt item            { $$ = linkum($1, $3); }
    ;

rule_pattern
    : expr                                      { $$ = notnull($1); }
    ;

item
    : rule_pattern
        { $$ = stat2(PASTAT, $1, stat2(PRINT, rectonode(), nullptr)); }
    | rule_pattern open_brace statement_list '}'
        { $$ = stat2(PASTAT, $1, $3); }
    | rule_pattern ',' rule_pattern
        { $$ = pa2stat($1, $3, stat2(PRINT, rectonode(), nullptr)); }
    | rule_pattern ',' rule_pattern open_brace statement_list '}'
        { $$ = pa2stat($1, $3, $5); }
    | open_brace statement_list '}'
        { $$ = stat2(PASTAT, nullptr, $2); }
    | XBEGIN open_brace statement_list '}'
        { beginloc = linkum(beginloc, $3); $$ = nullptr; }
    | XEND open_brace statement_list '}'
        { endloc = linkum(endloc, $3); $$ = nullptr; }
    | FUNC def_name '(' param_list close_paren { infunc++; } open_brace statement_list '}'
        { infunc--; curfname = nullptr; defn($2, $4, $8); $$ = nullptr; }
    ;

def_name
    : VAR                                       { setfname($1); $$ = $1; }
    | CALL                                      { setfname($1); $$ = $1; }
    ;

param_list
    : %empty                                    { $$ = arglist = nullptr; }
    | VAR                                       { $$ = arglist = celltonode($1, SVAR); }
    | param_list comma_nl VAR
        { checkdup($1, $3); $$ = arglist = linkum($1, celltonode($3, SVAR)); }
    ;

/* ---------------------------------------------------------------------------------------- */
/* Separators: a newline may follow these tokens without ending the statement.              */

and_nl      : AND | and_nl NL ;
or_nl       : BOR | or_nl NL ;
comma_nl    : ',' { $$ = ','; } | comma_nl NL ;
do_nl       : DO | do_nl NL ;
else_nl     : ELSE | else_nl NL ;
open_brace  : '{' { $$ = '{'; } | open_brace NL ;
close_brace : '}' { $$ = '}'; } | close_brace NL ;
close_paren : ')' { $$ = ')'; } | close_paren NL ;

newlines        : NL | newlines NL ;
newlines_opt    : %empty { $$ = 0; } | newlines ;
terminators     : NL | ';' { $$ = ';'; } | terminators NL | terminators ';' ;
terminators_opt : %empty { $$ = 0; } | terminators ;
stmt_end        : newlines | ';' newlines_opt { $$ = ';'; } ;

/* ---------------------------------------------------------------------------------------- */
/* Statements                                                                               */

statement_list
    : statement
    | statement_list statement                  { $$ = linkum($1, $2); }
    ;

statement
    : BREAK stmt_end
        { if (!inloop) SYNTAX("break illegal outside of loops"); $$ = stat1(BREAK, nullptr); }
    | CONTINUE stmt_end
        { if (!inloop) SYNTAX("continue illegal outside of loops"); $$ = stat1(CONTINUE, nullptr); }
    | do_nl { inloop++; } statement { --inloop; } WHILE '(' expr ')' stmt_end
        { $$ = stat2(DO, $3, notnull($7)); }
    | EXIT expr stmt_end                        { $$ = stat1(EXIT, $2); }
    | EXIT stmt_end                             { $$ = stat1(EXIT, nullptr); }
    | for_stmt
    | if_head statement else_nl statement       { $$ = stat3(IF, $1, $2, $4); }
    | if_head statement                         { $$ = stat3(IF, $1, $2, nullptr); }
    | open_brace statement_list close_brace     { $$ = $2; }
    | NEXT stmt_end
        { if (infunc) SYNTAX("next is illegal inside a function"); $$ = stat1(NEXT, nullptr); }
    | NEXTFILE stmt_end
        { if (infunc) SYNTAX("nextfile is illegal inside a function"); $$ = stat1(NEXTFILE, nullptr); }
    | RETURN expr stmt_end                      { $$ = stat1(RETURN, $2); }
    | RETURN stmt_end                           { $$ = stat1(RETURN, nullptr); }
    | basic_stmt stmt_end                       { $$ = $1; }
    | while_head { inloop++; } statement        { --inloop; $$ = stat2(WHILE, $1, $3); }
    | ';' newlines_opt                          { $$ = nullptr; }
    ;

if_head
    : IF '(' expr close_paren                   { $$ = notnull($3); }
    ;

while_head
    : WHILE '(' expr close_paren                { $$ = notnull($3); }
    ;

for_stmt
    : FOR '(' simple_opt ';' newlines_opt expr ';' newlines_opt simple_opt close_paren
      { inloop++; } statement
        { --inloop; $$ = stat4(FOR, $3, notnull($6), $9, $12); }
    | FOR '(' simple_opt ';' ';' newlines_opt simple_opt close_paren { inloop++; } statement
        { --inloop; $$ = stat4(FOR, $3, nullptr, $7, $10); }
    | FOR '(' simple_var IN simple_var close_paren { inloop++; } statement
        { --inloop; $$ = stat3(IN, $3, makearr($5), $8); }
    ;

simple_opt
    : %empty                                    { $$ = nullptr; }
    | basic_stmt
    ;

/* ---------------------------------------------------------------------------------------- */
/* Simple statements                                                                        */

basic_stmt
    : print_kw print_args '|' value_expr
        { if (safe) { SYNTAX("print | is unsafe"); $$ = nullptr; }
          else $$ = stat3($1, $2, itonp('|'), $4); }
    | print_kw print_args APPEND value_expr
        { if (safe) { SYNTAX("print >> is unsafe"); $$ = nullptr; }
          else $$ = stat3($1, $2, itonp(APPEND), $4); }
    | print_kw print_args GT value_expr
        { if (safe) { SYNTAX("print > is unsafe"); $$ = nullptr; }
          else $$ = stat3($1, $2, itonp(GT), $4); }
    | print_kw print_args PPIPE redir_target    { $$ = redirect($1, $2, '|', $4); }
    | print_kw print_args PAPPEND redir_target  { $$ = redirect($1, $2, APPEND, $4); }
    | print_kw print_args PGT redir_target      { $$ = redirect($1, $2, GT, $4); }
    | print_kw print_args                       { $$ = stat3($1, $2, nullptr, nullptr); }
    | DELETE simple_var '[' expr_list ']'       { $$ = stat2(DELETE, makearr($2), $4); }
    | DELETE simple_var                         { $$ = stat2(DELETE, makearr($2), nullptr); }
    | expr                                      { $$ = exprstat($1); }
    | error                                     { yyclearin; SYNTAX("illegal statement"); $$ = nullptr; }
    ;

/* Under --posix the target of a redirection may be a concatenation. */
redir_target
    : value_expr
    | redir_target value_expr %prec CAT         { $$ = op2(CAT, $1, $2); }
    ;

print_kw
    : PRINT
    | PRINTF
    ;

print_args
    : %empty                                    { $$ = rectonode(); }
    | print_expr_list
    | '(' paren_list ')'                        { $$ = $2; }
    ;

print_expr_list
    : print_expr
    | print_expr_list comma_nl print_expr       { $$ = linkum($1, $3); }
    ;

paren_list
    : expr comma_nl expr                        { $$ = linkum($1, $3); }
    | paren_list comma_nl expr                  { $$ = linkum($1, $3); }
    ;

expr_list
    : expr
    | expr_list comma_nl expr                   { $$ = linkum($1, $3); }
    ;

/* ---------------------------------------------------------------------------------------- */
/* Full expressions                                                                         */

expr
    : lvalue ASGNOP expr                        { $$ = op2($2, $1, $3); }
    | expr '?' expr ':' expr                    { $$ = op3(CONDEXPR, notnull($1), $3, $5); }
    | expr or_nl expr %prec BOR                 { $$ = op2(BOR, notnull($1), notnull($3)); }
    | expr and_nl expr %prec AND                { $$ = op2(AND, notnull($1), notnull($3)); }
    | expr EQ expr                              { $$ = op2(EQ, $1, $3); }
    | expr GE expr                              { $$ = op2(GE, $1, $3); }
    | expr GT expr                              { $$ = op2(GT, $1, $3); }
    | expr LE expr                              { $$ = op2(LE, $1, $3); }
    | expr LT expr                              { $$ = op2(LT, $1, $3); }
    | expr NE expr                              { $$ = op2(NE, $1, $3); }
    | expr MATCHOP regex_literal                { $$ = op3($2, itonp(0), $1, literal($3, 0)); }
    | expr MATCHOP ere_literal                  { $$ = op3($2, itonp(0), $1, literal($3, 0)); }
    | expr MATCHOP expr
        { $$ = constnode($3) ? op3($2, itonp(0), $1, compiled(strnode($3), 0))
                             : op3($2, itonp(1), $1, $3); }
    | expr IN simple_var                        { $$ = op2(INTEST, $1, makearr($3)); }
    | '(' paren_list ')' IN simple_var          { $$ = op2(INTEST, $2, makearr($5)); }
    | expr '|' GETLINE lvalue
        { if (safe) { SYNTAX("cmd | getline is unsafe"); $$ = nullnode; }
          else $$ = op3(GETLINE, $4, itonp('|'), $1); }
    | expr '|' GETLINE
        { if (safe) { SYNTAX("cmd | getline is unsafe"); $$ = nullnode; }
          else $$ = op3(GETLINE, nullptr, itonp('|'), $1); }
    | expr PPIPE GETLINE lvalue
        { if (safe) { SYNTAX("cmd | getline is unsafe"); $$ = nullnode; }
          else $$ = op3(GETLINE, $4, itonp('|'), $1); }
    | expr PPIPE GETLINE
        { if (safe) { SYNTAX("cmd | getline is unsafe"); $$ = nullnode; }
          else $$ = op3(GETLINE, nullptr, itonp('|'), $1); }
    | expr PGT expr                             { $$ = op2(GT, $1, $3); }
    | expr value_expr %prec CAT                 { $$ = op2(CAT, $1, $2); }
    | regex_term
    | value_expr
    ;

/* The arguments of print and printf: no unparenthesised comparison and no '| getline', so
 * '>' and '|' after them are redirections. */
print_expr
    : lvalue ASGNOP print_expr                  { $$ = op2($2, $1, $3); }
    | print_expr '?' print_expr ':' print_expr  { $$ = op3(CONDEXPR, notnull($1), $3, $5); }
    | print_expr or_nl print_expr %prec BOR     { $$ = op2(BOR, notnull($1), notnull($3)); }
    | print_expr and_nl print_expr %prec AND    { $$ = op2(AND, notnull($1), notnull($3)); }
    | print_expr MATCHOP regex_literal          { $$ = op3($2, itonp(0), $1, literal($3, 0)); }
    | print_expr MATCHOP ere_literal            { $$ = op3($2, itonp(0), $1, literal($3, 0)); }
    | print_expr MATCHOP print_expr
        { $$ = constnode($3) ? op3($2, itonp(0), $1, compiled(strnode($3), 0))
                             : op3($2, itonp(1), $1, $3); }
    | print_expr IN simple_var                  { $$ = op2(INTEST, $1, makearr($3)); }
    | '(' paren_list ')' IN simple_var          { $$ = op2(INTEST, $2, makearr($5)); }
    | print_expr value_expr %prec CAT           { $$ = op2(CAT, $1, $2); }
    | regex_term
    | value_expr
    ;

/* ---------------------------------------------------------------------------------------- */
/* Operands and arithmetic                                                                  */

value_expr
    : value_expr '/' ASGNOP value_expr          { $$ = op2(DIVEQ, $1, $4); }
    | value_expr '+' value_expr                 { $$ = op2(ADD, $1, $3); }
    | value_expr '-' value_expr                 { $$ = op2(MINUS, $1, $3); }
    | value_expr '*' value_expr                 { $$ = op2(MULT, $1, $3); }
    | value_expr '/' value_expr                 { $$ = op2(DIVIDE, $1, $3); }
    | value_expr PSLASH ASGNOP value_expr       { $$ = op2(DIVEQ, $1, $4); }
    | value_expr PSLASH value_expr              { $$ = op2(DIVIDE, $1, $3); }
    | value_expr '%' value_expr                 { $$ = op2(MOD, $1, $3); }
    | value_expr POWER value_expr               { $$ = op2(POWER, $1, $3); }
    | '-' value_expr %prec UMINUS               { $$ = op1(UMINUS, $2); }
    | '+' value_expr %prec UMINUS               { $$ = $2; }
    | NOT value_expr                            { $$ = op1(NOT, notnull($2)); }
    | BLTIN '(' ')'                             { $$ = op2(BLTIN, itonp($1), rectonode()); }
    | BLTIN '(' expr_list ')'                   { $$ = op2(BLTIN, itonp($1), $3); }
    | BLTIN                                     { $$ = op2(BLTIN, itonp($1), rectonode()); }
    | CALL '(' ')'                              { $$ = op2(CALL, celltonode($1, SVAR), nullptr); }
    | CALL '(' expr_list ')'                    { $$ = op2(CALL, celltonode($1, SVAR), $3); }
    | CLOSE value_expr                          { $$ = op1(CLOSE, $2); }
    | DECR lvalue                               { $$ = op1(PREDECR, $2); }
    | INCR lvalue                               { $$ = op1(PREINCR, $2); }
    | lvalue DECR                               { $$ = op1(POSTDECR, $1); }
    | lvalue INCR                               { $$ = op1(POSTINCR, $1); }
    | GETLINE lvalue LT value_expr              { $$ = op3(GETLINE, $2, itonp(LT), $4); }
    | GETLINE LT value_expr                     { $$ = op3(GETLINE, nullptr, itonp(LT), $3); }
    | GETLINE lvalue                            { $$ = op3(GETLINE, $2, nullptr, nullptr); }
    | GETLINE                                   { $$ = op3(GETLINE, nullptr, nullptr, nullptr); }
    | INDEX '(' expr comma_nl expr ')'          { $$ = op2(INDEX, $3, $5); }
    | INDEX '(' expr comma_nl regex_literal ')'
        { SYNTAX("index() doesn't permit regular expressions");
          $$ = op2(INDEX, $3, reinterpret_cast<Node *>($5)); }
    | INDEX '(' expr comma_nl ere_literal ')'
        { SYNTAX("index() doesn't permit regular expressions");
          $$ = op2(INDEX, $3, reinterpret_cast<Node *>($5)); }
    | '(' expr ')'                              { $$ = $2; }
    | MATCHFCN '(' expr comma_nl regex_literal ')'
        { $$ = op3(MATCHFCN, itonp(0), $3, literal($5, 1)); }
    | MATCHFCN '(' expr comma_nl ere_literal ')'
        { $$ = op3(MATCHFCN, itonp(0), $3, literal($5, 1)); }
    | MATCHFCN '(' expr comma_nl expr ')'
        { $$ = constnode($5) ? op3(MATCHFCN, itonp(0), $3, compiled(strnode($5), 1))
                             : op3(MATCHFCN, itonp(1), $3, $5); }
    | NUMBER                                    { $$ = celltonode($1, SCONST); }
    | STRING                                    { $$ = celltonode($1, SCONST); }
    | SPLIT '(' expr comma_nl simple_var comma_nl expr ')'
        { $$ = op4(SPLIT, $3, makearr($5), $7, itonp(STRING)); }
    | SPLIT '(' expr comma_nl simple_var comma_nl regex_literal ')'
        { $$ = op4(SPLIT, $3, makearr($5), literal($7, 1), itonp(REGEXPR)); }
    | SPLIT '(' expr comma_nl simple_var comma_nl ere_literal ')'
        { $$ = op4(SPLIT, $3, makearr($5), literal($7, 1), itonp(REGEXPR)); }
    | SPLIT '(' expr comma_nl simple_var ')'
        { $$ = op4(SPLIT, $3, makearr($5), nullptr, itonp(STRING)); }
    | SPRINTF '(' expr_list ')'                 { $$ = op1(SPRINTF, $3); }
    | sub_kw '(' regex_literal comma_nl expr ')'
        { $$ = op4($1, itonp(0), literal($3, 1), $5, rectonode()); }
    | sub_kw '(' ere_literal comma_nl expr ')'
        { $$ = op4($1, itonp(0), literal($3, 1), $5, rectonode()); }
    | sub_kw '(' expr comma_nl expr ')'
        { $$ = constnode($3) ? op4($1, itonp(0), compiled(strnode($3), 1), $5, rectonode())
                             : op4($1, itonp(1), $3, $5, rectonode()); }
    | sub_kw '(' regex_literal comma_nl expr comma_nl lvalue ')'
        { $$ = op4($1, itonp(0), literal($3, 1), $5, $7); }
    | sub_kw '(' ere_literal comma_nl expr comma_nl lvalue ')'
        { $$ = op4($1, itonp(0), literal($3, 1), $5, $7); }
    | sub_kw '(' expr comma_nl expr comma_nl lvalue ')'
        { $$ = constnode($3) ? op4($1, itonp(0), compiled(strnode($3), 1), $5, $7)
                             : op4($1, itonp(1), $3, $5, $7); }
    | SUBSTR '(' expr comma_nl expr comma_nl expr ')' { $$ = substrcall($3, $5, $7); }
    | SUBSTR '(' expr comma_nl expr ')'         { $$ = substrcall($3, $5, nullptr); }
    | lvalue                                    { $$ = $1; }
    ;

sub_kw
    : SUB
    | GSUB
    ;

/* ---------------------------------------------------------------------------------------- */
/* Assignable references                                                                    */

lvalue
    : simple_var
    | simple_var '[' expr_list ']'              { $$ = op2(ARRAY, makearr($1), $3); }
    | IVAR                                      { $$ = op1(INDIRECT, celltonode($1, SVAR)); }
    | INDIRECT value_expr                       { $$ = op1(INDIRECT, $2); }
    ;

simple_var
    : VAR                                       { $$ = celltonode($1, SVAR); }
    | ARG                                       { $$ = op1(ARG, itonp($1)); }
    | VARNF                                     { $$ = op1(VARNF, reinterpret_cast<Node *>($1)); }
    ;

/* ---------------------------------------------------------------------------------------- */
/* Regular-expression literals. Kept last: where a literal could also end a match against $0,
 * the productions above, which take it as an operand, win.                                 */

regex_term
    : regex_literal
        { $$ = op3(MATCH, itonp(0), rectonode(), literal($1, 0)); }
    | NOT regex_term                            { $$ = op1(NOT, notnull($2)); }
    ;

regex_literal
    : '/' { startreg(); } REGEXPR '/'           { $$ = $3; }
    ;

/* The literal under --posix, with its own tokens. As an operand it is the match of $0; that
 * production comes last, so where the literal is the operand of ~, match, split, sub or gsub,
 * those productions win. */
ere_literal
    : PSLASH { startreg(); } EREXPR PSLASH      { $$ = $3; }
    ;

value_expr
    : ere_literal
        { $$ = op3(MATCH, itonp(0), rectonode(), literal($1, 0)); }
    ;

%%

// The lexer's token numbers (awk.h) and the parser's must agree token for token. Each token is
// declared above with its number, in the order of awk.h; Bison numbers its symbols in order of
// declaration, so the order is checked here.
#define SAME_PLACE(t) \
    static_assert(YYSYMBOL_##t - YYSYMBOL_FIRSTTOKEN == (t) - FIRSTTOKEN, #t " is out of place");
SAME_PLACE(FIRSTTOKEN) SAME_PLACE(PROGRAM) SAME_PLACE(PASTAT) SAME_PLACE(PASTAT2) SAME_PLACE(XBEGIN) SAME_PLACE(XEND)
SAME_PLACE(NL) SAME_PLACE(ARRAY) SAME_PLACE(MATCH) SAME_PLACE(NOTMATCH) SAME_PLACE(MATCHOP) SAME_PLACE(FINAL)
SAME_PLACE(DOT) SAME_PLACE(ALL) SAME_PLACE(CCL) SAME_PLACE(NCCL) SAME_PLACE(CHAR) SAME_PLACE(OR)
SAME_PLACE(STAR) SAME_PLACE(QUEST) SAME_PLACE(PLUS) SAME_PLACE(AND) SAME_PLACE(BOR) SAME_PLACE(APPEND)
SAME_PLACE(EQ) SAME_PLACE(GE) SAME_PLACE(GT) SAME_PLACE(LE) SAME_PLACE(LT) SAME_PLACE(NE)
SAME_PLACE(IN) SAME_PLACE(ARG) SAME_PLACE(BLTIN) SAME_PLACE(BREAK) SAME_PLACE(CLOSE) SAME_PLACE(CONTINUE)
SAME_PLACE(DELETE) SAME_PLACE(DO) SAME_PLACE(EXIT) SAME_PLACE(FOR) SAME_PLACE(FUNC) SAME_PLACE(SUB)
SAME_PLACE(GSUB) SAME_PLACE(IF) SAME_PLACE(INDEX) SAME_PLACE(LSUBSTR) SAME_PLACE(MATCHFCN) SAME_PLACE(NEXT)
SAME_PLACE(NEXTFILE) SAME_PLACE(ADD) SAME_PLACE(MINUS) SAME_PLACE(MULT) SAME_PLACE(DIVIDE) SAME_PLACE(MOD)
SAME_PLACE(ASSIGN) SAME_PLACE(ASGNOP) SAME_PLACE(ADDEQ) SAME_PLACE(SUBEQ) SAME_PLACE(MULTEQ) SAME_PLACE(DIVEQ)
SAME_PLACE(MODEQ) SAME_PLACE(POWEQ) SAME_PLACE(PRINT) SAME_PLACE(PRINTF) SAME_PLACE(SPRINTF) SAME_PLACE(ELSE)
SAME_PLACE(INTEST) SAME_PLACE(CONDEXPR) SAME_PLACE(POSTINCR) SAME_PLACE(PREINCR) SAME_PLACE(POSTDECR) SAME_PLACE(PREDECR)
SAME_PLACE(VAR) SAME_PLACE(IVAR) SAME_PLACE(VARNF) SAME_PLACE(CALL) SAME_PLACE(NUMBER) SAME_PLACE(STRING)
SAME_PLACE(REGEXPR) SAME_PLACE(GETLINE) SAME_PLACE(RETURN) SAME_PLACE(SPLIT) SAME_PLACE(SUBSTR) SAME_PLACE(WHILE)
SAME_PLACE(CAT) SAME_PLACE(NOT) SAME_PLACE(UMINUS) SAME_PLACE(POWER) SAME_PLACE(DECR) SAME_PLACE(INCR)
SAME_PLACE(INDIRECT) SAME_PLACE(LASTTOKEN)
#undef SAME_PLACE
static_assert(YYUNDEF == LASTTOKEN + 1 && YYMAXUTOK == EREXPR && EREXPR - PGT == 4,
              "past LASTTOKEN only the tokens of --posix");

// Records the function being defined; it may be defined only once, and not over an array or
// a built-in variable. An array is reported here and again by defn once the definition has
// been read, so its excerpt must not take the rest of the line from the parser.
static void setfname(Cell *f)
{
    if (isarr(f))
        SYNTAXHERE("%s is an array, not a function", f->name);
    else if (isfcn(f))
        SYNTAX("you can't define function %s more than once", f->name);
    else if (isbuiltin(f))     // the interpreter reads these cells as plain values
        SYNTAX("%s is a built-in variable, not a function", f->name);
    curfname = f->name;
}

// Reports c when a parameter of the same name is already in params.
static void checkdup(Node *params, Cell *c)
{
    for (; params != nullptr; params = params->next) {
        if (strcmp(leafcell(params)->name, c->name) == 0) {
            SYNTAX("duplicate argument %s", c->name);
            return;
        }
    }
}

// Every condition is a comparison: e itself when it already yields true or false, otherwise
// e compared with the constant that is both 0 and "".
static Node *notnull(Node *e)
{
    switch (e->op) {
    case LT: case LE: case EQ: case NE: case GT: case GE: case BOR: case AND: case NOT:
        return e;
    default:
        return op2(NE, e, nullnode);
    }
}

// 1 when p is the leaf of a string or numeric literal.
static int constnode(Node *p)
{
    return isvalue(p) && leafcell(p)->sub == SCONST;
}

// The text of a literal's leaf (for a number, as written).
static char *strnode(Node *p)
{
    return leafcell(p)->sval;
}

// The automaton of a constant pattern, compiled now; it belongs to the node that holds it.
static Node *compiled(const char *re, int fixedstart)
{
    return reinterpret_cast<Node *>(makedfa(re, fixedstart));
}

// Compiles the text of a regular-expression literal (the lexer keeps the text).
static Node *literal(char *re, int fixedstart)
{
    return compiled(re, fixedstart);
}

// An expression as a statement. Under --posix a lone variable or constant is evaluated and
// its value dropped: it becomes the comparison its value would make as a condition, which
// reads it (an array name is then an error) and changes nothing. Without the option the leaf
// itself is the statement, which the evaluator refuses as "illegal statement".
static Node *exprstat(Node *e)
{
    if (posixmode && isvalue(e))
        e = notnull(e);
    return exptostat(e);
}

// A print or printf statement with its redirection, refused in safe mode.
static Node *redirect(int kw, Node *args, int marker, Node *target)
{
    if (safe) {
        SYNTAX(marker == '|' ? "print | is unsafe" : marker == APPEND ? "print >> is unsafe"
                                                                     : "print > is unsafe");
        return nullptr;
    }
    return stat3(kw, args, itonp(marker), target);
}
