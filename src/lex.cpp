// lex.cpp: the lexer. Turns the program text into tokens for the parser, enters every name,
// number and string literal into symtab, counts lines and brackets, and keeps the context ring.
//
// Characters come from a pushback stack first, then from the command-line text, then from the
// -f files. Every character consumed is stored in the ring ebuf; pushing one back steps the ring
// back, so the ring holds the text consumed net of what was pushed back, and lineno counts each
// newline consumed exactly once. A slash is never classified here: the parser calls startreg
// after it has shifted a slash that opens a regular-expression literal.
#include "lex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "buffer.h"
#include "cell.h"
#include "diag.h"
#include "grammar.hpp"
#include "main.h"
#include "proctab.h"
#include "symtab.h"
#include "tree.h"

int lineno = 1;
int bracecnt = 0, brackcnt = 0, parencnt = 0;
char ebuf[300];
char *ep = ebuf;

static int sc = 0;      // a '}' is owed to the parser
static int reg = 0;     // the next token is the body of a regular-expression literal

constexpr int PUSHBACK = 100;
static char yysbuf[PUSHBACK];   // the pushback stack
static char *yysptr = yysbuf;   // its top
static std::string again;       // text handed back by unputtext, read after the pushback stack
static size_t againpos;         // how much of it has been read

// Classification in the "C" locale, whatever locale the process runs in.
static bool isalpha_c(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool isdigit_c(int c) { return c >= '0' && c <= '9'; }
static bool isalnum_c(int c) { return isalpha_c(c) || isdigit_c(c); }
static bool isoctal(int c) { return c >= '0' && c <= '7'; }
static bool ishex(int c) { return isdigit_c(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reserved words, sorted by byte value of the word (upper case first) for binsearch.
static constexpr Keyword keywords[] = {
    {"BEGIN", XBEGIN, XBEGIN},
    {"END", XEND, XEND},
    {"NF", VARNF, VARNF},
    {"atan2", B_ATAN2, BLTIN},
    {"break", BREAK, BREAK},
    {"close", CLOSE, CLOSE},
    {"continue", CONTINUE, CONTINUE},
    {"cos", B_COS, BLTIN},
    {"delete", DELETE, DELETE},
    {"do", DO, DO},
    {"else", ELSE, ELSE},
    {"exit", EXIT, EXIT},
    {"exp", B_EXP, BLTIN},
    {"fflush", B_FFLUSH, BLTIN},
    {"for", FOR, FOR},
    {"func", FUNC, FUNC},
    {"function", FUNC, FUNC},
    {"getline", GETLINE, GETLINE},
    {"gsub", GSUB, GSUB},
    {"if", IF, IF},
    {"in", IN, IN},
    {"index", INDEX, INDEX},
    {"int", B_INT, BLTIN},
    {"length", B_LENGTH, BLTIN},
    {"log", B_LOG, BLTIN},
    {"match", MATCHFCN, MATCHFCN},
    {"next", NEXT, NEXT},
    {"nextfile", NEXTFILE, NEXTFILE},
    {"print", PRINT, PRINT},
    {"printf", PRINTF, PRINTF},
    {"rand", B_RAND, BLTIN},
    {"return", RETURN, RETURN},
    {"sin", B_SIN, BLTIN},
    {"split", SPLIT, SPLIT},
    {"sprintf", SPRINTF, SPRINTF},
    {"sqrt", B_SQRT, BLTIN},
    {"srand", B_SRAND, BLTIN},
    {"sub", SUB, SUB},
    {"substr", SUBSTR, SUBSTR},
    {"system", B_SYSTEM, BLTIN},
    {"tolower", B_TOLOWER, BLTIN},
    {"toupper", B_TOUPPER, BLTIN},
    {"while", WHILE, WHILE},
};
constexpr int NKEYWORDS = sizeof(keywords) / sizeof(keywords[0]);
static_assert(NKEYWORDS == 43, "43 reserved words");

static constexpr bool keywords_sorted()
{
    for (int i = 1; i < NKEYWORDS; i++) {
        const char *x = keywords[i - 1].word, *y = keywords[i].word;
        while (*x != 0 && *x == *y)
            x++, y++;
        if (static_cast<unsigned char>(*x) >= static_cast<unsigned char>(*y))
            return false;
    }
    return true;
}
static_assert(keywords_sorted(), "binsearch needs the keywords in byte order");

static int lasttok;      // the token handed to the parser last

// The token a --posix token stands in for, which the -d trace names.
static int twin(int t)
{
    switch (t) {
    case PGT: return GT;
    case PAPPEND: return APPEND;
    case PPIPE: return '|';
    case PSLASH: return '/';
    case EREXPR: return REGEXPR;
    default: return t;
    }
}

// Every token handed to the parser passes through here, for the -d trace.
static int ret(int t)
{
    if (dbg)
        printf("lex %s\n", tokname(twin(t)));
    return lasttok = t;
}

// ---------------------------------------------------------------------------------------------
// Characters.

// The next program character (0..255), 0 at the end of the program text.
int input()
{
    int c;
    if (yysptr > yysbuf) {
        c = static_cast<unsigned char>(*--yysptr);
    } else if (againpos < again.size()) {
        c = static_cast<unsigned char>(again[againpos++]);
    } else if (lexprog != nullptr) {
        c = static_cast<unsigned char>(*lexprog);
        if (c != 0)
            lexprog++;
    } else {
        c = pgetc();
        if (c == EOF)
            c = 0;
    }
    if (c == '\n')
        lineno++;
    if (ep >= ebuf + sizeof ebuf)
        ep = ebuf;
    *ep++ = static_cast<char>(c);
    return c;
}

// Pushes one character back; more than PUSHBACK at once is fatal.
void unput(int c)
{
    if (c == '\n')
        lineno--;
    if (yysptr >= yysbuf + PUSHBACK)
        FATAL("pushed back too much: %.20s...", yysbuf);
    *yysptr++ = static_cast<char>(c);
    if (--ep < ebuf)
        ep = ebuf + sizeof ebuf - 1;
}

// Hands back text of any length that input() took, to be read again before anything else
// (after what is pushed back with unput); the line count is stepped back over its newlines.
void unputtext(const std::string &s)
{
    again = s + again.substr(againpos);
    againpos = 0;
    for (char c : s)
        if (c == '\n')
            lineno--;
}

// Pushes s back so that it is read again in its own order.
void unputstr(const char *s)
{
    for (size_t i = strlen(s); i > 0; i--)
        unput(static_cast<unsigned char>(s[i - 1]));
}

int peek()
{
    int c = input();
    unput(c);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Raw items.

// Makes room in *pbuf for used + 2 bytes (a character and the terminator), growing by step.
static void room(char **pbuf, int *psize, char **pp, int step, const char *what)
{
    int used = static_cast<int>(*pp - *pbuf);
    if (used + 2 > *psize && !adjbuf(pbuf, psize, used + 2, step, pp, nullptr))
        FATAL("out of space for %s %.10s...", what, *pbuf);
}

// One raw item into *pbuf: 'a' for a name, '0' for a number, the character itself otherwise,
// 0 at the end of input.
int gettok(char **pbuf, int *psize)
{
    char *buf = *pbuf;
    int c = input();
    if (c == 0)
        return 0;
    buf[0] = static_cast<char>(c);
    buf[1] = 0;
    if (!isalnum_c(c) && c != '.' && c != '_')
        return c;

    char *bp = buf + 1;
    int retc;
    if (isalpha_c(c) || c == '_') {
        for (;;) {
            c = input();
            if (c == 0)
                break;
            if (!isalnum_c(c) && c != '_') {
                unput(c);
                break;
            }
            room(&buf, psize, &bp, 100, "name");
            *bp++ = static_cast<char>(c);
        }
        *bp = 0;
        retc = 'a';
    } else {
        for (;;) {
            c = input();
            if (c == 0)
                break;
            // a sign belongs to the number only as an exponent's, so "1+1+1..." of any
            // length is not gathered whole and pushed back almost entirely
            bool sign = (c == '+' || c == '-') && (bp[-1] == 'e' || bp[-1] == 'E');
            if (!isdigit_c(c) && c != 'e' && c != 'E' && c != '.' && !sign) {
                unput(c);
                break;
            }
            room(&buf, psize, &bp, 100, "number");
            *bp++ = static_cast<char>(c);
        }
        *bp = 0;
        char *rem;
        strtod(buf, &rem);
        if (rem == buf) {               // no number at all: the first character alone
            unputstr(buf + 1);
            buf[1] = 0;
            retc = static_cast<unsigned char>(buf[0]);
        } else {                        // the longest prefix that converts
            unputstr(rem);
            *rem = 0;
            retc = '0';
        }
    }
    *pbuf = buf;
    return retc;
}

// ---------------------------------------------------------------------------------------------
// Tokens.

// After '$': the field operator, or IVAR for a plain variable name right after it.
static int dollar(char **pbuf, int *psize)
{
    int c = gettok(pbuf, psize);
    char *buf = *pbuf;
    if (c == 0) {
        SYNTAX("unexpected end of input after $");
        return ret(';');
    }
    if (c != 'a') {
        unputstr(buf);
        return ret(INDIRECT);
    }
    if (strcmp(buf, "NF") == 0) {
        unputstr("(NF)");
        return ret(INDIRECT);
    }
    c = peek();
    if (c == '(' || c == '[' || (infunc && isarg(buf) >= 0)) {
        unputstr(buf);
        return ret(INDIRECT);
    }
    yylval.cp = setsymtab(buf, "", 0.0, STR | NUM, symtab);
    return ret(IVAR);
}

// A byte above 127 outside strings, regular expressions and comments is not program text:
// report it (with any bytes of the same run) and carry on scanning.
static void nonascii(int c)
{
    SYNTAX("invalid byte \\%03o in program text", c);
    while ((c = input()) >= 128)
        ;
    unput(c);
}

int yylex()
{
    static char *buf = nullptr;
    static int bufsize = 500;
    if (buf == nullptr && (buf = static_cast<char *>(malloc(bufsize))) == nullptr)
        FATAL("out of space in yylex");
    if (sc) {
        sc = 0;
        return ret('}');
    }
    if (reg) {
        reg = 0;
        return regexpr();
    }
    for (;;) {
        int c = gettok(&buf, &bufsize);
        if (c == 0)
            return 0;
        if (c == 'a')
            return word(buf);
        if (c == '0') {
            yylval.cp = setsymtab(buf, buf, atof(buf), NUM | CONSTVAL, symtab);
            return ret(NUMBER);
        }
        yylval.i = c;
        switch (c) {
        case ' ': case '\t': case '\r':
            break;
        case '\n':
            if (posixmode && lasttok == ',')
                break;      // under --posix a newline may follow any comma, that of a range too
            return ret(NL);
        case '#':
            while ((c = input()) != '\n' && c != 0)
                ;
            unput(c);
            break;
        case ';':
            return ret(';');
        case '!':
            if (peek() == '=') {
                input();
                yylval.i = NE;
                return ret(NE);
            }
            if (peek() == '~') {
                input();
                yylval.i = NOTMATCH;
                return ret(MATCHOP);
            }
            return ret(NOT);
        case '~':
            yylval.i = MATCH;
            return ret(MATCHOP);
        case '&':
            if (peek() == '&') {
                input();
                return ret(AND);
            }
            return ret('&');
        case '|':
            if (peek() == '|') {
                input();
                return ret(BOR);
            }
            return ret(posixmode ? static_cast<int>(PPIPE) : '|');
        case '<':
            if (peek() == '=') {
                input();
                yylval.i = LE;
                return ret(LE);
            }
            yylval.i = LT;
            return ret(LT);
        case '=':
            if (peek() == '=') {
                input();
                yylval.i = EQ;
                return ret(EQ);
            }
            yylval.i = ASSIGN;
            return ret(ASGNOP);
        case '>':
            if (peek() == '=') {
                input();
                yylval.i = GE;
                return ret(GE);
            }
            if (peek() == '>') {
                input();
                yylval.i = APPEND;
                return ret(posixmode ? PAPPEND : APPEND);
            }
            yylval.i = GT;
            return ret(posixmode ? PGT : GT);
        case '+':
            if (peek() == '+') {
                input();
                yylval.i = INCR;
                return ret(INCR);
            }
            if (peek() == '=') {
                input();
                yylval.i = ADDEQ;
                return ret(ASGNOP);
            }
            return ret('+');
        case '-':
            if (peek() == '-') {
                input();
                yylval.i = DECR;
                return ret(DECR);
            }
            if (peek() == '=') {
                input();
                yylval.i = SUBEQ;
                return ret(ASGNOP);
            }
            return ret('-');
        case '*':
            if (peek() == '=') {
                input();
                yylval.i = MULTEQ;
                return ret(ASGNOP);
            }
            if (peek() == '*') {
                input();
                if (peek() == '=') {
                    input();
                    yylval.i = POWEQ;
                    return ret(ASGNOP);
                }
                return ret(POWER);
            }
            return ret('*');
        case '%':
            if (peek() == '=') {
                input();
                yylval.i = MODEQ;
                return ret(ASGNOP);
            }
            return ret('%');
        case '^':
            if (peek() == '=') {
                input();
                yylval.i = POWEQ;
                return ret(ASGNOP);
            }
            return ret(POWER);
        case '(':
            parencnt++;
            return ret('(');
        case ')':
            if (--parencnt < 0)
                SYNTAX("extra )");
            return ret(')');
        case '[':
            brackcnt++;
            return ret('[');
        case ']':
            if (--brackcnt < 0)
                SYNTAX("extra ]");
            return ret(']');
        case '{':
            bracecnt++;
            return ret('{');
        case '}':
            if (--bracecnt < 0)
                SYNTAX("extra }");
            sc = 1;
            return ret(';');
        case '/':
            return ret(posixmode ? static_cast<int>(PSLASH) : '/');
        case '"':
            return string();
        case '$':
            return dollar(&buf, &bufsize);
        case '\\':
            if (peek() == '\n') {
                input();
                break;
            }
            if (peek() == '\r') {
                input();
                input();
                break;
            }
            return ret('\\');
        default:
            if (c >= 128) {
                nonascii(c);
                break;
            }
            return ret(c);
        }
    }
}

void startreg()
{
    reg = 1;
}

// The token for the name w: a keyword, a parameter of the function being parsed, or a name
// entered into symtab (CALL when '(' follows at once, else VAR).
int word(const char *w)
{
    int n = binsearch(w, keywords, NKEYWORDS);
    if (n != -1 && posixmode && strcmp(w, "func") == 0)
        n = -1;     // under --posix only "function" begins a function
    if (n != -1) {
        const Keyword *kp = &keywords[n];
        yylval.i = kp->sub;
        switch (kp->type) {
        case FUNC:
            if (infunc)
                SYNTAX("illegal nested function");
            break;
        case RETURN:
            if (!infunc)
                SYNTAX("return not in function");
            break;
        case VARNF:
            yylval.cp = setsymtab("NF", "", 0.0, NUM, symtab);
            break;
        case BLTIN:
            if (kp->sub == B_SYSTEM && safe)
                SYNTAX("system is unsafe");
            break;
        default:
            break;
        }
        return ret(kp->type);
    }
    int c = peek();
    if (c != '(' && infunc && (n = isarg(w)) >= 0) {
        yylval.i = n;
        return ret(ARG);
    }
    yylval.cp = setsymtab(w, "", 0.0, STR | NUM | NOFREE, symtab);
    return ret(c == '(' ? CALL : VAR);
}

// Index of w in the sorted table kp of n entries, or -1.
int binsearch(const char *w, const Keyword *kp, int n)
{
    int low = 0, high = n - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int cond = strcmp(w, kp[mid].word);
        if (cond < 0)
            high = mid - 1;
        else if (cond > 0)
            low = mid + 1;
        else
            return mid;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Literals.

// The byte of an escape after a backslash in a string literal; c is the character after the
// backslash, src the characters after it (get consumes one, 0 at the end; peek looks at it).
template <class Source>
static int escapefrom(Source &src, int c)
{
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case 'n': return '\n';
    case 't': return '\t';
    case 'f': return '\f';
    case 'r': return '\r';
    case 'b': return '\b';
    case 'v': return '\v';
    case 'a': return '\a';
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        int n = c - '0';
        for (int i = 0; i < 2 && isoctal(src.peek()); i++)
            n = 8 * n + src.get() - '0';
        return n & 0xff;
    }
    case 'x': {
        // Up to 98 hex digits; the byte is the low 8 bits of their value. With no digit at
        // all the escape stands for the letter x, like any other unknown escape.
        int n = 0, ndigits = 0;
        while (ndigits < 98 && ishex(src.peek())) {
            int d = src.get();
            n = (n * 16 + (isdigit_c(d) ? d - '0' : (d | 040) - 'a' + 10)) & 0xff;
            ndigits++;
        }
        return ndigits > 0 ? n : 'x';
    }
    default:
        return c;       // \q is q, \/ is /; end of input stores a 0 byte
    }
}

namespace {
struct ProgramText {    // the program text, through the pushback stack
    int get() { return input(); }
    int peek() { return ::peek(); }
};
struct Text {           // a string
    const unsigned char *p;
    int get() { return *p != 0 ? *p++ : 0; }
    int peek() { return *p; }
};
}  // namespace

static int escape(int c)
{
    ProgramText src;
    return escapefrom(src, c);
}

char *litstring(const char *s)
{
    Text src{reinterpret_cast<const unsigned char *>(s)};
    std::string out;
    for (int c; (c = src.get()) != 0;) {
        if (c == '\n') {
            SYNTAX("newline in string %.20s...", s);
        } else if (c != '\\') {
            out += static_cast<char>(c);
        } else if ((c = src.get()) == 0) {
            out += '\\';     // a trailing backslash stands for itself
        } else {
            out += static_cast<char>(escapefrom(src, c));
        }
    }
    return tostring(out.c_str());   // the text ends at the first 0 byte an escape stored
}

// Reads a string literal after its opening quote.
int string()
{
    static char *buf = nullptr;
    static int bufsz = 500;
    if (buf == nullptr && (buf = static_cast<char *>(malloc(bufsz))) == nullptr)
        FATAL("out of space for strings");
    char *bp = buf;
    for (;;) {
        room(&buf, &bufsz, &bp, 500, "string");
        int c = input();
        if (c == '"')
            break;
        switch (c) {
        case '\n': case '\r': case 0:
            *bp = 0;
            SYNTAX("non-terminated string %.10s...", buf);
            if (c == 0)
                FATAL("giving up");
            break;      // the line end is dropped; the literal goes on
        case '\\':
            *bp++ = static_cast<char>(escape(input()));
            break;
        default:
            *bp++ = static_cast<char>(c);
            break;
        }
    }
    *bp = 0;
    std::string name(buf);      // the text ends at the first 0 byte an escape stored
    name += ' ';                // keeps the constant apart from a name of the same spelling
    yylval.cp = setsymtab(name.c_str(), buf, 0.0, STR | NOFREE | CONSTVAL, symtab);
    return ret(STRING);
}

// A copy of a literal's text that stays reachable until the process ends, whether the parser
// compiles it, keeps it in a node, or drops it after a syntax error.
static char *keeptext(const char *s)
{
    static char **texts = nullptr;
    static size_t ntexts = 0, size = 0;
    if (ntexts == size) {
        size_t n = size == 0 ? 64 : 2 * size;
        char **p = static_cast<char **>(realloc(texts, n * sizeof(char *)));
        if (p == nullptr)
            FATAL("out of space for reg expr %.10s...", s);
        texts = p;
        size = n;
    }
    return texts[ntexts++] = tostring(s);
}

// Reads the body of a regular-expression literal; the closing slash is pushed back for the
// parser. Escapes are kept as written for the regular-expression parser.
int regexpr()
{
    static char *buf = nullptr;
    static int bufsz = 500;
    if (buf == nullptr && (buf = static_cast<char *>(malloc(bufsz))) == nullptr)
        FATAL("out of space for rex expr");
    char *bp = buf;
    int c;
    for (;;) {
        int used = static_cast<int>(bp - buf);
        if (used + 3 > bufsz && !adjbuf(&buf, &bufsz, used + 3, 500, &bp, nullptr))
            FATAL("out of space for reg expr %.10s...", buf);
        c = input();
        if (c == '/' || c == 0)
            break;
        if (c == '\n') {
            *bp = 0;
            SYNTAX("newline in regular expression %.10s...", buf);
            unput('\n');
            break;
        }
        *bp++ = static_cast<char>(c);
        if (c == '\\')
            *bp++ = static_cast<char>(input());
    }
    *bp = 0;
    yylval.s = keeptext(buf);
    unput('/');
    return ret(posixmode ? EREXPR : REGEXPR);
}
