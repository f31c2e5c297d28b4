// lex_test.cpp: the lexer's character layer (pushback, context ring, line count), raw items,
// the keyword search, and the operator table the parsed nodes are run through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "awk.h"
#include "eval.h"
#include "lex.h"
#include "proctab.h"
#include "tree.h"

namespace {

// Reads the rest of the current program text, leaving the lexer at its end.
std::string drain()
{
    std::string s;
    for (int c; (c = input()) != 0;)
        s += static_cast<char>(c);
    return s;
}

// Scans raw items of text; each is rendered as its kind and its text.
std::string items(const char *text)
{
    static char prog[256];
    snprintf(prog, sizeof prog, "%s", text);
    lexprog = prog;
    int size = 8;       // small, so that long names and numbers grow the buffer
    char *buf = static_cast<char *>(malloc(size));
    std::string out;
    for (int c; (c = gettok(&buf, &size)) != 0;) {
        if (c == ' ')
            continue;
        out += c == 'a' ? "name:" : c == '0' ? "num:" : "char:";
        out += buf;
        out += ' ';
    }
    free(buf);
    return out;
}

}  // namespace

TEST(Lexer, PushbackIsReadAgainInOrderAndKeepsTheLineCount)
{
    static char prog[] = "ab\ncd";
    lexprog = prog;
    int line = lineno;
    EXPECT_EQ(input(), 'a');
    EXPECT_EQ(peek(), 'b');
    EXPECT_EQ(input(), 'b');
    EXPECT_EQ(input(), '\n');
    EXPECT_EQ(lineno, line + 1);
    unput('\n');
    EXPECT_EQ(lineno, line);            // a newline pushed back is not counted twice
    unputstr("xy");
    EXPECT_EQ(drain(), "xy\ncd");
    EXPECT_EQ(lineno, line + 1);
    EXPECT_EQ(input(), 0);              // the end keeps yielding 0
    EXPECT_EQ(input(), 0);
}

TEST(Lexer, TheRingHoldsWhatWasConsumedNetOfPushback)
{
    static char prog[] = "hello";
    lexprog = prog;
    ep = ebuf;
    drain();                            // "hello" and the final 0
    unput(0);
    unput('o');
    EXPECT_EQ(std::string(ebuf, ep), "hell");
    EXPECT_EQ(drain(), "o");
    EXPECT_EQ(std::string(ebuf, ep - 1), "hello");
}

TEST(Lexer, TheRingWrapsAfter300Bytes)
{
    static char prog[400];
    memset(prog, 'x', 350);
    prog[349] = 'z';
    prog[350] = 0;
    lexprog = prog;
    ep = ebuf;
    for (int i = 0; i < 350; i++)
        input();
    EXPECT_EQ(ep - ebuf, 50);
    EXPECT_EQ(ep[-1], 'z');
    drain();
}

TEST(Lexer, RawItems)
{
    struct { const char *text, *want; } rows[] = {
        {"1e5", "num:1e5 "},
        {"1e", "num:1 name:e "},
        {"1+2", "num:1 char:+ num:2 "},
        {"1.2.3", "num:1.2 num:.3 "},
        {"0x1A", "num:0 name:x1A "},
        {".5 5.", "num:.5 num:5. "},
        {".x", "char:. name:x "},
        {"1e+-e", "num:1 name:e char:+ char:- name:e "},
        {"a_b1 _c", "name:a_b1 name:_c "},
        {"averyveryverylongname", "name:averyveryverylongname "},
        {"123456789012345", "num:123456789012345 "},
        {"$x", "char:$ name:x "},
    };
    for (const auto &r : rows)
        EXPECT_EQ(items(r.text), r.want) << r.text;
}

TEST(Lexer, KeywordSearch)
{
    static const Keyword tab[] = {{"BEGIN", 1, 1}, {"do", 2, 2}, {"in", 3, 3}, {"while", 4, 4}};
    struct { const char *w; int want; } rows[] = {
        {"BEGIN", 0}, {"do", 1}, {"in", 2}, {"while", 3},
        {"begin", -1}, {"d", -1}, {"dox", -1}, {"", -1}, {"zzz", -1}, {"AAA", -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(binsearch(r.w, tab, 4), r.want) << r.w;
    EXPECT_EQ(binsearch("x", tab, 0), -1);
}

TEST(OperatorTable, NamesAndNonExecutableTokens)
{
    EXPECT_STREQ(tokname(FIRSTTOKEN), "FIRSTTOKEN");
    EXPECT_STREQ(tokname(LASTTOKEN), "LASTTOKEN");
    EXPECT_STREQ(tokname(GETLINE), "GETLINE");
    EXPECT_STREQ(tokname(INDIRECT), "INDIRECT");
    EXPECT_STREQ(tokname(59), "token 59");
    EXPECT_STREQ(tokname(349), "token 349");
    // Exactly these tokens never stand as an executable operator.
    const int none[] = {FIRSTTOKEN, XBEGIN, XEND, NL, MATCHOP, FINAL, DOT, ALL, CCL, NCCL,
                        CHAR, OR, STAR, QUEST, PLUS, APPEND, FUNC, LSUBSTR, ASGNOP, ELSE, VAR,
                        IVAR, NUMBER, STRING, REGEXPR, DECR, INCR, LASTTOKEN};
    for (int t = FIRSTTOKEN; t <= LASTTOKEN; t++) {
        bool want = std::find(std::begin(none), std::end(none), t) != std::end(none);
        EXPECT_EQ(proctab[t - FIRSTTOKEN] == nullproc, want) << tokname(t);
    }
    // Operators that share a function.
    EXPECT_EQ(proctab[NOT - FIRSTTOKEN], proctab[AND - FIRSTTOKEN]);
    EXPECT_EQ(proctab[MATCHFCN - FIRSTTOKEN], proctab[MATCH - FIRSTTOKEN]);
    EXPECT_EQ(proctab[POWER - FIRSTTOKEN], proctab[ADD - FIRSTTOKEN]);
    EXPECT_EQ(proctab[POWEQ - FIRSTTOKEN], proctab[ASSIGN - FIRSTTOKEN]);
    EXPECT_EQ(proctab[RETURN - FIRSTTOKEN], proctab[BREAK - FIRSTTOKEN]);
    EXPECT_EQ(proctab[PROGRAM - FIRSTTOKEN], program);
}

TEST(Tree, LinkumAppendsWholeChains)
{
    int saved = errorflag;
    errorflag = 0;
    Node *a = stat1(NEXT, nullptr), *b = stat1(NEXT, nullptr);
    Node *c = stat1(NEXT, nullptr), *d = stat1(NEXT, nullptr);
    EXPECT_EQ(linkum(nullptr, nullptr), nullptr);
    EXPECT_EQ(linkum(a, nullptr), a);
    EXPECT_EQ(linkum(nullptr, a), a);
    EXPECT_EQ(linkum(c, d), c);         // c -> d
    EXPECT_EQ(linkum(a, b), a);         // a -> b
    EXPECT_EQ(linkum(a, c), a);         // a -> b -> c -> d
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, d);
    EXPECT_EQ(d->next, nullptr);
    Node *e = stat1(NEXT, nullptr);
    errorflag = 2;                      // after an error nothing is joined
    EXPECT_EQ(linkum(a, e), a);
    EXPECT_EQ(d->next, nullptr);
    errorflag = 0;
    EXPECT_EQ(linkum(b, e), b);         // appending from the middle reaches the same end
    EXPECT_EQ(d->next, e);
    errorflag = saved;
}

TEST(Tree, ConstructorsFillKindOperatorAndSlots)
{
    Node *x = op3(CONDEXPR, itonp(1), itonp(-2), itonp(3));
    EXPECT_EQ(x->kind, NODE_EXPR);
    EXPECT_EQ(x->op, CONDEXPR);
    EXPECT_EQ(ptoi(x->args[0]), 1);
    EXPECT_EQ(ptoi(x->args[1]), -2);
    EXPECT_EQ(ptoi(x->args[2]), 3);
    EXPECT_EQ(x->next, nullptr);
    EXPECT_EQ(exptostat(x), x);
    EXPECT_EQ(x->kind, NODE_STAT);
    Node *s = stat4(FOR, nullptr, nullptr, nullptr, x);
    EXPECT_EQ(s->kind, NODE_STAT);
    EXPECT_EQ(s->args[3], x);
}
