// printf_test.cpp: format() grows the caller's buffer to whatever a conversion produces and
// counts NUL bytes of %c in the length it returns.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "awk.h"
#include "printf.h"
#include "tree.h"

namespace {

// An argument list of constant leaves; the nodes are freed with the list.
struct ArgList {
    std::vector<Cell> cells;
    std::vector<Node *> nodes;
    explicit ArgList(std::vector<Cell> cs) : cells(std::move(cs)) {
        for (auto &c : cells)
            nodes.push_back(celltonode(&c, SCONST));
        for (size_t i = 0; i + 1 < nodes.size(); i++)
            nodes[i]->next = nodes[i + 1];
    }
    ~ArgList() {
        for (Node *n : nodes)
            free(n);
    }
    Node *head() { return nodes.empty() ? nullptr : nodes[0]; }
};

Cell num(double v) { return Cell{CELLKIND, SCONST, nullptr, nullptr, v, NUM, nullptr}; }
Cell str(const char *s) {
    return Cell{CELLKIND, SCONST, nullptr, const_cast<char *>(s), 0, STR | NOFREE, nullptr};
}

// Runs format starting from a buffer of the given size; returns the bytes it reported.
std::string run(const char *fmt, std::vector<Cell> args, int startsize, int *finalsize = nullptr) {
    ArgList list(std::move(args));
    int size = startsize;
    char *buf = static_cast<char *>(malloc(static_cast<size_t>(size)));
    int n = format(&buf, &size, fmt, list.head());
    EXPECT_LT(n, size);
    EXPECT_EQ(buf[n], 0);
    std::string out(buf, static_cast<size_t>(n));
    free(buf);
    if (finalsize != nullptr)
        *finalsize = size;
    return out;
}

} // namespace

TEST(PrintfFormat, GrowsATinyBufferToTheWholeConversion) {
    int size = 0;
    std::string s = run("<%.300f>", {num(1)}, 4, &size);
    EXPECT_EQ(s.size(), 304u);
    EXPECT_EQ(s.substr(0, 4), "<1.0");
    EXPECT_EQ(s.back(), '>');
    EXPECT_GT(size, 304);

    EXPECT_EQ(run("%1000d|", {num(7)}, 8).size(), 1001u);
    std::string big(100000, 'q');
    EXPECT_EQ(run("%s%s", {str(big.c_str()), str(big.c_str())}, 16), big + big);
}

TEST(PrintfFormat, LengthCountsTheNulOfCharZero) {
    std::string s = run("a%cb%c", {num(0), num(0)}, 64);
    EXPECT_EQ(s, std::string("a\0b\0", 4));
    EXPECT_EQ(run("%-3c|", {str("")}, 64), "|");      // the text ends at the empty string's NUL
    EXPECT_EQ(run("%3c|", {str("")}, 64), "  |");
}

TEST(PrintfFormat, StarArgumentsTable) {
    struct { const char *fmt; std::vector<Cell> args; const char *want; } rows[] = {
        {"%*d|", {num(4), num(7)}, "   7|"},
        {"%*d|", {num(-4), num(7)}, "7   |"},
        {"%.*f|", {num(-1), num(2.5)}, "2.500000|"},   // a negative precision means none
        {"%*.*s|", {num(5), num(2), str("abcdef")}, "   ab|"},
        {"%*c|", {num(3.9), num(65)}, "  A|"},
    };
    for (auto &r : rows)
        EXPECT_EQ(run(r.fmt, r.args, 64), r.want) << r.fmt;
}
