// cell_test.cpp: number/string conversions, flag transitions, qstring and is_number.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "awk.h"
#include "cell.h"
#include "symtab.h"

namespace {

void started() {
    // The tests share one process, so the table is built by whichever test runs first; later calls
    // find symtab set and change nothing.
    if (symtab == nullptr) {
        symtab = makesymtab(INIT_BUCKETS);
        syminit();
    }
}

// A variable cell that owns nothing yet; release with drop.
Cell *var(const char *name) {
    // calloc leaves the members not set below at zero, so the number starts at 0.
    Cell *c = static_cast<Cell *>(calloc(1, sizeof(Cell)));
    c->kind = CELLKIND;
    c->sub = SVAR;
    c->name = tostring(name);
    // Without NOFREE in the flags the string counts as the cell's own, so it has to be a heap copy
    // and not the literal itself.
    c->sval = tostring("");
    c->flags = STR;
    return c;
}

// Takes cells made by var, whose name came from tostring. The string is released only if freeable
// says so, and before the cell that points to it.
void drop(Cell *c) {
    if (freeable(c))
        free(c->sval);
    free(c->name);
    free(c);
}

// The string form of f, as getsval makes it.
std::string str(double f) {
    Cell *c = var("x");
    setfval(c, f);
    // The text is copied out before drop, which may free the string getsval returned.
    std::string s = getsval(c);
    drop(c);
    return s;
}

// Runs body with CONVFMT set to fmt, then restores the default.
template <typename F> void withconvfmt(const char *fmt, F body) {
    // CONVFMT is shared by all tests, hence the reset after body. A failed ASSERT inside body
    // returns from body alone, so the reset still runs; an exception would skip it. The reset
    // writes the default, not the previous value, so nested calls would not unwind.
    Cell *cv = lookup("CONVFMT", symtab);
    setsval(cv, fmt);
    body();
    setsval(cv, "%.6g");
}

}  // namespace

TEST(Conversion, IntegralValuesPrintWholeOthersWithConvfmt) {
    started();
    // 0.1 + 0.2 is slightly more than 0.3 and not whole, so "%.6g" rounds it to "0.3";
    // 123456789012 is whole and keeps all twelve digits.
    struct { double f; const char *want; } rows[] = {
        {0.1, "0.1"},
        {1e6, "1000000"},
        {9007199254740992.0, "9007199254740992"},    // 2^53
        {0.1 + 0.2, "0.3"},
        {1e30, "1.00000000000000001988462483866e+30"},    // "%.30g" holds 30 digits
        {123456789012.0, "123456789012"},                 // not "1.23457e+11"
        {-42, "-42"},
        {3.14159265, "3.14159"},
        {1e-7, "1e-07"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(str(r.f), r.want) << r.f;
}

TEST(Conversion, ConvfmtAppliesOnlyToNonIntegralValues) {
    started();
    // Applied to 17, this format would give "17.00".
    withconvfmt("%.2f", [] {
        EXPECT_EQ(str(3.14159), "3.14");
        EXPECT_EQ(str(17), "17");
    });
}

TEST(Conversion, ConvfmtLongerThanAnyFixedBuffer) {
    started();
    withconvfmt("%.150f", [] {
        std::string s = str(0.5);
        // One digit, the point and 150 decimals make 152 characters.
        EXPECT_EQ(s.size(), 152u);
        EXPECT_EQ(s.substr(0, 4), "0.50");
    });
    withconvfmt("%300.1f", [] { EXPECT_EQ(str(2.5).size(), 300u); });
}

TEST(Conversion, ConvfmtThatWouldReadMissingArgumentsIsNotUsed) {
    started();
    // One double is all there is to format, so a format asking for a string, a second value or a
    // width would read an argument that was never passed.
    struct { const char *fmt; double f; const char *want; } rows[] = {
        {"%s", 2.5, "2.5"},                // a string conversion: default format instead
        {"%d%d", 2.5, "2.5"},              // two conversions
        {"%*g", 2.5, "2.5"},               // width from an argument
        {"%n", 2.5, "2.5"},
        {"%d", 3.75, "3"},                 // integer conversion of the value
        {"[%x]", 255.5, "[ff]"},
        {"%c", 65.5, "A"},
        {"%Lf", 1.5, "1.500000"},          // the length modifier is dropped
        {"no conversion %%", 1.5, "no conversion %"},
        {"%5.1e!", 1234.5, "1.2e+03!"},
    };
    for (const auto &r : rows)
        withconvfmt(r.fmt, [&] { EXPECT_EQ(str(r.f), r.want) << r.fmt; });
}

TEST(Conversion, StringVariablesKeepAValidStringWhenGivenANumber) {
    started();
    Cell *ofs = lookup("OFS", symtab);
    // *OFS reaches the variable's string directly, without getsval, so assigning a number has to
    // leave the text "2" there at once.
    setfval(ofs, 1 + 1);
    ASSERT_NE(*OFS, nullptr);
    EXPECT_STREQ(*OFS, "2");
    EXPECT_EQ(getfval(ofs), 2.0);
    // OFS is shared as well, so its usual single space is put back.
    setsval(ofs, " ");

    // CONVFMT given a non-integral number has no format to convert itself with.
    Cell *cv = lookup("CONVFMT", symtab);
    setfval(cv, 0.5);
    ASSERT_NE(*CONVFMT, nullptr);
    EXPECT_STREQ(*CONVFMT, "0.5");
    EXPECT_EQ(str(0.25), "0.5");    // a format without conversions is copied as it is
    setsval(cv, "%.6g");
    EXPECT_EQ(str(0.25), "0.25");
}

TEST(CellFlags, StringsBecomeNumericOnlyWhenTheyReadAsNumbers) {
    started();
    struct { const char *s; double f; bool numeric; } rows[] = {
        {" 12 ", 12, true},
        {"12abc", 12, false},
        {"abc", 0, false},
        {"-3.5e2", -350, true},
        {"", 0, false},
    };
    for (const auto &r : rows) {
        Cell *c = var("x");
        setsval(c, r.s);
        EXPECT_EQ(getfval(c), r.f) << r.s;
        // Asked after getfval, so the flags are seen as the numeric read leaves them. "12abc"
        // reads as 12 from its leading digits yet must not count as numeric.
        EXPECT_EQ(isnum(c), r.numeric) << r.s;
        EXPECT_TRUE(isstr(c));
        EXPECT_STREQ(getsval(c), r.s);    // the string is kept as written
        drop(c);
    }
}

TEST(CellFlags, ConstantsNeverBecomeNumeric) {
    started();
    Cell *k = setsymtab("\"10\" ", "10", 0, STR | NOFREE | CONSTVAL, symtab);
    // Reading repeatedly would expose a read that marks the constant as a number and so changes
    // how later reads treat it.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(getfval(k), 10.0);
    EXPECT_FALSE(isnum(k));
}

TEST(CellFlags, StringAssignmentFromTheCellsOwnText) {
    started();
    Cell *c = var("x");
    // The rows run in order on one cell, each starting from the last result: "abcdefgh" from 2 is
    // "cdefgh", from 0 the same, from 5 "h", and from 1 the empty string at its terminator.
    struct { int from; const char *want; } rows[] = {
        {-1, "abcdefgh"}, {2, "cdefgh"}, {0, "cdefgh"}, {5, "h"}, {1, ""},
    };
    for (const auto &r : rows) {
        if (r.from < 0)
            setsval(c, "abcdefgh");
        else
            setsval(c, c->sval + r.from);   // a suffix of the string it replaces
        EXPECT_STREQ(getsval(c), r.want);
        EXPECT_EQ(c->flags & (NUM | STR | NOFREE), STR);
    }
    setfval(c, 12);
    // The temporary string dies at the end of this statement, so the next line passes only if
    // setsval made its own copy.
    setsval(c, std::string(500, 'y').c_str());
    EXPECT_EQ(std::strlen(getsval(c)), 500u);
    setsval(c, "short");
    EXPECT_STREQ(getsval(c), "short");
    // "short" has no leading number, so this gives 0; a 12 here would be left over from the
    // earlier assignment.
    EXPECT_EQ(getfval(c), 0);
    drop(c);
}

TEST(CellFlags, AssignmentsMoveBetweenNumberAndString) {
    started();
    Cell *c = var("x");
    setfval(c, 2.5);
    EXPECT_EQ(c->flags & (NUM | STR), NUM);
    EXPECT_STREQ(getsval(c), "2.5");
    // Reading the string adds STR beside NUM, and a clear NOFREE means the cell must release the
    // text.
    EXPECT_EQ(c->flags & (NUM | STR | NOFREE), NUM | STR);    // both, string owned
    setsval(c, "abc");
    EXPECT_EQ(c->flags & (NUM | STR), STR);
    setsval(c, c->sval);    // its own string
    EXPECT_STREQ(c->sval, "abc");
    drop(c);
}

TEST(CellFlags, FieldAndRecordAssignmentsMarkTheOtherSideStale) {
    // NF, donefld and donerec are globals other tests depend on, so they are saved here and
    // restored at the end.
    started();
    double savenf = *NF;
    int savefld = donefld, saverec = donerec;
    *NF = 3;
    // The initial string is a literal, so NOFREE must be set or the first assignment could try to
    // free it.
    Cell f = {CELLKIND, SFIELD, tostring("2"), const_cast<char *>(""), 0, FLDVAL | STR | NOFREE,
              nullptr};
    // Both sides start as up to date, so the one that the assignment marks stale stands out.
    donefld = 1;
    donerec = 1;
    setsval(&f, "new");
    EXPECT_EQ(donerec, 0);
    EXPECT_EQ(donefld, 1);
    EXPECT_EQ(*NF, 3.0);    // within NF: NF unchanged
    setfval(&f, 4);
    // The number replaces the string, but FLDVAL must survive so that the cell is still known as a
    // field.
    EXPECT_EQ(f.flags & (NUM | STR | FLDVAL), NUM | FLDVAL);

    Cell r = {CELLKIND, SFIELD, tostring("0"), const_cast<char *>(""), 0, RECVAL | STR | NOFREE,
              nullptr};
    // The opposite start: assigning the record must make the fields stale and the record itself
    // current.
    donefld = 1;
    donerec = 0;
    setsval(&r, "a b c");
    EXPECT_EQ(donefld, 0);
    EXPECT_EQ(donerec, 1);
    // The cell is on the stack, so drop cannot be used; the parts on the heap are freed by hand.
    free(r.sval);
    free(r.name);
    free(f.name);
    *NF = savenf;
    donefld = savefld;
    donerec = saverec;
}

TEST(CellFlags, ReadingAnArrayAsAScalarIsFatal) {
    started();
    char arr[] = "celltest_arr", fn[] = "celltest_fn";
    Cell a = {CELLKIND, SVAR, arr, nullptr, 0, ARRVAL, nullptr};
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // message is a regular expression matched against standard error.
    EXPECT_EXIT(getsval(&a), testing::ExitedWithCode(2),
                "can't read value of celltest_arr; it's an array name.");
    Cell f = {CELLKIND, SVAR, fn, nullptr, 0, FUNCVAL, nullptr};
    EXPECT_EXIT(setfval(&f, 1), testing::ExitedWithCode(2),
                "can't assign to celltest_fn; it's a function.");
}

TEST(CellStrings, IsNumberTable) {
    struct { const char *s; int want; } rows[] = {
        {"", 0}, {".", 0}, {"+", 0}, {"1e", 0}, {"1e999", 0}, {"-1e999", 0}, {"12abc", 0},
        {"1 2", 0}, {"inf", 0}, {"1e-400", 0},
        {"1e5", 1}, {"-3", 1}, {".5", 1}, {"\t7\n", 1}, {"  +1.5  ", 1}, {"0", 1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(is_number(r.s), r.want) << '"' << r.s << '"';
}

// The whole-number writer and the integer reader are shortcuts in front of the library's
// formatter and strtod; both must give exactly what the library gives, at every boundary.
TEST(Conversion, IntegralShortcutMatchesTheFormatter) {
    started();
    // Doubles just below 1e18 are 128 apart, so 1e18 - 128 is the nearest neighbour under that
    // boundary; 999999999999999999.0 itself rounds to 1e18.
    std::vector<double> vals = {0.0, -0.0, 1, -1, 9, 10, 99, 100, 4294967296.0,
                                999999999999999999.0, 1e18, -1e18, 1e18 - 128, -(1e18 - 128),
                                9223372036854775807.0, -9223372036854775808.0, 1e19, 1e300};
    unsigned seed = 12345;
    for (int i = 0; i < 2000; i++) {
        seed = seed * 1103515245u + 12345u;
        // Below 1000003 times at most 2^60, the values reach about 1.15e24 and so fall on both
        // sides of 1e18. The fixed seed repeats the same values each run.
        double v = std::ldexp(static_cast<double>(seed % 1000003), static_cast<int>(seed % 61));
        vals.push_back(i % 2 ? -std::trunc(v) : std::trunc(v));
    }
    char want[100];
    for (double v : vals) {
        snprintf(want, sizeof want, "%.30g", v);
        EXPECT_EQ(str(v), want) << v;
    }
}

TEST(Conversion, WholeTextGivesTheDigitsAndTheirLengthAtEveryDigitCount) {
    std::vector<double> vals = {0.0, -0.0};
    double p = 1;
    for (int k = 0; k <= 17; k++, p *= 10)
        for (double v : {p - 1, p, p + 1, 2 * p, 9 * p})
            if (v < 1e18) {
                vals.push_back(v);
                vals.push_back(-v);
            }
    // A sign, 18 digits and the terminator need 20 bytes of got.
    char want[100], got[32];
    for (double v : vals) {
        int n = snprintf(want, sizeof want, "%.30g", v);
        // snprintf returns the length without the terminator, and wholetext must return the same;
        // -0.0 gives "-0" and 2.
        ASSERT_EQ(wholetext(v, got), n) << want;
        EXPECT_STREQ(got, want);
    }
    // Fractions, magnitudes from 1e18 up, infinities and NaN are all refused with -1.
    for (double v : {0.5, -1.25, 1e18, -1e18, 1e300, double(INFINITY), double(-INFINITY), double(NAN)})
        EXPECT_EQ(wholetext(v, got), -1) << v;
}

TEST(Conversion, IntegerReadingMatchesStrtod) {
    started();
    // "9007199254740993" is 2^53 + 1, which no double holds, so the reader has to round it as
    // strtod does.
    std::vector<std::string> texts = {
        "0", "-0", "+0", "7", "  42", "\t-42\n", "42 ", "42x", "42.", "42.5", "42e3", "42E-1",
        "0x1A", "0X1a", "00012", "123456789012345", "1234567890123456", "12345678901234567890",
        "-999999999999999", "+", "-", "- 1", "+-1", "1 2", "\v5", "\r5", "5\r", "12abc",
        "9007199254740993", "inf", "-inf", "nan", "", ".", "5.", ".5", "-.5", "+.", "1.2.3",
        "0.00", "-0.00", "27.17", "464.29", "0.1", "0.3", "1.5x", "0x1.8p1", "12345678.1234567",
        "1234567.12345678", "9.99999999999999", "0.000000000000001", "123456789012345.",
        "north", "widget-43", "\f5", "Infinity", "NAN", "nanx", "i", "n", "x1", "e5", "-x",
    };
    unsigned seed = 777;    // random decimals with up to 17 digits around the point
    for (int i = 0; i < 3000; i++) {
        std::string t;
        seed = seed * 1103515245u + 12345u;
        if (seed >> 31)
            t += '-';
        // Up to 8 digits go before the point and up to 9 after it; with none on either side the
        // text is just "." or "-.", which is no number.
        for (unsigned k = 0, n = (seed >> 8) % 9; k < n; k++)
            t += static_cast<char>('0' + (seed >> (k + 3)) % 10);
        seed = seed * 1103515245u + 12345u;
        t += '.';
        for (unsigned k = 0, n = (seed >> 8) % 10; k < n; k++)
            t += static_cast<char>('0' + (seed >> (k + 2)) % 10);
        texts.push_back(t);
    }
    for (const auto &t : texts) {
        Cell *c = var("x");
        setsval(c, t.c_str());
        double got = getfval(c);
        double want = atof(t.c_str());
        // Comparing bytes tells -0 from 0, which == would not. NaNs may differ in their bits, so
        // two NaNs count as equal.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got) == 0 || (got != got && want != want), true)
            << '"' << t << "\" " << got << " " << want;
        char *end;
        // strtod sets errno on a range error but does not clear it on success.
        errno = 0;
        double r = strtod(t.c_str(), &end);
        bool range = errno == ERANGE;
        while (*end == ' ' || *end == '\t' || *end == '\n')
            end++;
        // The rule worked out from strtod: something was read, in range, with only blanks, tabs or
        // newlines after it. "5\r" therefore fails, and "inf" is refused by its value while "-inf"
        // and "nan" pass.
        bool num = end != t.c_str() && r != HUGE_VAL && !range && *end == '\0';
        EXPECT_EQ(is_number(t.c_str()) != 0, num) << '"' << t << '"';
        EXPECT_EQ(isnum(c), num) << '"' << t << '"';
        drop(c);
    }
}

TEST(CellStrings, QstringInterpretsEscapes) {
    // "\\18" is 1 * 8 + 8 = 16, octal 020; "\\1234" takes 123 octal, which is 83 or "S", and
    // leaves the 4.
    struct { const char *in, *want; } rows[] = {
        {"a\\qb", "aqb"},
        {"\\101", "A"},
        {"\\18", "\020"},            // 8 and 9 count with their decimal value
        {"\\1234", "S4"},            // at most three digits
        {"x\\", "x\\"},              // a trailing backslash stands for itself
        {"\\\\\\n\\t\\b\\f\\r", "\\\n\t\b\f\r"},
        {"\\\"\\/", "\"/"},
        {"plain", "plain"},
    };
    for (const auto &r : rows) {
        // With a NUL as delimiter the whole string is read. The result is newly allocated and the
        // caller frees it.
        char *q = qstring(r.in, '\0');
        EXPECT_STREQ(q, r.want) << r.in;
        free(q);
    }
    char *q = qstring("ab:cd", ':');    // copying stops at the delimiter
    EXPECT_STREQ(q, "ab");
    free(q);
}

TEST(CellStrings, TostringCopies) {
    const char *s = "hello";
    char *t = tostring(s);
    // This compares addresses, not text: the copy must be separate storage, which the caller then
    // frees.
    EXPECT_NE(t, s);
    EXPECT_STREQ(t, s);
    free(t);
}
