// fields_test.cpp: the reading of input texts as numbers, against the library's own rule, and
// of field numbers from field names, against atoi.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "awk.h"
#include "fields.h"

namespace {

// The rule written out with strtod: the whole text (after trailing blanks, tabs and newlines)
// must be taken, without overflow or underflow.
bool reference(const char *s, double *val) {
    char *end;
    errno = 0;
    double r = strtod(s, &end);
    if (end == s || r == HUGE_VAL || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n')
        end++;
    if (*end != '\0')
        return false;
    *val = r;
    return true;
}

void agrees(const std::string &s) {
    double want = 0, got = 0;
    bool ref = reference(s.c_str(), &want);
    bool ours = fieldnumber(s.c_str(), &got);
    ASSERT_EQ(ours, ref) << "text |" << s << "|";
    if (ref) {
        ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
            << "text |" << s << "| want " << want << " got " << got;   // same bits, -0 included
    }
}

TEST(FieldNumber, AgreesWithTheLibraryOnAwkwardTexts) {
    const char *cases[] = {
        "0", "-0", "+0", "-0.0", "007", "42", " 42 ", "\t42\n", "\v\f\r42", "42\v", "42 x",
        "3.", ".5", "-.5", "+.5", ".", "-", "+", "-.", "", " ", "1.5.3", "192.168.1.1",
        "1e5", "1E-5", "1e+22", "1e23", "1e-22", "1e-23", "1.5e", "1.5e+", "1e5x", "2e-0000007",
        "123456789012345", "1234567890123456", "12345678901234567890", "0.000000000000001",
        "99999999999999.9", "9007199254740993", "1e308", "1e309", "-1e309", "1e-400", "4.9e-324",
        "0x1A", "0X1a", "0x", "0x1p3", "1x", "inf", "-inf", "+inf", "infinity", "INF", "info",
        "nan", "-nan", "NaN", "nan(1)", "nana", "12abc", "1,5", "--1", "+-1", "1 2", "- 1",
        "0.1", "0.2", "0.3", "2.675", "1.005", "45000", "45000.", "0000000000000000000012",
    };
    for (const char *c : cases)
        agrees(c);
}

// Random decimals of every length and scale: a fast path that rounds differently from the
// library shows up as differing bits.
TEST(FieldNumber, AgreesWithTheLibraryOnRandomDecimals) {
    std::mt19937_64 rng(20261222);
    for (int n = 0; n < 200000; n++) {
        std::string s;
        if (rng() % 4 == 0)
            s += rng() % 2 ? '-' : '+';
        int intdig = static_cast<int>(rng() % 12);
        int fracdig = static_cast<int>(rng() % 12);
        for (int i = 0; i < intdig; i++)
            s += static_cast<char>('0' + rng() % 10);
        if (fracdig > 0 || rng() % 3 == 0) {
            s += '.';
            for (int i = 0; i < fracdig; i++)
                s += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 5 == 0) {
            s += rng() % 2 ? 'e' : 'E';
            if (rng() % 2)
                s += rng() % 2 ? '-' : '+';
            s += std::to_string(rng() % 30);
        }
        agrees(s);
    }
}

// A field's number is read back from its name as atoi reads it, whatever the name holds.
TEST(FieldIndex, ReadsNamesAsAtoiDoes) {
    const char *cases[] = {
        "0", "1", "7", "10", "200", "1000000", "999999999", "1000000000", "2147483647",
        "007", "", " 5", "+5", "-5", "5x", "x5", "1 2",
    };
    for (const char *c : cases)
        EXPECT_EQ(fieldindex(c), atoi(c)) << "name |" << c << "|";
}

}  // namespace
