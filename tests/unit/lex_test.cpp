// lex_test.cpp: the front end. The lexer's character layer (pushback, context ring, line
// count), raw items and the keyword search; the operator table; list linking; and the trees the
// grammar builds, compared as one-line dumps.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "awk.h"
#include "eval.h"
#include "fields.h"
#include "lex.h"
#include "parser.h"
#include "proctab.h"
#include "symtab.h"
#include "tree.h"

namespace {

// Reads the rest of the current program text, leaving the lexer at its end.
std::string drain()
{
    std::string s;
    // input() returns 0 at the end of the text, which ends the loop. That 0 is consumed as well,
    // so it takes a place in the context ring, though it is not part of the returned string.
    for (int c; (c = input()) != 0;)
        s += static_cast<char>(c);
    return s;
}

// Scans raw items of text; each is rendered as its kind and its text.
std::string items(const char *text)
{
    // Static, because lexprog still points into this buffer after the function returns. Text
    // beyond 255 characters would be cut off.
    static char prog[256];
    snprintf(prog, sizeof prog, "%s", text);
    lexprog = prog;
    int size = 8;       // small, so that long names and numbers grow the buffer
    // The buffer comes from malloc and is handed over by address together with its size, since
    // gettok may move it while growing it. The pointer freed below is therefore whatever gettok
    // left in buf, not necessarily this one.
    char *buf = static_cast<char *>(malloc(size));
    std::string out;
    for (int c; (c = gettok(&buf, &size)) != 0;) {
        // Blanks come back as items of their own and are dropped here, so ".5 5." renders as two
        // numbers with nothing between them.
        if (c == ' ')
            continue;
        // gettok returns 'a' for a name and '0' for a number. Other results count as single
        // characters, and the text is taken from buf in the three cases alike.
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
    // lineno is a global that earlier tests may have moved, so the checks below compare against
    // its value at this point rather than a fixed number.
    int line = lineno;
    EXPECT_EQ(input(), 'a');
    // peek shows the next character without consuming it: the input() that follows returns the
    // same 'b'.
    EXPECT_EQ(peek(), 'b');
    EXPECT_EQ(input(), 'b');
    EXPECT_EQ(input(), '\n');
    EXPECT_EQ(lineno, line + 1);
    // Pushing the newline back takes lineno down by one, and reading it again in drain() takes it
    // up again, so the line is counted once in the end.
    unput('\n');
    EXPECT_EQ(lineno, line);            // a newline pushed back is not counted twice
    // Pushed-back text is read before what was pushed back earlier. "xy" therefore comes out ahead
    // of the newline, then the unread "cd" follows.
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
    // Rewinding ep to the start of the ring makes the bytes from ebuf to ep exactly those consumed
    // in this test.
    ep = ebuf;
    drain();                            // "hello" and the final 0
    // Characters go back in the reverse of the order they were read. Six bytes were consumed,
    // "hello" and the 0; taking back the 0 and the 'o' moves ep down by two and leaves the four
    // bytes "hell".
    unput(0);
    unput('o');
    EXPECT_EQ(std::string(ebuf, ep), "hell");
    EXPECT_EQ(drain(), "o");
    // The second drain() put the 'o' and the final 0 into the ring again, so ep - 1 leaves out the
    // 0.
    EXPECT_EQ(std::string(ebuf, ep - 1), "hello");
}

TEST(Lexer, TheRingWrapsAfter300Bytes)
{
    static char prog[400];
    memset(prog, 'x', 350);
    // The last byte read differs from the rest so that its slot can be recognised. It is byte
    // number 349 counting from 0, and with a ring of 300 it lands in slot 349 - 300 = 49.
    prog[349] = 'z';
    prog[350] = 0;
    lexprog = prog;
    ep = ebuf;
    for (int i = 0; i < 350; i++)
        input();
    // After 350 bytes ep has passed the end of the ring once and stands at 350 - 300 = 50, just
    // behind the 'z' in slot 49.
    EXPECT_EQ(ep - ebuf, 50);
    EXPECT_EQ(ep[-1], 'z');
    drain();
}

TEST(Lexer, RawItems)
{
    // A number takes in as much as still reads as a decimal number, and the rest is scanned
    // afresh. In "1e" no digit follows the e, so the number is 1 and e becomes a name; "1e+-e"
    // gives back the sign as well. A second point starts a new number, as in "1.2.3", and 0x is no
    // prefix: "0x1A" is 0 followed by the name x1A.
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
    // A binary search needs the table sorted by byte value, which puts capitals before small
    // letters. The result is an index and not a stored number: "BEGIN" gives 0 although its entry
    // holds 1.
    static const Keyword tab[] = {{"BEGIN", 1, 1}, {"do", 2, 2}, {"in", 3, 3}, {"while", 4, 4}};
    // The misses take in a word in the wrong case, a prefix of an entry, an entry with a letter
    // added, the empty word, and words that sort before the first entry and after the last.
    struct { const char *w; int want; } rows[] = {
        {"BEGIN", 0}, {"do", 1}, {"in", 2}, {"while", 3},
        {"begin", -1}, {"d", -1}, {"dox", -1}, {"", -1}, {"zzz", -1}, {"AAA", -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(binsearch(r.w, tab, 4), r.want) << r.w;
    // With a length of 0 the search must report a miss without looking at an entry.
    EXPECT_EQ(binsearch("x", tab, 0), -1);
}

TEST(OperatorTable, NamesAndNonExecutableTokens)
{
    EXPECT_STREQ(tokname(FIRSTTOKEN), "FIRSTTOKEN");
    EXPECT_STREQ(tokname(LASTTOKEN), "LASTTOKEN");
    EXPECT_STREQ(tokname(GETLINE), "GETLINE");
    EXPECT_STREQ(tokname(INDIRECT), "INDIRECT");
    // A number that has no token name is rendered as the word token and the number itself.
    EXPECT_STREQ(tokname(59), "token 59");
    EXPECT_STREQ(tokname(349), "token 349");
    // Exactly these tokens never stand as an executable operator.
    const int none[] = {FIRSTTOKEN, XBEGIN, XEND, NL, MATCHOP, FINAL, DOT, ALL, CCL, NCCL,
                        CHAR, OR, STAR, QUEST, PLUS, APPEND, FUNC, LSUBSTR, ASGNOP, ELSE, VAR,
                        IVAR, NUMBER, STRING, REGEXPR, DECR, INCR, LASTTOKEN};
    // proctab is indexed by the token less FIRSTTOKEN, and the loop includes both end markers.
    // Comparing the two truth values catches errors both ways: a listed token that has a function
    // and an unlisted one that has none. A new token without a function must be added to the list.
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
    // linkum looks at the global errorflag, so it is cleared for the joins below and given back at
    // the end for the tests that follow.
    int saved = errorflag;
    errorflag = 0;
    Node *a = stat1(NEXT, nullptr), *b = stat1(NEXT, nullptr);
    Node *c = stat1(NEXT, nullptr), *d = stat1(NEXT, nullptr);
    // With one side null the other comes back unchanged, which lets a list be built up from
    // nothing.
    EXPECT_EQ(linkum(nullptr, nullptr), nullptr);
    EXPECT_EQ(linkum(a, nullptr), a);
    EXPECT_EQ(linkum(nullptr, a), a);
    // c and d are joined first, so that joining a and c later shows a whole chain being hung on
    // the end of another, not just one node.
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
    // linkum walks from b through c to d before it attaches e, and returns the node it was given,
    // which here is not the head of the list.
    EXPECT_EQ(linkum(b, e), b);         // appending from the middle reaches the same end
    EXPECT_EQ(d->next, e);
    errorflag = saved;
}

TEST(Tree, ConstructorsFillKindOperatorAndSlots)
{
    // itonp stores a plain integer in a node slot and ptoi reads it back, the negative -2
    // included. Those slots are not pointers and must not be followed.
    Node *x = op3(CONDEXPR, itonp(1), itonp(-2), itonp(3));
    EXPECT_EQ(x->kind, NODE_EXPR);
    EXPECT_EQ(x->op, CONDEXPR);
    EXPECT_EQ(ptoi(x->args[0]), 1);
    EXPECT_EQ(ptoi(x->args[1]), -2);
    EXPECT_EQ(ptoi(x->args[2]), 3);
    EXPECT_EQ(x->next, nullptr);
    // exptostat changes the kind in place and returns the same node, so x itself is a statement
    // from here on.
    EXPECT_EQ(exptostat(x), x);
    EXPECT_EQ(x->kind, NODE_STAT);
    Node *s = stat4(FOR, nullptr, nullptr, nullptr, x);
    EXPECT_EQ(s->kind, NODE_STAT);
    EXPECT_EQ(s->args[3], x);
}

// ---------------------------------------------------------------------------------------------
// Trees. Each program is parsed in a child process, so every parse starts from fresh state,
// and the statements of its BEGIN action are dumped: (OP slot ...), a leaf as its name (a
// string constant quoted, the constant that is both "" and 0 as null), a list as [a b], an
// automaton as /text/ followed by its fixed-start flag, markers by name.

namespace {

// Declared ahead because dumpone and dump call each other: a slot can hold a list, and a list is
// made of single nodes.
std::string dump(Node *n);

std::string dumpfa(Node *slot)
{
    // The slot is typed as a node but holds a compiled automaton. Callers must check the node's
    // mode first, because the cast is valid only for a pattern compiled at parse time.
    fa *f = reinterpret_cast<fa *>(slot);
    return "/" + std::string(f->source) + "/" + std::to_string(f->fixedstart);
}

std::string dumpmarker(Node *slot)
{
    // A redirection slot holds an integer: 0 for none, the character '|' for a pipe, or a token
    // such as GT, LT or APPEND. The character is rendered here since tokname is for tokens.
    int m = ptoi(slot);
    if (m == 0)
        return "nil";
    if (m == '|')
        return "|";
    return tokname(m);
}

std::string dumpleaf(Node *n)
{
    // Compared by address before the cell is read, so that this shared constant is told apart from
    // an ordinary 0 or "" written in a program.
    if (n == nullnode)
        return "null";
    Cell *c = reinterpret_cast<Cell *>(n->args[0]);
    size_t len = strlen(c->name);
    // The name of a string constant's cell ends in a blank, which sets it apart from a variable or
    // number, and its text is taken from sval. The length test keeps the index from going below 0
    // for an empty name.
    if (len > 0 && c->name[len - 1] == ' ')    // a string constant
        return "\"" + std::string(c->sval) + "\"";
    return c->name;
}

std::string dumpone(Node *n)
{
    if (n == nullptr)
        return "nil";
    if (isvalue(n) || n->op == 0)      // a leaf, or a leaf made a statement
        return dumpleaf(n);
    std::string s = "(" + std::string(tokname(n->op));
    auto add = [&](const std::string &x) { s += " " + x; };
    // Uses dump and not dumpone, because a slot may hold a chain: the arguments in "(CALL f [1
    // 2])" are one.
    auto slots = [&](int k) {
        for (int i = 0; i < k; i++)
            add(dump(n->args[i]));
    };
    // Slots differ by operator: some hold nodes, others integers, cells or automata. Passing one
    // of the others to dump would follow it as a node, so an operator with such a slot needs its
    // own case.
    switch (n->op) {
    case ARG:
        add(std::to_string(ptoi(n->args[0])));
        break;
    case BLTIN:
        add(std::to_string(ptoi(n->args[0])));
        add(dump(n->args[1]));
        break;
    // This slot holds the cell directly, without a leaf node around it.
    case VARNF:
        add(reinterpret_cast<Cell *>(n->args[0])->name);
        break;
    // Slot 0 is the mode. With 0 the pattern was a constant and slot 2 is its automaton; with 1
    // slot 2 is an expression, whose value serves as the pattern at run time.
    case MATCH: case NOTMATCH: case MATCHFCN:
        add(std::to_string(ptoi(n->args[0])));
        add(dump(n->args[1]));
        add(ptoi(n->args[0]) ? dump(n->args[2]) : dumpfa(n->args[2]));
        break;
    // The mode is in slot 0 as for MATCH, but the pattern is in slot 1, followed by the
    // replacement and the target.
    case SUB: case GSUB:
        add(std::to_string(ptoi(n->args[0])));
        add(ptoi(n->args[0]) ? dump(n->args[1]) : dumpfa(n->args[1]));
        add(dump(n->args[2]));
        add(dump(n->args[3]));
        break;
    // Here the mode comes last and is a token. REGEXPR means slot 2 is an automaton; STRING means
    // it is an expression, or null when no separator was given.
    case SPLIT:
        add(dump(n->args[0]));
        add(dump(n->args[1]));
        add(ptoi(n->args[3]) == REGEXPR ? dumpfa(n->args[2]) : dump(n->args[2]));
        add(tokname(ptoi(n->args[3])));
        break;
    case PRINT: case PRINTF:
        add(dump(n->args[0]));
        add(dumpmarker(n->args[1]));
        // The target is shown only when there is a redirection, so a plain print ends in a single
        // nil.
        if (n->args[1] != nullptr)
            add(dump(n->args[2]));
        break;
    case GETLINE:
        add(dump(n->args[0]));
        add(dumpmarker(n->args[1]));
        add(dump(n->args[2]));
        break;
    case PASTAT2:
        slots(3);
        add(std::to_string(ptoi(n->args[3])));
        break;
    case PROGRAM: case IF: case IN: case CONDEXPR: case SUBSTR:
        slots(3);
        break;
    case FOR:
        slots(4);
        break;
    case BREAK: case CONTINUE: case NEXT: case NEXTFILE: case EXIT: case RETURN: case NOT:
    case UMINUS: case PREINCR: case PREDECR: case POSTINCR: case POSTDECR: case INDIRECT:
    case CLOSE: case SPRINTF:
        slots(1);
        break;
    // Covers the binary operators and others with two node slots. An operator with fewer slots
    // must not fall through to here, or a slot it lacks would be read.
    default:
        slots(2);
        break;
    }
    return s + ")";
}

std::string dump(Node *n)
{
    // A node without a successor gets no brackets, so a list of one looks the same as a single
    // node.
    if (n == nullptr || n->next == nullptr)
        return dumpone(n);
    std::string s = "[";
    // The chain is followed here, and dumpone is called for the nodes; dump would follow next
    // again and repeat the tail.
    for (; n != nullptr; n = n->next)
        s += dumpone(n) + (n->next ? " " : "");
    return s + "]";
}

// The dump of the BEGIN statements of prog, the pattern-action list when BEGIN has none, or
// "error" when the program does not parse; parsed under --posix when posix is set.
std::string tree(const char *prog, bool posix = false)
{
    int fd[2];
    if (pipe(fd) != 0)
        return "pipe failed";
    // Empties the stdio buffers before the fork, so that the child does not inherit pending output
    // and write it a second time.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        // Some programs are meant to fail, and their error messages are discarded. This affects
        // the child's stderr, not that of the test run.
        if (freopen("/dev/null", "w", stderr) == nullptr)
            _exit(1);
        static char text[1000];
        snprintf(text, sizeof text, "%s", prog);
        // The mode is set before the set-up calls and the parse, so that they run under it. The
        // symbol table must likewise exist before syminit and the parser enter names in it.
        posixmode = posix;
        symtab = makesymtab(INIT_BUCKETS);
        recinit(recsize);
        syminit();
        lexprog = text;
        compile_time = 1;
        yyparse();
        std::string s = "error";
        // The first slot of the root is the BEGIN list and the second the pattern-action list, so
        // a program with both shows just its BEGIN statements.
        if (errorflag == 0 && winner != nullptr)
            s = dump(winner->args[0] != nullptr ? winner->args[0] : winner->args[1]);
        if (write(fd[1], s.data(), s.size()) != static_cast<ssize_t>(s.size()))
            _exit(1);
        // _exit leaves at once, without the exit handlers and buffered output that the child
        // shares with the test runner.
        _exit(0);
    }
    // The parent has to close its copy of the write end, or the read below would not see the end
    // of the data after the child exits.
    close(fd[1]);
    std::string s;
    char buf[512];
    // Reading comes before waiting: a child blocked on a full pipe could not exit. If the child
    // dies early, the string stays empty or short and the comparison with the expected tree fails.
    for (ssize_t k; (k = read(fd[0], buf, sizeof buf)) > 0;)
        s.append(buf, static_cast<size_t>(k));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return s;
}

}  // namespace

TEST(Grammar, ConstantPatternsAreCompiledWithTheRightMode)
{
    // The digit after the closing slash is the fixed-start flag: 0 for the match operators, 1 for
    // match, split, sub and gsub, which need the place of a match. Parentheses change the meaning
    // of a literal: in x ~ (/a/) it is first matched against $0 and the result becomes a pattern
    // at run time, hence mode 1.
    struct { const char *prog, *want; } rows[] = {
        {"BEGIN { x ~ /a+/ }", "(MATCH 0 x /a+/0)"},
        {"BEGIN { x ~ \"a+\" }", "(MATCH 0 x /a+/0)"},
        {"BEGIN { x !~ 12 }", "(NOTMATCH 0 x /12/0)"},
        {"BEGIN { x ~ y }", "(MATCH 1 x y)"},
        {"BEGIN { x ~ (/a/) }", "(MATCH 1 x (MATCH 0 (INDIRECT 0) /a/0))"},
        {"BEGIN { match(s, /re/) }", "(MATCHFCN 0 s /re/1)"},
        {"BEGIN { match(s, \"re\") }", "(MATCHFCN 0 s /re/1)"},
        {"BEGIN { match(s, r) }", "(MATCHFCN 1 s r)"},
        {"BEGIN { split(s, a, /,/) }", "(SPLIT s a /,/1 REGEXPR)"},
        {"BEGIN { split(s, a, \",\") }", "(SPLIT s a \",\" STRING)"},
        {"BEGIN { split(s, a) }", "(SPLIT s a nil STRING)"},
        {"BEGIN { sub(/re/, \"x\") }", "(SUB 0 /re/1 \"x\" (INDIRECT 0))"},
        {"BEGIN { gsub(\"re\", \"x\", a[1]) }", "(GSUB 0 /re/1 \"x\" (ARRAY a 1))"},
        {"BEGIN { sub(r, \"x\", $2) }", "(SUB 1 r \"x\" (INDIRECT 2))"},
        {"BEGIN { a = /x/ }", "(ASSIGN a (MATCH 0 (INDIRECT 0) /x/0))"},
        {"BEGIN { a = !/x/ }", "(ASSIGN a (NOT (NE (MATCH 0 (INDIRECT 0) /x/0) null)))"},
        {"BEGIN { a = /=/ }", "(ASSIGN a (MATCH 0 (INDIRECT 0) /=/0))"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(tree(r.prog), r.want) << r.prog;
}

TEST(Grammar, OperatorsGroup)
{
    // A value used as a condition is wrapped as (NE x null), while a comparison already is one and
    // stays bare. Blanks matter too: "foo (1)" is a concatenation, whereas "f(1, 2)" is a call.
    struct { const char *prog, *want; } rows[] = {
        {"BEGIN { 2^3^2 }", "(POWER 2 (POWER 3 2))"},
        {"BEGIN { -2^2 }", "(UMINUS (POWER 2 2))"},
        {"BEGIN { - x * 2 }", "(MULT (UMINUS x) 2)"},
        {"BEGIN { +x }", "x"},
        {"BEGIN { !x + 1 }", "(ADD (NOT (NE x null)) 1)"},
        {"BEGIN { !x in a }", "(INTEST (NOT (NE x null)) a)"},
        {"BEGIN { a b < c d }", "(LT (CAT a b) (CAT c d))"},
        {"BEGIN { a 1 - 2 }", "(CAT a (MINUS 1 2))"},
        {"BEGIN { 1 - - 1 }", "(MINUS 1 (UMINUS 1))"},
        {"BEGIN { 8 - 2 - 1 }", "(MINUS (MINUS 8 2) 1)"},
        {"BEGIN { a = b = c }", "(ASSIGN a (ASSIGN b c))"},
        {"BEGIN { x += 1; x /= 2; x /+= 2; x ^= 3; x **= 3 }",
         "[(ADDEQ x 1) (DIVEQ x 2) (DIVEQ x 2) (POWEQ x 3) (POWEQ x 3)]"},
        {"BEGIN { x && y = 1 }", "(AND (NE x null) (NE (ASSIGN y 1) null))"},
        {"BEGIN { a || b && c }", "(BOR (NE a null) (AND (NE b null) (NE c null)))"},
        {"BEGIN { a ? b : c ? d : e }", "(CONDEXPR (NE a null) b (CONDEXPR (NE c null) d e))"},
        {"BEGIN { a || b ? c : d }", "(CONDEXPR (BOR (NE a null) (NE b null)) c d)"},
        {"BEGIN { a in b == c }", "(EQ (INTEST a b) c)"},
        {"BEGIN { a in b in c }", "(INTEST (INTEST a b) c)"},
        {"BEGIN { (i, j) in a }", "(INTEST [i j] a)"},
        {"BEGIN { x ~ \"a\" \"b\" }", "(MATCH 1 x (CAT \"a\" \"b\"))"},
        {"BEGIN { foo (1) }", "(CAT foo 1)"},
        {"BEGIN { f(1, 2) } function f(a, b) { return a }", "(CALL f [1 2])"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(tree(r.prog), r.want) << r.prog;
}

TEST(Grammar, FieldsGetlineAndRedirections)
{
    // The blank in "$ i++" changes the grouping: without it the field is incremented, with it the
    // variable i. Without --posix a target after > is a single operand, so "f" "g" needs
    // parentheses and is an error here, as is a chain of two comparisons.
    struct { const char *prog, *want; } rows[] = {
        {"BEGIN { $i++ }", "(POSTINCR (INDIRECT i))"},
        {"BEGIN { $ i++ }", "(INDIRECT (POSTINCR i))"},
        {"BEGIN { $x[1]++ }", "(INDIRECT (POSTINCR (ARRAY x 1)))"},
        {"BEGIN { $1++ }", "(POSTINCR (INDIRECT 1))"},
        {"BEGIN { $NF }", "(INDIRECT (VARNF NF))"},
        {"BEGIN { $i^2 }", "(POWER (INDIRECT i) 2)"},
        {"BEGIN { $-1 }", "(INDIRECT (UMINUS 1))"},
        {"BEGIN { $$0 }", "(INDIRECT (INDIRECT 0))"},
        {"BEGIN { \"cmd\" | getline > 0 }", "(GT (GETLINE nil | \"cmd\") 0)"},
        {"BEGIN { \"cmd\" | getline x }", "(GETLINE x | \"cmd\")"},
        {"BEGIN { getline x < f > 0 }", "(GT (GETLINE x LT f) 0)"},
        {"BEGIN { getline < \"a\" \"b\" }", "(CAT (GETLINE nil LT \"a\") \"b\")"},
        {"BEGIN { getline }", "(GETLINE nil nil nil)"},
        {"BEGIN { a < b getline }", "(CAT (LT a b) (GETLINE nil nil nil))"},
        {"BEGIN { a && b getline }", "(AND (NE a null) (NE (CAT b (GETLINE nil nil nil)) null))"},
        {"BEGIN { close a + b }", "(CLOSE (ADD a b))"},
        {"BEGIN { length; length() }", "[(BLTIN 1 (INDIRECT 0)) (BLTIN 1 (INDIRECT 0))]"},
        {"BEGIN { print }", "(PRINT (INDIRECT 0) nil)"},
        {"BEGIN { print a, b > \"f\" }", "(PRINT [a b] GT \"f\")"},
        {"BEGIN { print \"a\" \"b\" >> f }", "(PRINT (CAT \"a\" \"b\") APPEND f)"},
        {"BEGIN { printf(\"%d\", 1) | \"cat\" }", "(PRINTF [\"%d\" 1] | \"cat\")"},
        {"BEGIN { print (a)(b) }", "(PRINT (CAT a b) nil)"},
        {"BEGIN { print > (f \".txt\") }", "(PRINT (INDIRECT 0) GT (CAT f \".txt\"))"},
        {"BEGIN { print > \"f\" \"g\" }", "error"},
        {"BEGIN { a < b < c }", "error"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(tree(r.prog), r.want) << r.prog;
}

TEST(Grammar, Statements)
{
    // Several BEGIN actions run together into one list, and empty statements disappear. A pattern
    // without an action gets a print of $0, and an action without a pattern has nil in its first
    // slot.
    struct { const char *prog, *want; } rows[] = {
        {"BEGIN { if (x) y = 1; else y = 2 }", "(IF (NE x null) (ASSIGN y 1) (ASSIGN y 2))"},
        {"BEGIN { if (x < 1) y = 1 }", "(IF (LT x 1) (ASSIGN y 1) nil)"},
        {"BEGIN { while (x) x-- }", "(WHILE (NE x null) (POSTDECR x))"},
        {"BEGIN { do x++; while (x < 3) }", "(DO (POSTINCR x) (LT x 3))"},
        {"BEGIN { for (i = 0; i < 3; i++) ; }", "(FOR (ASSIGN i 0) (LT i 3) (POSTINCR i) nil)"},
        {"BEGIN { for (;;) break }", "(FOR nil nil nil (BREAK nil))"},
        {"BEGIN { for (k in a) n++ }", "(IN k a (POSTINCR n))"},
        {"BEGIN { delete a; delete a[1, 2] }", "[(DELETE a nil) (DELETE a [1 2])]"},
        {"BEGIN { exit; exit 3 }", "[(EXIT nil) (EXIT 3)]"},
        {"BEGIN { { x = 1; ; y = 2 } }", "[(ASSIGN x 1) (ASSIGN y 2)]"},
        {"BEGIN { x = 1 } BEGIN { } BEGIN { y = 2 }", "[(ASSIGN x 1) (ASSIGN y 2)]"},
        {"/x/", "(PASTAT (NE (MATCH 0 (INDIRECT 0) /x/0) null) (PRINT (INDIRECT 0) nil))"},
        {"NR == 1, /y/ { next }",
         "(PASTAT2 (EQ NR 1) (NE (MATCH 0 (INDIRECT 0) /y/0) null) (NEXT nil) 0)"},
        {"a; b { x }", "[(PASTAT (NE a null) (PRINT (INDIRECT 0) nil)) (PASTAT (NE b null) x)]"},
        {"{ x }", "(PASTAT nil x)"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(tree(r.prog), r.want) << r.prog;
}

// Under --posix a literal is an operand, a redirection's target a concatenation, a newline
// may follow a range's comma, a lone name as a statement is read, and func is a name. A slash
// after an operand is still division, and the rest keeps the trees it has without the option.
TEST(Grammar, PosixForms)
{
    // Compare the rows with those above: "{ x }" now becomes (NE x null), so that the variable is
    // read, and print accepts a concatenation as its target. "a /x/" is an error because the slash
    // after an operand divides and nothing stands after the second one.
    struct { const char *prog, *want; } rows[] = {
        {"BEGIN { /x/ + 1 }", "(ADD (MATCH 0 (INDIRECT 0) /x/0) 1)"},
        {"BEGIN { -/x/ }", "(UMINUS (MATCH 0 (INDIRECT 0) /x/0))"},
        {"BEGIN { !/x/ }", "(NOT (NE (MATCH 0 (INDIRECT 0) /x/0) null))"},
        {"BEGIN { a = /x/ }", "(ASSIGN a (MATCH 0 (INDIRECT 0) /x/0))"},
        {"BEGIN { 2 * /x/ ^ 2 }", "(MULT 2 (POWER (MATCH 0 (INDIRECT 0) /x/0) 2))"},
        {"BEGIN { a / b / c; x /= 2 }", "[(DIVIDE (DIVIDE a b) c) (DIVEQ x 2)]"},
        {"BEGIN { x ~ /a+/; x !~ /b/ }", "[(MATCH 0 x /a+/0) (NOTMATCH 0 x /b/0)]"},
        {"BEGIN { match(s, /re/); split(s, a, /,/) }", "[(MATCHFCN 0 s /re/1) (SPLIT s a /,/1 REGEXPR)]"},
        {"BEGIN { sub(/re/, \"x\"); gsub(/re/, \"x\", a[1]) }",
         "[(SUB 0 /re/1 \"x\" (INDIRECT 0)) (GSUB 0 /re/1 \"x\" (ARRAY a 1))]"},
        {"BEGIN { match(s, /a/ + 1) }", "(MATCHFCN 1 s (ADD (MATCH 0 (INDIRECT 0) /a/0) 1))"},
        {"/x/", "(PASTAT (NE (MATCH 0 (INDIRECT 0) /x/0) null) (PRINT (INDIRECT 0) nil))"},
        {"BEGIN { print > d \"/\" f }", "(PRINT (INDIRECT 0) GT (CAT (CAT d \"/\") f))"},
        {"BEGIN { print a, b >> f \".txt\" }", "(PRINT [a b] APPEND (CAT f \".txt\"))"},
        {"BEGIN { print | \"sort\" \" -r\" }", "(PRINT (INDIRECT 0) | (CAT \"sort\" \" -r\"))"},
        {"BEGIN { print (a > b) > c }", "(PRINT (GT a b) GT c)"},
        {"BEGIN { a > b }", "(GT a b)"},
        {"BEGIN { \"cmd\" | getline > 0 }", "(GT (GETLINE nil | \"cmd\") 0)"},
        {"BEGIN { \"cmd\" | getline x }", "(GETLINE x | \"cmd\")"},
        {"NR == 1,\n\n /y/ { next }",
         "(PASTAT2 (EQ NR 1) (NE (MATCH 0 (INDIRECT 0) /y/0) null) (NEXT nil) 0)"},
        {"{ x }", "(PASTAT nil (NE x null))"},
        {"{ \"s\"; $1 }", "(PASTAT nil [(NE \"s\" null) (INDIRECT 1)])"},
        {"BEGIN { func = 1 }", "(ASSIGN func 1)"},
        {"BEGIN { SYMTAB[1] = 1 }", "(ASSIGN (ARRAY SYMTAB 1) 1)"},
        {"BEGIN { a /x/ }", "error"},
        {"BEGIN { a < b < c }", "error"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(tree(r.prog, true), r.want) << r.prog;
}
