// printf_fuzz.cpp: one test case is a printf format (up to its first NUL byte), applied to a
// fixed list of numbers and strings that covers the awkward values: zero, negatives,
// fractions, huge, infinite and not-a-number values, and empty, numeric and long strings.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "awk.h"
#include "harness.h"
#include "printf.h"
#include "tree.h"

static Cell num(double v) { return Cell{CELLKIND, SCONST, nullptr, nullptr, v, NUM, nullptr}; }
static Cell str(const char *s) {
    return Cell{CELLKIND, SCONST, nullptr, const_cast<char *>(s), 0, STR | NOFREE, nullptr};
}

static Node *args;

// The argument list, made once: constant leaves that format() only reads.
static void makeargs() {
    startinterp();
    static std::string longstr(5000, 'w');
    static std::vector<Cell> cells = {
        num(42),        str("abc"),     num(-7.25),     str(""),
        num(1e300),     str("12.5"),    num(INFINITY),  num(NAN),
        num(-0.0),      str(longstr.c_str()), num(2147483648.0), num(-9.3e18),
        num(65),        str("\xe9\xff"), num(1e-300),   num(-INFINITY),
    };
    std::vector<Node *> nodes;
    for (Cell &c : cells)
        nodes.push_back(celltonode(&c, SCONST));
    for (size_t i = 0; i + 1 < nodes.size(); i++)
        nodes[i]->next = nodes[i + 1];
    args = nodes[0];
}

static void runcase(const std::string &data) {
    int size = 64;
    char *buf = static_cast<char *>(malloc(static_cast<size_t>(size)));
    format(&buf, &size, data.c_str(), args);
    free(buf);
}

FUZZ_MAIN(runcase, makeargs())
