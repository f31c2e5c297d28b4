// regex_parse.cpp: the text of a regular expression turned into a tree of positions.
// Recursive descent over the tokens of relex; bracket expressions are expanded to member lists.
//
// Tree shapes: leaves are CHAR (code in args[1]), DOT, ALL, CCL and NCCL (class text in
// args[1]); STAR, PLUS and QUEST hold their operand in args[0]; CAT and OR hold both parts.
// "^" is the CHAR leaf LINESTART (the start marker, which is no byte value), "$" the CHAR
// leaf 0, and "()" an empty CCL, which is the empty regular expression. Runs of
// concatenation and of alternation are built as balanced trees (both operators are
// associative, so the language and the left-to-right numbering of the leaves are unchanged);
// with nesting bounded by MAXRENEST this keeps every recursive walk of the tree shallow even
// for patterns several megabytes long, which are refused by the MAXRELEAVES limit before they
// cost much.
//
// Under --posix an interval {m}, {m,} or {m,n} after an operand is written out in the tree as
// copies of the operand (see repeat); the leaves the copies would add are counted against
// MAXRELEAVES before anything is copied, so a short pattern cannot make a huge tree.
//
// Under --utf8 the pattern is read as UTF-8 characters: a multi-byte character is one operand
// (its bytes in a CAT), and "." and bracket expressions become the trees of regex_utf8.cpp,
// which match one whole character each.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "awk.h"
#include "buffer.h"
#include "cell.h"
#include "dfa.h"
#include "diag.h"
#include "regex_internal.h"
#include "regex_utf8.h"
#include "utf8.h"

const CharClass charclasses[] = {
    {"alnum", 5, "0-9A-Za-z"},
    {"alpha", 5, "A-Za-z"},
    {"blank", 5, " \t"},
    {"cntrl", 5, "\001-\037\177"},
    {"digit", 5, "0-9"},
    {"graph", 5, "!-~"},
    {"lower", 5, "a-z"},
    {"print", 5, " !-~"},
    {"punct", 5, "!-/:-@[-`{-~"},
    {"space", 5, " \f\n\r\t\v"},
    {"upper", 5, "A-Z"},
    {"xdigit", 6, "0-9A-Fa-f"},
    {nullptr, 0, nullptr},
};

// Parser state for the pattern being parsed.
static const char *prestr;  // the unread rest of the pattern
static const char *lastre;  // the whole pattern, for messages
static const char *reend;   // its terminating NUL
static int rtok;            // current token
static int rlxval;          // its character code when it is CHAR
static char *rlxstr;        // owned raw class text when it is CCL or NCCL
static int nestdepth;       // groups open around the current token
static int leafcount;       // leaves made so far
static int rlxmin, rlxmax;  // the counts of the current token when it is an interval ('{');
                            // rlxmax is -1 for {m,}
static const char *rlxbrace;    // where that interval's "{" is in the pattern

static Node *regexp();
static Node *primary();
static Node *concat(Node *np);
static Node *alt(Node *np);
static Node *unary(Node *np);
static int relex();

[[noreturn]] void overflo(const char *s) {
    FATAL("regular expression too big: %.30s...", s);
}

Node *renode(int op, Node *left, Node *right) {
    Node *n = static_cast<Node *>(calloc(1, sizeof(Node) + 2 * sizeof(Node *)));
    if (n == nullptr)
        overflo("out of space in reparse");
    n->op = op;
    n->args[0] = left;
    n->args[1] = right;
    return n;
}

static Node *leaf(int op, Node *value) {
    if (++leafcount > MAXRELEAVES)
        overflo(lastre);
    return renode(op, nullptr, value);
}

Node *reparseleaf(int op, Node *value) {
    return leaf(op, value);
}

Node *reparse(const char *p) {
    if (dbg)
        printf("reparse <%s>\n", p);
    lastre = prestr = p;
    reend = p + strlen(p);
    nestdepth = 0;
    leafcount = 0;
    rtok = relex();
    if (rtok == 0)
        FATAL("empty regular expression");
    Node *np = regexp();
    if (rtok != 0)
        FATAL("syntax error in regular expression %s at %s", lastre, prestr);
    return np;
}

// Under --posix a bracket expression with no members (such as "[z-a]") matches no character,
// where the empty class leaf would be the empty regular expression: it becomes the complement
// of every byte.
static void nomatch(Node *np) {
    char all[256];
    for (int c = 1; c < 256; c++)
        all[c - 1] = static_cast<char>(c);
    all[255] = '\0';
    free(np->args[1]);
    np->op = NCCL;
    np->args[1] = reinterpret_cast<Node *>(tostring(all));
}

static Node *regexp() {
    return alt(concat(primary()));
}

static Node *primary() {
    Node *np;
    switch (rtok) {
    case CHAR:      // under --utf8 a code point, which may stand for several bytes
        np = utf8mode && rlxval >= 0x80 ? u8charnode(rlxval) : leaf(CHAR, itonp(rlxval));
        rtok = relex();
        return unary(np);
    case DOT:
    case ALL:
        np = rtok == DOT && utf8mode ? u8dotnode() : leaf(rtok, nullptr);
        rtok = relex();
        return unary(np);
    case CCL:
    case NCCL:
        np = utf8mode ? u8classnode(rlxstr, rtok == NCCL)
                      : leaf(rtok, reinterpret_cast<Node *>(cclenter(rlxstr)));
        rlxstr = nullptr;
        if (posixmode && np->op == CCL && *reinterpret_cast<char *>(np->args[1]) == '\0')
            nomatch(np);
        rtok = relex();
        return unary(np);
    case '^':
        rtok = relex();
        np = leaf(CHAR, itonp(LINESTART));
        return rtok == '{' ? np : unary(np);    // an anchor is not repeated: "{" is a brace
    case '$':
        rtok = relex();
        np = leaf(CHAR, itonp(0));
        return rtok == '{' ? np : unary(np);
    case '{':       // an interval with nothing to repeat: the "{" is an ordinary character
        prestr = rlxbrace + 1;
        rtok = relex();
        return unary(leaf(CHAR, itonp('{')));
    case '(':
        if (++nestdepth > MAXRENEST)
            overflo(lastre);
        rtok = relex();
        if (rtok == ')') {      // "()": the empty regular expression
            rtok = relex();
            nestdepth--;
            return unary(leaf(CCL, reinterpret_cast<Node *>(tostring(""))));
        }
        np = regexp();
        if (rtok != ')')
            FATAL("syntax error in regular expression %s at %s", lastre, prestr);
        rtok = relex();
        nestdepth--;
        return unary(np);
    default:
        FATAL("illegal primary in regular expression %s at %s", lastre, prestr);
    }
}

static Node *repeat(Node *np, int m, int n);

// A run of repetition operators applies to one operand. Repeating a repetition changes
// nothing ("a**" is "a*", "a??" is "a?") and any mixture of two kinds is a star, so a run
// becomes a single node however long it is. An interval (only under --posix) applies to what
// the run has built so far.
static Node *unary(Node *np) {
    int op = 0;
    while (rtok == STAR || rtok == PLUS || rtok == QUEST || rtok == '{') {
        if (rtok == '{') {
            if (op != 0)
                np = renode(op, np, nullptr);
            op = 0;
            np = repeat(np, rlxmin, rlxmax);
        } else {
            op = (op == 0 || op == rtok) ? rtok : STAR;
        }
        rtok = relex();
    }
    return op ? renode(op, np, nullptr) : np;
}

// The parts items[lo..hi) joined by op as a balanced tree, leaves kept in order.
static Node *balance(const std::vector<Node *> &items, size_t lo, size_t hi, int op) {
    if (hi - lo == 1)
        return items[lo];
    size_t mid = lo + (hi - lo) / 2;
    return renode(op, balance(items, lo, mid, op), balance(items, mid, hi, op));
}

// Under --posix "^" is an anchor anywhere ("a^b" never matches), and a "{" after an anchor
// is a brace.
static bool beginsprimary(int t) {
    return t == CHAR || t == DOT || t == ALL || t == CCL || t == NCCL || t == '$' || t == '(' ||
           (posixmode && (t == '^' || t == '{'));
}

static Node *concat(Node *np) {
    if (!beginsprimary(rtok))
        return np;
    std::vector<Node *> items{np};
    while (beginsprimary(rtok))
        items.push_back(primary());
    return balance(items, 0, items.size(), CAT);
}

static Node *alt(Node *np) {
    if (rtok != OR)
        return np;
    std::vector<Node *> items{np};
    while (rtok == OR) {
        rtok = relex();
        items.push_back(concat(primary()));
    }
    return balance(items, 0, items.size(), OR);
}

// ---------------------------------------------------------------------------------------------
// Intervals.

static int countleaves(const Node *p) {
    switch (p->op) {
    case CAT:
    case OR:
        return countleaves(p->args[0]) + countleaves(p->args[1]);
    case STAR:
    case PLUS:
    case QUEST:
        return countleaves(p->args[0]);
    default:
        return 1;
    }
}

// Frees the tree p with its class texts (freetr leaves those to the automaton).
static void discard(Node *p) {
    if (p->op == CAT || p->op == OR) {
        discard(p->args[0]);
        discard(p->args[1]);
    } else if (p->op == STAR || p->op == PLUS || p->op == QUEST) {
        discard(p->args[0]);
    } else if (p->op == CCL || p->op == NCCL) {
        free(p->args[1]);
    }
    free(p);
}

// A copy of the tree p; class texts are copied too, since every leaf owns its own.
static Node *copytree(const Node *p) {
    switch (p->op) {
    case CAT:
    case OR:
        return renode(p->op, copytree(p->args[0]), copytree(p->args[1]));
    case STAR:
    case PLUS:
    case QUEST:
        return renode(p->op, copytree(p->args[0]), nullptr);
    case CCL:
    case NCCL:
        leafcount++;
        return renode(p->op, nullptr,
                      reinterpret_cast<Node *>(tostring(reinterpret_cast<const char *>(p->args[1]))));
    default:
        leafcount++;
        return renode(p->op, nullptr, p->args[1]);
    }
}

// np repeated m to n times (n is -1 for no upper bound), taking np over. The m copies are
// concatenated, followed by X+ for {m,} or by the optional tail (X(X(X)?)?)? of n-m copies,
// nested so that each copy is followed by at most the next one: the follow sets stay small
// whatever the counts. Fatal when the copies would exceed MAXRELEAVES.
static Node *repeat(Node *np, int m, int n) {
    if (n == 0) {       // {0} and {0,0}: the empty regular expression
        leafcount -= countleaves(np);
        discard(np);
        return leaf(CCL, reinterpret_cast<Node *>(tostring("")));
    }
    if (m <= 1 && n <= 1)   // {0,}, {1,}, {0,1}, {1}: one operator or none
        return m == 0 ? renode(n < 0 ? STAR : QUEST, np, nullptr)
                      : (n < 0 ? renode(PLUS, np, nullptr) : np);
    int copies = n < 0 ? m : n;
    if (leafcount + static_cast<long>(countleaves(np)) * (copies - 1) > MAXRELEAVES)
        overflo(lastre);
    std::vector<Node *> xs{np};
    for (int i = 1; i < copies; i++)
        xs.push_back(copytree(np));
    if (n < 0) {
        xs.back() = renode(PLUS, xs.back(), nullptr);
    } else if (n > m) {
        Node *tail = renode(QUEST, xs.back(), nullptr);
        for (int i = n - 2; i >= m; i--)
            tail = renode(QUEST, renode(CAT, xs[i], tail), nullptr);
        xs.resize(m);
        xs.push_back(tail);
    }
    return balance(xs, 0, xs.size(), CAT);
}

// After a "{" under --posix: an interval {m}, {m,} or {m,n} with counts of decimal digits
// makes the token '{' with the counts in rlxmin and rlxmax; anything else leaves the "{" an
// ordinary character (returns 0, prestr unchanged). Counts above 255, or m above n, are fatal.
static int interval() {
    const char *p = prestr;
    auto count = [&p]() {
        int v = 0;
        for (; *p >= '0' && *p <= '9'; p++)
            v = v > 1000 ? v : 10 * v + (*p - '0');
        return v;
    };
    if (!(*p >= '0' && *p <= '9'))
        return 0;
    int m = count(), n = m;
    if (*p == ',') {
        p++;
        n = (*p >= '0' && *p <= '9') ? count() : -1;
    }
    if (*p != '}')
        return 0;
    if (m > 255 || n > 255 || (n >= 0 && m > n))
        FATAL("invalid interval in regular expression %s at %s", lastre, prestr - 1);
    rlxbrace = prestr - 1;
    rlxmin = m;
    rlxmax = n;
    prestr = p + 1;
    return '{';
}

// ---------------------------------------------------------------------------------------------
// The pattern lexer.

int hexstr(const char **pp) {
    const char *p = *pp;
    int n = 0;
    for (int i = 0; i < 2; i++, p++) {
        int c = static_cast<unsigned char>(*p);
        if (c >= '0' && c <= '9')
            n = 16 * n + c - '0';
        else if (c >= 'a' && c <= 'f')
            n = 16 * n + c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            n = 16 * n + c - 'A' + 10;
        else
            break;
    }
    *pp = p;
    return n;
}

// A backslash as the very last byte stands for itself and *pp stays on the NUL. An octal
// escape takes at most three digits and only as many as keep the value a byte: "\400" is a
// space followed by "0".
int quoted(const char **pp) {
    const char *p = *pp;
    int c = static_cast<unsigned char>(*p);
    if (c == 0)
        return '\\';
    p++;
    switch (c) {
    case 't': c = '\t'; break;
    case 'n': c = '\n'; break;
    case 'f': c = '\f'; break;
    case 'r': c = '\r'; break;
    case 'b': c = '\b'; break;
    case '\\': c = '\\'; break;
    case 'x': c = hexstr(&p); break;
    case 'a': c = posixmode ? '\a' : c; break;
    case 'v': c = posixmode ? '\v' : c; break;
    default:
        if (c >= '0' && c <= '7') {
            int n = c - '0';
            for (int i = 0; i < 2 && *p >= '0' && *p <= '7' && 8 * n + (*p - '0') <= 255; i++, p++)
                n = 8 * n + (*p - '0');
            c = n;
        }
        break;
    }
    *pp = p;
    return c;
}

static char *ccbuf;         // bracket expressions collected by relex; lives for the run
static int ccbufsz = 100;

// After the "[": collect the raw class text up to the closing "]", replacing [:name:] groups
// by their class text. Returns CCL or NCCL with the text in rlxstr.
static int bracket() {
    if (ccbuf == nullptr && (ccbuf = static_cast<char *>(malloc(ccbufsz))) == nullptr)
        FATAL("out of space in reg expr %.10s..", lastre);
    int negated = 0;
    if (*prestr == '^') {
        negated = 1;
        prestr++;
    }
    long need = 2L * (reend - prestr) + 1;
    if (need > INT_MAX)
        overflo(lastre);
    char *bp = ccbuf;
    if (!adjbuf(&ccbuf, &ccbufsz, static_cast<int>(need), 0, &bp, nullptr))
        FATAL("out of space for reg expr %.10s...", lastre);
    for (int n;;) {
        int c = static_cast<unsigned char>(*prestr++);
        if (c == '\\') {
            *bp++ = '\\';
            if ((c = static_cast<unsigned char>(*prestr++)) == '\0')
                FATAL("nonterminated character class %.20s...", lastre);
            *bp++ = static_cast<char>(c);
        } else if (c == '[' && *prestr == ':') {
            const CharClass *cc;
            for (cc = charclasses; cc->cc_name != nullptr; cc++)
                if (strncmp(prestr + 1, cc->cc_name, cc->cc_namelen) == 0 &&
                    prestr[1 + cc->cc_namelen] == ':' && prestr[2 + cc->cc_namelen] == ']')
                    break;
            if (cc->cc_name != nullptr) {
                prestr += cc->cc_namelen + 3;
                for (const char *e = cc->cc_expand; *e; e++)
                    *bp++ = *e;
            } else {
                *bp++ = static_cast<char>(c);
            }
        } else if (c == '[' && posixmode && (*prestr == '.' || *prestr == '=') &&
                   prestr[1] != '\0' && prestr[1 + (n = utf8mode ? u8len(prestr + 1) : 1)] ==
                   *prestr && prestr[2 + n] == ']') {
            // [.c.] and [=c=] stand for the character c (under --utf8 one of up to 4 bytes),
            // kept as octal escapes so that it is taken as that character, never as a range
            // or an escape. 4 bytes for each of the n+4 read stay within the buffer's bound.
            for (int i = 0; i < n; i++) {
                char esc[8];
                snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(prestr[1 + i]));
                memcpy(bp, esc, 4);
                bp += 4;
            }
            prestr += n + 3;
        } else if (c == '\0') {
            FATAL("nonterminated character class %.20s", lastre);
        } else if (bp == ccbuf) {
            *bp++ = static_cast<char>(c);   // a "]" first is a member
        } else if (c == ']') {
            *bp = '\0';
            rlxstr = tostring(ccbuf);
            return negated ? NCCL : CCL;
        } else {
            *bp++ = static_cast<char>(c);
        }
    }
}

static int relex() {
    int c = static_cast<unsigned char>(*prestr++);
    switch (c) {
    case '\0':
        prestr--;
        return 0;
    case '|': return OR;
    case '*': return STAR;
    case '+': return PLUS;
    case '?': return QUEST;
    case '.': return DOT;
    case '^':
    case '$':
    case '(':
    case ')':
        return c;
    case '\\':
        rlxval = quoted(&prestr);
        break;
    case '[':
        return bracket();
    case '{':
        if (posixmode && interval())
            return '{';
        rlxval = c;
        return CHAR;
    default:
        rlxval = c;
        break;
    }
    if (utf8mode && rlxval >= 0x80)     // the bytes that continue a character belong to it
        rlxval = u8gather(&prestr, rlxval);
    return CHAR;
}

// ---------------------------------------------------------------------------------------------
// Class expansion.

static char *clbuf;         // expanded classes; lives for the run
static int clbufsz = 100;

static void clput(int &i, int c, const char *rest, int which) {
    char *bp = clbuf + i;
    if (!adjbuf(&clbuf, &clbufsz, i + 2, 100, &bp, nullptr))
        FATAL("out of space for character class [%.10s...] %d", rest, which);
    clbuf[i++] = static_cast<char>(c);
}

// Keep the first occurrence of each byte, so a class text never exceeds 255 bytes and the
// membership test stays short however the class was written.
static void dedupe(char *s) {
    bool seen[256] = {};
    char *o = s;
    for (; *s; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (!seen[c]) {
            seen[c] = true;
            *o++ = *s;
        }
    }
    *o = '\0';
}

// Bytes of value 0 cannot be members (class texts are NUL-terminated), so they are left out;
// a "-" right after one is an ordinary member.
char *cclenter(char *raw) {
    if (clbuf == nullptr && (clbuf = static_cast<char *>(malloc(clbufsz))) == nullptr)
        FATAL("out of space for character class [%.10s...] 1", raw);
    const char *p = raw;
    int i = 0;
    int last = -1;      // the last byte decoded, -1 before the first
    while (*p) {
        int c = static_cast<unsigned char>(*p++);
        if (c == '\\') {
            c = quoted(&p);
        } else if (c == '-' && i > 0 && last > 0 && *p != '\0') {
            int lo = static_cast<unsigned char>(clbuf[i - 1]);
            int hi = static_cast<unsigned char>(*p++);
            if (hi == '\\')
                hi = quoted(&p);
            if (lo > hi) {
                i--;    // a reversed range contributes nothing, not even its start
                last = i > 0 ? static_cast<unsigned char>(clbuf[i - 1]) : -1;
                continue;
            }
            while (lo < hi)
                clput(i, ++lo, p, 2);
            last = hi;
            continue;
        }
        last = c;
        if (c != 0)
            clput(i, c, p, 3);
    }
    clbuf[i] = '\0';
    dedupe(clbuf);
    if (dbg)
        printf("cclenter: in = |%s|, out = |%s|\n", raw, clbuf);
    free(raw);
    return tostring(clbuf);
}
