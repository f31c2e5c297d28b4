// dfa_test.cpp: the automata against a small backtracking oracle, fixed match tables, class
// expansion, state-table overflow, and the run-time cache with pinning.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "awk.h"
#include "dfa.h"
#include "regex_internal.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Oracle: the set of places where a match of a tree can end, computed directly on the tree.
// The subject is seen as the start marker, its bytes, then the terminating NUL.

using Marks = std::vector<char>;    // marks[i]: sequence index i is in the set

bool leafmatches(const Node *n, int c) {
    const char *cl = reinterpret_cast<const char *>(n->args[1]);
    switch (n->op) {
    case CHAR: return ptoi(n->args[1]) == c;
    case DOT: return c != 0 && c != LINESTART;
    case CCL: return c != 0 && c != LINESTART && strchr(cl, c) != nullptr;
    case NCCL: return c != 0 && c != LINESTART && strchr(cl, c) == nullptr;
    default: return false;
    }
}

Marks ends(const Node *n, const Marks &from, const std::string &seq) {
    size_t len = seq.size();
    Marks out(len + 1, 0);
    switch (n->op) {
    case CHAR: case DOT: case CCL: case NCCL:
        if (n->op == CCL && *reinterpret_cast<const char *>(n->args[1]) == '\0')
            return from;    // the empty regular expression
        for (size_t i = 0; i < len; i++)
            if (from[i] && leafmatches(n, i == 0 ? LINESTART : static_cast<unsigned char>(seq[i])))
                out[i + 1] = 1;
        return out;
    case CAT:
        return ends(n->args[1], ends(n->args[0], from, seq), seq);
    case OR: {
        Marks a = ends(n->args[0], from, seq), b = ends(n->args[1], from, seq);
        for (size_t i = 0; i <= len; i++)
            out[i] = a[i] || b[i];
        return out;
    }
    case QUEST: {
        Marks a = ends(n->args[0], from, seq);
        for (size_t i = 0; i <= len; i++)
            out[i] = a[i] || from[i];
        return out;
    }
    case STAR:
    case PLUS: {
        Marks acc = n->op == STAR ? from : Marks(len + 1, 0);
        Marks cur = ends(n->args[0], from, seq);
        for (;;) {
            bool grew = false;
            for (size_t i = 0; i <= len; i++)
                if (cur[i] && !acc[i])
                    acc[i] = 1, grew = true;
            if (!grew)
                return acc;
            cur = ends(n->args[0], acc, seq);
        }
    }
    default:
        ADD_FAILURE() << "unexpected node " << n->op;
        return out;
    }
}

struct Found {
    int start;  // byte offset, -1 when there is no match
    int len;
};

// Leftmost-longest match in subject; with nonempty, empty matches are passed over.
Found oracle(const Node *tree, const std::string &subject, bool nonempty) {
    std::string seq = std::string(1, '\xff') + subject + std::string(1, '\0');   // [0]: the marker
    int n = static_cast<int>(subject.size());
    for (int i = 0; i <= n; i++) {
        if (nonempty && i == n)
            break;
        Marks from(seq.size() + 1, 0);
        from[i + 1] = 1;
        if (i == 0)
            from[0] = 1;    // a match at the very start may consume the marker
        Marks e = ends(tree, from, seq);
        int best = -1;
        for (int k = 0; k <= static_cast<int>(seq.size()); k++)
            if (e[k])
                best = std::min(k, n + 1) - (i + 1);
        if (best > 0 || (best == 0 && !nonempty))
            return {i, best};
    }
    return {-1, -1};
}

void freetree(Node *n) {    // class texts first: freetr leaves them to the automaton
    if (n->op == CCL || n->op == NCCL)
        free(n->args[1]);
    else if (n->op == CAT || n->op == OR) {
        freetree(n->args[0]);
        freetree(n->args[1]);
        free(n);
        return;
    } else if (n->op == STAR || n->op == PLUS || n->op == QUEST) {
        freetree(n->args[0]);
        free(n);
        return;
    }
    free(n);
}

// ---------------------------------------------------------------------------------------------
// Random patterns over a, b, c with every construct, "^" only where it may stand.

struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    std::string alt(int depth) {
        std::string s = concat(depth);
        while (pick(4) == 0)
            s += "|" + concat(depth);
        return s;
    }
    std::string concat(int depth) {
        std::string s = pick(8) == 0 ? "^" : "";
        int n = 1 + pick(4);
        for (int i = 0; i < n; i++)
            s += primary(depth);
        return s;
    }
    std::string primary(int depth) {
        static const char *const atoms[] = {"a", "b", "c", "a", "b", ".", "[ab]", "[^a]", "$", "()", "[b-c]"};
        std::string s = depth > 0 && pick(4) == 0 ? "(" + alt(depth - 1) + ")" : atoms[pick(11)];
        static const char *const reps[] = {"*", "+", "?"};
        if (pick(3) == 0)
            s += reps[pick(3)];
        if (pick(10) == 0)
            s += reps[pick(3)];     // a repeated repetition, such as "a+?"
        return s;
    }
    std::string subject() {
        std::string s;
        int n = pick(11);
        for (int i = 0; i < n; i++)
            s += "abc"[pick(3)];
        return s;
    }
};

// The automata of pat (searching, and anchored for pmatch and nematch) against the oracle's
// reading of the tree of twin, which is pat itself or a pattern written to match the same.
void checkagainsttwin(const std::string &pat, const std::string &twin,
                      const std::vector<std::string> &subjects) {
    Node *tree = reparse(twin.c_str());
    fa *search = mkdfa(pat.c_str(), 0);
    fa *fixed = mkdfa(pat.c_str(), 1);
    for (const std::string &s : subjects) {
        Found p = oracle(tree, s, false), ne = oracle(tree, s, true);
        EXPECT_EQ(match(search, s.c_str()), p.start >= 0) << "/" << pat << "/ on \"" << s << "\"";
        int r = pmatch(fixed, s.c_str());
        EXPECT_EQ(r, p.start >= 0) << "pmatch /" << pat << "/ on \"" << s << "\"";
        if (r) {
            EXPECT_EQ(patbeg - s.c_str(), p.start) << "pmatch /" << pat << "/ on \"" << s << "\"";
            EXPECT_EQ(patlen, p.len) << "pmatch /" << pat << "/ on \"" << s << "\"";
        }
        r = nematch(fixed, s.c_str());
        EXPECT_EQ(r, ne.start >= 0) << "nematch /" << pat << "/ on \"" << s << "\"";
        if (r) {
            EXPECT_EQ(patbeg - s.c_str(), ne.start) << "nematch /" << pat << "/ on \"" << s << "\"";
            EXPECT_EQ(patlen, ne.len) << "nematch /" << pat << "/ on \"" << s << "\"";
        }
    }
    freefa(search);
    freefa(fixed);
    freetree(tree);
}

void checkagainstoracle(const std::string &pat, const std::vector<std::string> &subjects) {
    checkagainsttwin(pat, pat, subjects);
}

TEST(Automata, RandomPatternsAgreeWithOracle) {
    Gen g(20261222);
    for (int k = 0; k < 1500; k++) {
        std::string pat = g.alt(3);
        std::vector<std::string> subjects;
        for (int j = 0; j < 12; j++)
            subjects.push_back(g.subject());
        checkagainstoracle(pat, subjects);
        if (HasFailure())
            return;
    }
}

// Patterns whose matches all begin with the same bytes, or with a byte from a small set, or
// all hold the same string, are searched for those first; results must not change. The subjects mix near misses of the
// literal, "$" at the end, and bytes 255, which are ordinary bytes.
TEST(Automata, SkippingToPossibleStartsKeepsResults) {
    const char *pats[] = {
        "abc", "ab+c", "a(b|c)a", "ab*", "aab|aac", "ba$", "c$", "$", "[bc]a+",
        "[^a]b", "(a|b)c", "a|^b", "a?bc", "(ab)+c", ("\xff" "a"), "a\xff", "b.*c", "aaaaaaaa",
        "(abc|abd)c", "a[bc]*$",
        // a string every match holds, though not at its start
        "[ab]+cc", "(a|b)x(ab)+", "a*bca", "(xa|ca)bb", "[^x]abc$", "b(ab|cb)c", ".ab|.cb",
        "(ab|b)+ab", "x?abca?",
    };
    std::mt19937 rng(5);
    std::vector<std::string> subjects = {"", "a", "ab", "abc", "xabcabc", "aab", "ba"};
    for (int j = 0; j < 80; j++) {
        std::string s;
        int n = static_cast<int>(rng() % 30);
        for (int i = 0; i < n; i++)
            s += "aaabbcx\xff"[rng() % 8];
        subjects.push_back(s);
    }
    for (const char *pat : pats)
        checkagainstoracle(pat, subjects);
    // A scan that continues inside a string, as gsub and split do, still finds later matches.
    fa *f = mkdfa("ab+c", 1);
    const char *t = "abbc-abc";
    ASSERT_EQ(pmatchat(f, t + 1, 0), 1);
    EXPECT_EQ(patbeg - t, 5);
    EXPECT_EQ(patlen, 3);
    EXPECT_EQ(nematchat(f, t + 6, 0), 0);
    freefa(f);
}

// These need far more than 32 states, so scans overflow the table again and again; every
// automaton is scanned many times so that the states surviving an overflow are reused.
TEST(Automata, StateTableOverflowKeepsResults) {
    const char *pats[] = {
        "(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)",
        "^(a|b)*a(a|b)(a|b)(a|b)(a|b)c",
        "^b|(a|b|c)*a(a|b|c)(a|b|c)(a|b|c)(a|b|c)b",
        "(^a|b)(a|b|c)*c(a|b|c)(a|b|c)(a|b|c)(a|b|c)",
    };
    std::mt19937 rng(7);
    for (const char *pat : pats) {
        std::vector<std::string> subjects;
        for (int j = 0; j < 60; j++) {
            std::string s;
            int n = 20 + static_cast<int>(rng() % 40);
            for (int i = 0; i < n; i++)
                s += "abc"[rng() % 3];
            subjects.push_back(s);
        }
        checkagainstoracle(pat, subjects);
    }
}

// Once the table has overflowed, transitions between sets are remembered; a pattern with
// thousands of sets fills that memory, and scans must go on computing what it cannot hold.
TEST(Automata, RememberedTransitionsAfterOverflowKeepResults) {
    std::string many = "(a|b)*a";
    for (int i = 0; i < 11; i++)
        many += "(a|b)";
    const char *pats[] = {many.c_str(), "^(a|b)*b(a|b)(a|b)(a|b)(a|b)(a|b)a", "(ab|ba)*b(a|b)(a|b)(a|b)(a|b)(a|b)$",
                          "ab(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)b"};   // a leading literal, jumped over
    std::mt19937 rng(9);
    for (const char *pat : pats) {
        std::vector<std::string> subjects;
        for (int j = 0; j < 40; j++) {
            std::string s;
            int n = 30 + static_cast<int>(rng() % 200);
            for (int i = 0; i < n; i++)
                s += "ab"[rng() % 2];
            subjects.push_back(s);
        }
        checkagainstoracle(pat, subjects);
        checkagainstoracle(pat, subjects);     // the same scans again, from what was remembered
    }
    // Short subjects, whose answers vary, between long ones that overflow the table and so
    // renumber the states: what a search remembers about its leading literal must follow.
    std::vector<std::string> mixed;
    for (int j = 0; j < 300; j++) {
        std::string s;
        int n = j % 3 == 0 ? 150 : 6 + static_cast<int>(rng() % 10);
        for (int i = 0; i < n; i++)
            s += "abb"[rng() % 3];
        mixed.push_back(s);
    }
    checkagainstoracle("ab(a|b)*a(a|b)(a|b)(a|b)(a|b)b", mixed);
    checkagainstoracle("ba(a|b)*b(a|b)(a|b)(a|b)a|bab", mixed);
}

// Every start position of the noise fails, so the scan overflows and then restores state 2
// before moving on; later subjects must still see "^" at their beginning.
TEST(Automata, LeadingCaretSurvivesOverflow) {
    const char *pat = "^x|(a|b)*a(a|b)(a|b)(a|b)(a|b)(a|b)c";
    fa *f = mkdfa(pat, 1);
    std::string noise;
    std::mt19937 rng(3);
    for (int i = 0; i < 400; i++)
        noise += "ab"[rng() % 2];
    EXPECT_EQ(nematch(f, noise.c_str()), 0);
    EXPECT_TRUE(f->overflowed);
    for (int round = 0; round < 3; round++) {
        ASSERT_EQ(pmatch(f, "xyz"), 1);
        EXPECT_EQ(patlen, 1);
        EXPECT_EQ(pmatch(f, "yx"), 0);
        nematch(f, noise.c_str());
    }
    fa *s = mkdfa(pat, 0);
    EXPECT_EQ(match(s, noise.c_str()), 0);
    EXPECT_EQ(match(s, "xyz"), 1);
    EXPECT_EQ(match(s, "yxz"), 0);
    freefa(f);
    freefa(s);
}

// The table fills up exactly when a transition out of state 2 is needed: "a" and 28 "b"s make
// states 3 to 31, "z" leads back to state 2, and the first "c" needs a new state, which then
// replaces state 2. That transition must not become a loop of the new state on "c".
TEST(Automata, OverflowOnTransitionOutOfStartState) {
    std::string pat = "a" + std::string(40, 'b') + "d|cc";
    std::string subject = "a" + std::string(28, 'b') + "zcc";
    fa *f = mkdfa(pat.c_str(), 0);
    EXPECT_EQ(match(f, subject.c_str()), 1);
    EXPECT_TRUE(f->overflowed);
    EXPECT_EQ(match(f, subject.c_str()), 1);
    freefa(f);
}

// A long alternation of distinct words over varied text.
TEST(Automata, ManyWordAlternation) {
    static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot",
        "golf", "hotel", "india", "juliet", "kilo", "lima", "mike", "november", "oscar", "papa",
        "quebec", "romeo", "sierra", "tango", "uniform", "victor", "whiskey", "xray", "yankee", "zulu"};
    std::string pat;
    for (const char *w : words)
        pat += (pat.empty() ? "" : "|") + std::string(w);
    fa *f = mkdfa(pat.c_str(), 0);
    fa *g = mkdfa(pat.c_str(), 1);
    std::mt19937 rng(11);
    for (int k = 0; k < 300; k++) {
        std::string text;
        for (int i = 0; i < 30; i++)
            text += static_cast<char>('a' + rng() % 26);
        std::string w = words[rng() % 26];
        bool put = rng() % 2;
        size_t at = rng() % text.size();
        if (put)
            text.insert(at, w);
        size_t best = std::string::npos;
        for (const char *x : words) {
            size_t p = text.find(x);
            if (p < best)
                best = p;
        }
        EXPECT_EQ(match(f, text.c_str()), best != std::string::npos) << text;
        if (pmatch(g, text.c_str())) {
            EXPECT_EQ(static_cast<size_t>(patbeg - text.c_str()), best) << text;
        } else {
            EXPECT_EQ(best, std::string::npos) << text;
        }
    }
    freefa(f);
    freefa(g);
}

// ---------------------------------------------------------------------------------------------
// Fixed tables.

TEST(Automata, MatchTable) {
    struct Row {
        const char *pat, *subject;
        int found;      // match() in search mode
        int start, len; // pmatch: -1 -1 when none
    } rows[] = {
        {"$", "abc", 1, 3, 0},
        {"a$", "ab", 0, -1, -1},
        {"b$", "ab", 1, 1, 1},
        {"x*", "abc", 1, 0, 0},
        {"b*", "abbbc", 1, 0, 0},         // leftmost wins over longest
        {"b+", "abbbc", 1, 1, 3},
        {"^b", "ab", 0, -1, -1},
        {"^a", "ab", 1, 0, 1},
        {"a|ab|abc", "xabcd", 1, 1, 3},   // longest at the leftmost start
        {"(a|b)*c", "abababc", 1, 0, 7},
        {"a()b", "ab", 1, 0, 2},
        {"()", "", 1, 0, 0},
        {"[z-a]", "q", 1, 0, 0},          // a class that expands to nothing is empty
        {"[^z-a]", "q", 1, 0, 1},
        {"a$b", "ab", 0, -1, -1},
        {"a**", "aaa", 1, 0, 3},
        {"\\.", "a.b", 1, 1, 1},
        {"[]a]+", "x]a]y", 1, 1, 3},
        {"[^]a]", "]ab", 1, 2, 1},
        {"[a-]+", "x-a-", 1, 1, 3},
        {"\\x41\\101A", "AAA", 1, 0, 3},
        {"\\x4142", "A42", 1, 0, 3},
        {"\\18", "\0018", 1, 0, 2},
        {"\\400", " 0", 1, 0, 2},         // octal stops before the value leaves a byte
        {"a\\", "a\\", 1, 0, 2},          // a final backslash is literal
        {"[[:digit:]x]+", "ab12x3c", 1, 2, 4},
        {"[[:foo:]]", "[:]", 1, 1, 2},    // a class of "[:fo", then a literal "]"
        {"[[:upper:][:lower:]]+", "12aBc3", 1, 2, 3},
        {"[[:space:]]+", "a \t\nb", 1, 1, 3},
        {"[[:punct:]]+", "ab!/@[`{~c", 1, 2, 7},
        {"\\$x", "a$x", 1, 1, 2},
        {"x|^a", "ba", 0, -1, -1},
        {"(^a)", "ab", 1, 0, 1},
        {"^a", "x\xff" "a", 0, -1, -1},   // a byte 255 is an ordinary byte, not the start marker
        {".", "\xff", 1, 0, 1},
        {"\xff", "abc", 0, -1, -1},
        {"[\x80-\xff]", "abc", 0, -1, -1},
        {"[^a]", "\xff", 1, 0, 1},
        {"ab", "\xff" "ab", 1, 1, 2},      // the byte 255 is not skipped by a fixed-start scan
    };
    for (const Row &r : rows) {
        fa *s = mkdfa(r.pat, 0), *f = mkdfa(r.pat, 1);
        EXPECT_EQ(match(s, r.subject), r.found) << r.pat << " on " << r.subject;
        int got = pmatch(f, r.subject);
        EXPECT_EQ(got ? static_cast<int>(patbeg - r.subject) : -1, r.start) << r.pat << " on " << r.subject;
        EXPECT_EQ(patlen, r.len) << r.pat << " on " << r.subject;
        freefa(s);
        freefa(f);
    }
}

TEST(Automata, NonEmptyMatches) {
    fa *f = mkdfa(",*", 1);
    const char *s = "a,,b";
    ASSERT_EQ(nematch(f, s), 1);
    EXPECT_EQ(patbeg - s, 1);
    EXPECT_EQ(patlen, 2);
    freefa(f);
    f = mkdfa("x*", 1);
    EXPECT_EQ(nematch(f, "abc"), 0);
    EXPECT_EQ(nematch(f, ""), 0);
    freefa(f);
}

// The class text a bracket expression expands to.
std::string classof(const char *pat) {
    Node *n = reparse(pat);
    EXPECT_TRUE(n->op == CCL || n->op == NCCL) << pat;
    std::string s = reinterpret_cast<const char *>(n->args[1]);
    freetree(n);
    return s;
}

TEST(Parse, ClassExpansion) {
    struct { const char *pat, *want; } rows[] = {
        {"[a-e]", "abcde"},
        {"[]a]", "]a"},
        {"[^]a]", "]a"},
        {"[a-]", "a-"},
        {"[-a]", "-a"},
        {"[z-a]", ""},
        {"[xz-a]", "x"},
        {"[[:digit:]x]", "0123456789x"},
        {"[[:foo:]", "[:fo"},         // each byte once
        {"[[:blank:]]", " \t"},
        {"[[:xdigit:]]", "0123456789ABCDEFabcdef"},
        {"[\\]]", "]"},
        {"[\\t\\x41-C]", "\tABC"},
        {"[a\\-c]", "a-c"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(classof(r.pat), r.want) << r.pat;
    std::string cntrl = classof("[[:cntrl:]]");
    EXPECT_EQ(cntrl.size(), 32u);
    EXPECT_EQ(cntrl.front(), '\001');
    EXPECT_EQ(cntrl.back(), '\177');
}

TEST(Parse, Escapes) {
    struct { const char *in; int value; int used; } rows[] = {
        {"t", 9, 1}, {"n", 10, 1}, {"f", 12, 1}, {"r", 13, 1}, {"b", 8, 1}, {"\\", '\\', 1},
        {"/", '/', 1}, {"x41", 'A', 3}, {"x4142", 'A', 3}, {"xg", 0, 1}, {"101", 'A', 3},
        {"18", 1, 1}, {"0", 0, 1}, {"377", 255, 3}, {"777", 63, 2}, {"", '\\', 0},
    };
    for (const auto &r : rows) {
        const char *p = r.in;
        EXPECT_EQ(quoted(&p), r.value) << r.in;
        EXPECT_EQ(p - r.in, r.used) << r.in;
    }
}

// The worked example "ab*": positions ALL, a, b, FINAL.
TEST(Automata, FollowSetsOfWorkedExample) {
    fa *f = mkdfa("ab*", 1);
    ASSERT_EQ(f->finalpos, 3);
    std::vector<std::vector<int>> want = {{2, 1, 0}, {2, 3, 2}, {2, 3, 2}, {0}};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(std::vector<int>(f->positions[i].follow, f->positions[i].follow + want[i].size()), want[i]);
    EXPECT_EQ(f->startstate, 2);
    EXPECT_EQ(f->possets[2][0], 1);
    EXPECT_EQ(f->possets[2][1], 1);
    EXPECT_EQ(f->possets[0][0], 1);
    freefa(f);
}

// ---------------------------------------------------------------------------------------------
// Under --posix: intervals, "^" anywhere, \a and \v, [.c.] and [=c=], empty classes.

struct Posix {
    int saved = posixmode;
    Posix() { posixmode = 1; }
    ~Posix() { posixmode = saved; }
};

// Random patterns with intervals, each with the same pattern written out without them:
// X{m,n} as m copies of X and then (X(X)?)? for the optional ones, X{m,} as m-1 copies and X+.
struct IntervalGen : Gen {
    using Gen::Gen;
    std::string out;    // the written-out twin of the last pattern made
    std::pair<std::string, std::string> alt2(int depth) {
        auto s = concat2(depth);
        while (pick(4) == 0) {
            auto t = concat2(depth);
            s.first += "|" + t.first;
            s.second += "|" + t.second;
        }
        return s;
    }
    std::pair<std::string, std::string> concat2(int depth) {
        std::pair<std::string, std::string> s;
        int n = 1 + pick(3);
        for (int i = 0; i < n; i++) {
            if (pick(10) == 0) {    // "^" anywhere
                s.first += "^";
                s.second += "^";
            }
            auto p = primary2(depth);
            s.first += p.first;
            s.second += p.second;
        }
        return s;
    }
    std::pair<std::string, std::string> primary2(int depth) {
        static const char *const atoms[] = {"a", "b", "c", ".", "[ab]", "[^a]", "()", "[b-c]"};
        std::pair<std::string, std::string> x;
        if (depth > 0 && pick(3) == 0) {
            auto g = alt2(depth - 1);
            x = {"(" + g.first + ")", "(" + g.second + ")"};
        } else {
            x.first = x.second = atoms[pick(8)];
        }
        static const int counts[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 1}, {1, 3},
                                        {0, 2}, {2, 4}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
        if (pick(2) == 0)
            return x;
        const int *mn = counts[pick(12)];
        int m = mn[0], n = mn[1];
        std::string rep = "{" + std::to_string(m) + (n == m ? "" : "," + (n < 0 ? "" : std::to_string(n))) + "}";
        std::string w;
        if (n == 0) {
            w = "()";
        } else if (n < 0) {
            for (int i = 1; i < m; i++)
                w += x.second;
            w += "(" + x.second + ")" + (m == 0 ? "*" : "+");
        } else {
            for (int i = 0; i < m; i++)
                w += x.second;
            std::string tail;
            for (int i = n - m; i > 0; i--)
                tail = "(" + x.second + tail + ")?";
            w += tail;
        }
        return {x.first + rep, "(" + w + ")"};
    }
};

TEST(Posix, IntervalsMatchTheirWrittenOutForm) {
    Posix px;
    IntervalGen g(1722);
    for (int k = 0; k < 1500; k++) {
        auto [pat, twin] = g.alt2(2);
        std::vector<std::string> subjects;
        for (int j = 0; j < 12; j++)
            subjects.push_back(g.subject());
        checkagainsttwin(pat, twin, subjects);
        if (HasFailure())
            return;
    }
}

TEST(Posix, IntervalsAndBraces) {
    Posix px;
    struct { const char *pat, *subject; int matched; } rows[] = {
        {"^a{2}$", "aa", 1}, {"^a{2}$", "a{2}", 0}, {"^(ab){2,}$", "ababab", 1},
        {"^a{0}$", "", 1}, {"^x{0,0}y$", "y", 1}, {"^(a|b){3}$", "aba", 1}, {"^(a|b){3}$", "ab", 0},
        // a "{" that begins no interval is a brace
        {"a{", "a{", 1}, {"a{x}", "a{x}", 1}, {"a{,2}", "a{,2}", 1}, {"a{1,2,3}", "a{1,2,3}", 1},
        {"{2}", "{2}", 1}, {"(a|{2})", "{2}", 1}, {"x|{1}", "{1}", 1}, {"^{2}", "{2}", 1},
        {"a${1}", "a${1}", 0}, {"[{]{2}", "{{", 1}, {"\\{2}", "{2}", 1},
    };
    for (const auto &r : rows) {
        fa *f = mkdfa(r.pat, 0);
        EXPECT_EQ(match(f, r.subject), r.matched) << "/" << r.pat << "/ on \"" << r.subject << "\"";
        freefa(f);
    }
}

// Every copy is a leaf position: the count of positions of an expansion, and the refusal of
// one that would pass the limit before anything is copied.
TEST(Posix, IntervalExpansionSize) {
    Posix px;
    fa *f = mkdfa("(a|b){255}", 0);
    EXPECT_EQ(f->finalpos, 2 * 255 + 1);    // ALL, 510 leaves, FINAL
    freefa(f);
    f = mkdfa("((a|b){255}){255}", 0);
    EXPECT_EQ(f->finalpos, 2 * 255 * 255 + 1);
    freefa(f);
    f = mkdfa("a{2,5}b{0,}c{3,}", 0);
    EXPECT_EQ(f->finalpos, 5 + 1 + 3 + 1);
    freefa(f);
}

TEST(Posix, EscapesAndClasses) {
    Posix px;
    const char *p = "a";
    EXPECT_EQ(quoted(&p), 7);
    p = "v";
    EXPECT_EQ(quoted(&p), 11);
    struct { const char *pat, *want; } rows[] = {
        {"[[.-.]]", "-"}, {"[[=e=]]", "e"}, {"[a[.-.]z]", "a-z"}, {"[[.a.]-c]", "abc"},
        {"[[.].]x]", "]x"}, {"[[.\\.]]", "\\"}, {"[\\a\\v]", "\a\v"},
        {"[[:digit:][.x.]]", "0123456789x"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(classof(r.pat), r.want) << r.pat;
    // a class with no member matches no character, where it was the empty expression
    Node *n = reparse("[z-a]");
    EXPECT_EQ(n->op, NCCL);
    EXPECT_EQ(strlen(reinterpret_cast<const char *>(n->args[1])), 255u);
    freetree(n);
    fa *f = mkdfa("x[z-a]*y|[z-a]", 0);
    EXPECT_EQ(match(f, "xy"), 1);
    EXPECT_EQ(match(f, "abc"), 0);
    EXPECT_EQ(match(f, ""), 0);
    freefa(f);
}

TEST(Posix, CaretAnywhere) {
    Posix px;
    struct { const char *pat, *subject; int matched; } rows[] = {
        {"a^b", "a^b", 0}, {"a^b", "ab", 0}, {"x*^a", "ab", 1}, {"x*^a", "ba", 0},
        {"(b|^)a", "ab", 1}, {"b^*a", "ba", 1},
    };
    for (const auto &r : rows) {
        fa *f = mkdfa(r.pat, 0);
        EXPECT_EQ(match(f, r.subject), r.matched) << "/" << r.pat << "/ on \"" << r.subject << "\"";
        freefa(f);
    }
}

// ---------------------------------------------------------------------------------------------
// The cache.

struct RunTime {
    int saved = compile_time;
    RunTime() { compile_time = 0; }
    ~RunTime() { compile_time = saved; }
};

std::string nth(const char *prefix, int i) {
    return std::string(prefix) + std::to_string(i);
}

TEST(Cache, LeastRecentlyUsedIsEvicted) {
    RunTime rt;
    for (int i = 0; i < NFA; i++)   // whatever earlier tests left in the cache goes first
        makedfa(nth("flush", i).c_str(), 1);
    fa *first = makedfa("lru0", 1);
    for (int i = 1; i < NFA; i++)
        makedfa(nth("lru", i).c_str(), 1);
    EXPECT_EQ(makedfa("lru0", 1), first);       // a hit, and now the most recent
    EXPECT_NE(makedfa("lru0", 0), first);       // the mode is part of the key
    EXPECT_TRUE(facached("lru0", 1));
    EXPECT_FALSE(facached("lru1", 1));          // the oldest made room for "lru0" in mode 0
    for (int i = 0; i < NFA - 1; i++)
        makedfa(nth("other", i).c_str(), 1);
    EXPECT_FALSE(facached("lru0", 1));
}

// Large automata leave the cache by their size as well: four of about 21 MB each do not fit
// in its budget together, few as they are.
TEST(Cache, LargeAutomataAreEvictedByTheirSize) {
    RunTime rt;
    Posix px;
    for (int i = 0; i < NFA; i++)
        makedfa(nth("small", i).c_str(), 1);
    const char *big[] = {"((a|b){255}){255}w", "((a|b){255}){255}x", "((a|b){255}){255}y",
                         "((a|b){255}){255}z"};
    for (const char *b : big)
        makedfa(b, 0);
    EXPECT_FALSE(facached(big[0], 0));
    EXPECT_TRUE(facached(big[1], 0));
    EXPECT_TRUE(facached(big[3], 0));
    EXPECT_FALSE(facached("small0", 1));    // the small ones, older still, went first
}

TEST(Cache, ParseTimeAutomataBypassTheCache) {
    int saved = compile_time;
    compile_time = 1;
    fa *f = makedfa("parsed", 0);
    compile_time = saved;
    EXPECT_FALSE(facached("parsed", 0));
    freefa(f);
}

// A pinned automaton stays valid however many patterns are compiled meanwhile (run this under
// AddressSanitizer to see a use after free if pinning fails).
TEST(Cache, PinnedAutomatonSurvivesEviction) {
    RunTime rt;
    fa *f = makedfa("pin(ned)+", 1);
    {
        FaPin pin(f);
        for (int i = 0; i < 3 * NFA; i++)
            makedfa(nth("evict", i).c_str(), 1);
        EXPECT_TRUE(facached("pin(ned)+", 1));
        std::vector<fa *> held;     // more pins at once than the cache has entries
        for (int i = 0; i < NFA + 5; i++) {
            held.push_back(makedfa(nth("held", i).c_str(), 1));
            pinfa(held.back());
        }
        for (int i = 0; i < NFA + 5; i++)
            EXPECT_TRUE(facached(nth("held", i).c_str(), 1));
        EXPECT_EQ(pmatch(held[0], "held0"), 1);
        for (fa *g : held)
            unpinfa(g);
        EXPECT_EQ(pmatch(f, "xpinnedned"), 1);
        EXPECT_EQ(patlen, 9);
    }
    for (int i = 0; i < NFA; i++)
        makedfa(nth("after", i).c_str(), 1);
    EXPECT_FALSE(facached("pin(ned)+", 1));
}

}  // namespace
