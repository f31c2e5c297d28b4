// printf_wide_test.cpp: conversions with very wide fields and very long precisions, which
// format() pads itself, give exactly the text the C formatter gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "awk.h"
#include "printf.h"
#include "tree.h"

namespace {

// format() of fmt applied to one constant: a number, or the string s when it is not null.
std::string formatone(const char *fmt, double v, const char *s = nullptr) {
    Cell c = s != nullptr
                 ? Cell{CELLKIND, SCONST, nullptr, const_cast<char *>(s), 0, STR | NOFREE, nullptr}
                 : Cell{CELLKIND, SCONST, nullptr, nullptr, v, NUM, nullptr};
    Node *n = celltonode(&c, SCONST);
    // Far smaller than the wide results, so format() has to enlarge the buffer through &buf and
    // &size; only the pointer it leaves in buf may be read and freed afterwards.
    int size = 64;
    char *buf = static_cast<char *>(malloc(static_cast<size_t>(size)));
    int len = format(&buf, &size, fmt, n);
    // Built from the returned length, not up to the first NUL, because %c of the number 0 puts a
    // NUL in the text.
    std::string out(buf, static_cast<size_t>(len));
    free(buf);
    free(n);
    // Formatting may leave a numeric cell with a string it owns, STR without NOFREE, and that is
    // released here; the caller's s never is.
    if (s == nullptr && (c.flags & STR) && !(c.flags & NOFREE))
        free(c.sval);
    return out;
}

// The C formatter's text for the same conversion, with the argument type format() uses.
std::string reference(const char *fmt, double v, const char *s = nullptr) {
    std::string f = fmt;
    // The conversion is taken from the last character, so fmt must end in its letter: text after
    // it, as in "%70000c|", would pick the wrong branch.
    char letter = f.back();
    int n;
    // Longer than the 80000 columns of the widest row, so snprintf truncates nothing and n is also
    // the number of bytes stored.
    std::string out(200000, '\0');
    if (s != nullptr && letter == 'c') {
        n = snprintf(out.data(), out.size(), f.c_str(), static_cast<int>(s[0]));
    } else if (s != nullptr) {
        n = snprintf(out.data(), out.size(), f.c_str(), s);
    } else if (letter == 'd') {
        f.insert(f.size() - 1, "l");
        n = snprintf(out.data(), out.size(), f.c_str(), static_cast<long>(v));
    } else if (strchr("oxXu", letter)) {
        // Converting a negative double to unsigned is undefined, so the rows for these letters
        // keep to values of zero or more.
        n = snprintf(out.data(), out.size(), f.c_str(), static_cast<unsigned>(v));
    } else {
        n = snprintf(out.data(), out.size(), f.c_str(), v);
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

TEST(PrintfWide, PaddingAndPrecisionMatchTheCFormatter) {
    struct { const char *fmt; double v; const char *s; } rows[] = {
        {"%70000d", -42, nullptr},      {"%-70000d", 42, nullptr},
        {"%070000d", -42, nullptr},     {"% 070000d", 7, nullptr},
        {"%+070000.3d", 5, nullptr},    {"%#070000x", 255, nullptr},
        {"%#70000o", 8, nullptr},       {"%070000u", 3, nullptr},
        {"%.70000d", -3, nullptr},      {"%#.70000x", 255, nullptr},
        {"%#.70000o", 0, nullptr},      {"%80000.70000d", 12, nullptr},
        {"%-80000.70000X", 171, nullptr},
        {"%070000f", -1.5, nullptr},    {"%070000e", 1e100, nullptr},
        {"%-70000g", 0.1, nullptr},     {"%+070000G", 1e-30, nullptr},
        {"%70000f", INFINITY, nullptr}, {"%070000f", -INFINITY, nullptr},
        {"%070000e", NAN, nullptr},
        {"%.1600f", 0.1, nullptr},      {"%.1600e", 5e-324, nullptr},
        {"%.1700E", 1e300, nullptr},    {"%#.1600g", 1e-10, nullptr},
        {"%#.1600G", 123.5, nullptr},   {"%.1600g", 1.0 / 3, nullptr},
        {"%071000.1600f", -2.5, nullptr}, {"%-72000.1601e", 7, nullptr},
        {"%.2000f", INFINITY, nullptr},
        {"%70000s", 0, "abc"},          {"%-70000s", 0, "abc"},
        {"%070000.2s", 0, "abc"},       {"%70000c", 0, "x"},
        {"%-70000c", 0, "y"},
    };
    for (const auto &r : rows) {
        std::string want = reference(r.fmt, r.v, r.s);
        std::string got = formatone(r.fmt, r.v, r.s);
        EXPECT_EQ(got.size(), want.size()) << r.fmt;
        // Compared inside EXPECT_TRUE so that a failure prints an offset instead of two strings of
        // 70000 bytes; the four-iterator mismatch stops at the shorter one when the lengths
        // differ.
        EXPECT_TRUE(got == want) << r.fmt << " first difference at "
                                 << std::mismatch(got.begin(), got.end(), want.begin(), want.end())
                                            .first - got.begin();
    }
}

TEST(PrintfWide, IntegerConversionsOfNonFiniteValuesPadWithBlanks) {
    // The three letters of inf leave 70000 - 3 = 69997 blanks, in spite of the 0 flag; a
    // precision, as in the last case, adds nothing.
    EXPECT_EQ(formatone("%070000d", INFINITY), std::string(69997, ' ') + "inf");
    EXPECT_EQ(formatone("%-70000x", NAN), "nan" + std::string(69997, ' '));
    EXPECT_EQ(formatone("%.70000d", -INFINITY), "-inf");
}

TEST(PrintfWide, CharacterOfAnEmptyStringKeepsOnlyTheLeadingPadding) {
    // The missing character still takes one column from the count, so 69999 blanks come before the
    // bar; with the - flag no padding appears at all.
    EXPECT_EQ(formatone("%70000c|", 0, ""), std::string(69999, ' ') + "|");
    EXPECT_EQ(formatone("%-70000c|", 0, ""), "|");
    EXPECT_EQ(formatone("%70000c|", 0), std::string("\0|", 2));     // the number 0: one NUL
}
