// printf_test.cpp: format() grows the caller's buffer to whatever a conversion produces and
// counts NUL bytes of %c in the length it returns.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// %s, %d and %.Nf with at most '-', a width and a precision are produced without the C
// formatter; every byte must still be the formatter's, at rounding ties and range edges.
TEST(PrintfFormat, PlainConversionsMatchTheCFormatter) {
    std::vector<double> vals = {0, -0.0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.005, 0.015,
                                1.005, 2.675, 0.00005, -0.001, 99.995, 1e13 + 0.5, 99999999999999.9,
                                1e14, -1e14, 1e15, 1e300, 4.35, 27.17, 464.29, 1.0 / 3, 2.0 / 3,
                                9.2233720368547758e18, -9.3e18, 123456789.987654321};
    unsigned seed = 99;
    for (int i = 0; i < 3000; i++) {
        seed = seed * 1103515245u + 12345u;
        double v = (seed >> 4) % 2000000 / std::pow(10.0, (seed >> 2) % 7);
        vals.push_back(seed & 1 ? -v : v);
    }
    // the format, what the C formatter is given, and the argument's kind: n, l (long), s
    struct { const char *f, *c; char kind; } rows[] = {
        {"%d", "%ld", 'l'}, {"%5d", "%5ld", 'l'}, {"%-5d", "%-5ld", 'l'}, {"%i", "%ld", 'l'},
        {"%ld", "%ld", 'l'}, {"%.0f", "%.0f", 'n'}, {"%.1f", "%.1f", 'n'}, {"%.2f", "%.2f", 'n'},
        {"%10.2f", "%10.2f", 'n'}, {"%-10.3f", "%-10.3f", 'n'}, {"%.4f", "%.4f", 'n'},
        {"%f", "%f", 'n'}, {"%.5f", "%.5f", 'n'}, {"%s", "%s", 's'}, {"%8s", "%8s", 's'},
        {"%-8s", "%-8s", 's'}, {"%.3s", "%.3s", 's'}, {"%6.2s", "%6.2s", 's'},
    };
    char want[512];
    for (const auto &r : rows) {
        const char *f = r.f;
        for (double v : vals) {
            std::string text = std::to_string(v);
            std::string got = r.kind == 's' ? run(f, {str(text.c_str())}, 16) : run(f, {num(v)}, 16);
            if (r.kind == 's')
                snprintf(want, sizeof want, r.c, text.c_str());
            else if (r.kind == 'l')
                snprintf(want, sizeof want, r.c,
                         v >= 9.2233720368547758e18    ? 9223372036854775807L
                         : v <= -9.2233720368547758e18 ? -9223372036854775807L - 1
                                                       : static_cast<long>(v));
            else
                snprintf(want, sizeof want, r.c, v);
            EXPECT_EQ(got, want) << f << " " << v;
        }
    }
}
