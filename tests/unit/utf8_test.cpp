// utf8_test.cpp: the UTF-8 decoder and case tables, and the automata of --utf8 patterns
// against a character-level oracle, including invalid bytes and large negated classes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "awk.h"
#include "dfa.h"
#include "regex_internal.h"
#include "regex_utf8.h"
#include "utf8.h"

namespace {

// ---------------------------------------------------------------------------------------------
// An independent decoder: the longest prefix (up to 4 bytes) that is the shortest encoding of
// a code point up to U+10FFFF that is no surrogate, else one byte.

std::string encoded(uint32_t c) {
    // The code point is cut into groups of six bits from the right, and the lead byte takes what
    // remains. U+20AC gives E0 | 2 = E2, then 80 | 02 = 82, then 80 | 2C = AC. Surrogates are
    // encoded like other values, so callers must exclude them.
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// One character of a decoded text. The entries of a text lie end to end, so off + len of one is
// the off of the next and no byte is left out.
struct Char {
    uint32_t cp;    // code point, or U8BADBASE + byte
    size_t off, len;
};

std::vector<Char> decoded(const std::string &s) {
    std::vector<Char> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        // What holds if no longer form fits: the byte stands alone. From 0x80 up it is moved to
        // U8BADBASE, so the stray byte E9 is not confused with the character U+00E9.
        uint32_t cp = b < 0x80 ? b : U8BADBASE + b;
        // Longer forms are tried first, and the first that passes ends the search.
        for (size_t n = 4; n >= 2; n--) {
            // A form that would run past the end of the text is skipped, but a shorter one may
            // still fit.
            if (i + n > s.size())
                continue;
            // The bits of the lead byte that belong to the code point: five, four or three for
            // lengths of two, three or four.
            int lead = n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07;
            uint32_t c = b & lead;
            // The shift produces the marker bits of the lead byte: 0xF00 >> n, cut to eight bits,
            // is C0 for n = 2, E0 for 3 and F0 for 4. The rest of the byte must equal that.
            bool ok = (b & ~lead & 0xFF) == (0xF00u >> n & 0xFF);
            for (size_t k = 1; k < n && ok; k++) {
                unsigned char t = static_cast<unsigned char>(s[i + k]);
                ok = (t & 0xC0) == 0x80;
                c = c << 6 | (t & 0x3F);
            }
            // Encoding the value again and comparing rejects overlong forms: C0 80 yields 0, whose
            // encoding is a single byte. Surrogates need their own test because encoded() would
            // reproduce them.
            if (ok && c <= U8MAX && !(c >= 0xD800 && c <= 0xDFFF) && encoded(c) == s.substr(i, n)) {
                len = n;
                cp = c;
                break;
            }
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

TEST(Utf8, CharactersOfValidAndInvalidText) {
    struct Row {
        const char *text;
        // The expected length in bytes of the characters, in order. A run of ones stands for bytes
        // that form no character together.
        std::vector<int> lens;
    };
    // Some literals are split, as in "\xa9" "a", because a hex escape takes in as many hex digits
    // as follow and would swallow the letter.
    const Row rows[] = {
        {"a", {1}}, {"\xc3\xa9", {2}}, {"\xe2\x82\xac", {3}}, {"\xf0\x9f\x98\x80", {4}},
        {"\xc0\x80", {1, 1}}, {"\xc1\xbf", {1, 1}},                         // overlong
        {"\xe0\x80\x80", {1, 1, 1}}, {"\xe0\x9f\xbf", {1, 1, 1}}, {"\xe0\xa0\x80", {3}},
        {"\xf0\x8f\xbf\xbf", {1, 1, 1, 1}}, {"\xf0\x90\x80\x80", {4}},
        {"\xed\x9f\xbf", {3}}, {"\xed\xa0\x80", {1, 1, 1}},                 // the surrogates
        {"\xf4\x8f\xbf\xbf", {4}}, {"\xf4\x90\x80\x80", {1, 1, 1, 1}},     // past U+10FFFF
        {"\xf5\x80\x80\x80", {1, 1, 1, 1}}, {"\xff", {1}}, {"\x80", {1}}, {"\xa9" "a", {1, 1}},
        {"\xc3", {1}}, {"\xe2\x82", {1, 1}}, {"\xe2\x82" "a", {1, 1, 1}},   // cut short
        {"\xf0\x9f\x98" "a", {1, 1, 1, 1}}, {"\xc3\xc3\xa9", {1, 2}},
        {"ab\xe4\xb8\xad\xff" "cd", {1, 1, 3, 1, 1, 1}},
    };
    for (const Row &r : rows) {
        std::vector<int> got;
        for (const char *p = r.text; *p; p += u8len(p))
            got.push_back(u8len(p));
        EXPECT_EQ(got, r.lens) << r.text;
        EXPECT_EQ(u8count(r.text, strlen(r.text)), r.lens.size()) << r.text;
        size_t at = 0;
        // The index runs one past the last character, where the offset must be the length of the
        // text. The running sum in at gives the byte at which character k starts.
        for (size_t k = 0; k <= r.lens.size(); k++) {
            EXPECT_EQ(u8offset(r.text, strlen(r.text), k), at) << r.text << " " << k;
            if (k < r.lens.size())
                at += r.lens[k];
        }
    }
}

// The whole-string checks against a byte at a time, for every length to 100 and every place
// of one byte that breaks them: each form reads blocks that overlap at the end.
TEST(Utf8, PlainTextAndAsciiRunsAtEveryLengthAndPlace) {
    for (size_t n = 0; n <= 100; n++) {
        std::string s(n, 'a');
        ASSERT_TRUE(u8plain(s.data(), n)) << n;
        ASSERT_TRUE(u8plainnarrow(s.data(), n)) << n;
        ASSERT_EQ(u8asciirun(s.data(), n), n) << n;
        for (size_t at = 0; at < n; at++) {
            // The three bytes are NUL, the lowest byte above ASCII and the highest. NUL makes a
            // text not plain, yet it is ASCII, which is why u8asciirun passes over it and still
            // returns n.
            for (char bad : {'\0', '\x80', '\xff'}) {
                std::string t = s;
                t[at] = bad;
                ASSERT_FALSE(u8plain(t.data(), n)) << n << " " << at;
                ASSERT_FALSE(u8plainnarrow(t.data(), n)) << n << " " << at;
                ASSERT_EQ(u8asciirun(t.data(), n), bad == '\0' ? n : at) << n << " " << at;
            }
            std::string t = s;
            // 0x7F is the highest ASCII byte and must still count as plain.
            t[at] = '\x7f';
            ASSERT_TRUE(u8plain(t.data(), n)) << n << " " << at;
        }
    }
}

TEST(Utf8, EveryCodePointRoundTrips) {
    for (uint32_t c = 1; c <= U8MAX; c++) {
        // Surrogates are no characters and have no valid encoding, so there is nothing to
        // round-trip.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Four bytes for the longest encoding and one more that stays 0, so that u8len reads a
        // terminated string.
        char b[5] = {};
        int n = u8encode(c, b);
        // The encoder is checked against the independent one first; the length and decoding checks
        // then work on bytes known to be right.
        ASSERT_EQ(std::string(b, n), encoded(c)) << c;
        ASSERT_EQ(u8len(b), n) << c;
        ASSERT_EQ(u8decode(reinterpret_cast<unsigned char *>(b), n), c) << c;
    }
}

// Long random mixtures of valid characters and invalid bytes, decoded both ways.
TEST(Utf8, CountsAndBoundariesAgreeWithIndependentDecoder) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 rng(11);
    // valid characters of each length (E0, ED, F0 and F4 at the edges of their ranges), and
    // invalid bytes and sequences, so that text of every kind meets the 16-byte blocks of
    // u8count at every offset
    const char *const units[] = {"a", "bc", "\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "\xff",
                                 "\xe9", "\x80", "\xe2\x82", "\xf0\x9f", "\xed\xa0\x80", "0123456789",
                                 "\xe0\xa0\x80", "\xe0\x9f\xbf", "\xed\x9f\xbf", "\xf0\x90\x80\x80",
                                 "\xf0\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xc1\xbf",
                                 "\xc2\x80", "\xdf\xbf", "\xef\xbf\xbf", "\xf5\x80\x80\x80"};
    for (int round = 0; round < 3000; round++) {
        std::string s;
        // Odd rounds stay below 12 pieces and even ones go up to 79, which gives texts shorter
        // than a 16-byte block as well as texts spanning many.
        int n = static_cast<int>(rng() % (round % 2 ? 12 : 80));
        for (int i = 0; i < n; i++)
            s += units[rng() % (sizeof units / sizeof units[0])];
        // Decoded as a whole, not piece by piece, since neighbours can join: E2 82 followed by 80
        // is the single character U+2080.
        std::vector<Char> cs = decoded(s);
        ASSERT_EQ(u8count(s.c_str(), s.size()), cs.size()) << s;
        // One entry more than there are bytes: the end of the text counts as a boundary, because
        // the last character may end there.
        std::vector<bool> begins(s.size() + 1, false);
        begins[s.size()] = true;
        for (const Char &c : cs) {
            begins[c.off] = true;
            ASSERT_EQ(static_cast<size_t>(u8len(s.c_str() + c.off)), c.len) << s;
        }
        for (size_t at = 0; at < s.size(); at++) {
            // u8inside gives 0 where a character begins. Elsewhere it gives a distance forward,
            // which must lead to a boundary: one byte into E4 B8 AD, the 2 bytes left lead to its
            // end.
            size_t in = u8inside(s.c_str(), s.c_str() + at);
            ASSERT_EQ(in == 0, begins[at]) << s << " at " << at;
            if (in != 0) {
                ASSERT_TRUE(begins[at + in]) << s << " at " << at;
            }
        }
    }
}

// Every simple mapping of the character database, and nothing else.
TEST(Utf8, CaseMappingsAreTheDatabasesSimpleOnes) {
    std::ifstream in("/usr/share/unicode/UnicodeData.txt");
    if (!in)
        GTEST_SKIP() << "UnicodeData.txt (Debian package unicode-data) is not installed";
    // Both tables start as the identity, so a code point without a mapping in the file is expected
    // to map to itself. This is how surplus mappings are caught.
    std::vector<uint32_t> upper(U8MAX + 1), lower(U8MAX + 1);
    for (uint32_t c = 0; c <= U8MAX; c++)
        upper[c] = lower[c] = c;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, ';');)
            f.push_back(x);
        // getline yields no field after a final semicolon, so the line is filled up to its 15
        // fields before fields 12 and 13 are read.
        f.resize(15);
        uint32_t c = static_cast<uint32_t>(std::stoul(f[0], nullptr, 16));
        // Fields 12 and 13 hold the simple upper and lower case mappings as hexadecimal code
        // points, and are empty when there is none.
        if (!f[12].empty())
            upper[c] = static_cast<uint32_t>(std::stoul(f[12], nullptr, 16));
        if (!f[13].empty())
            lower[c] = static_cast<uint32_t>(std::stoul(f[13], nullptr, 16));
    }
    for (uint32_t c = 0; c <= U8MAX; c++) {
        ASSERT_EQ(u8toupper(c), upper[c]) << std::hex << c;
        ASSERT_EQ(u8tolower(c), lower[c]) << std::hex << c;
    }
}

TEST(Utf8, CaseMappingKeepsInvalidBytesAndGrowsWhenItMust) {
    struct Row {
        const char *in, *up, *low;
    };
    const Row rows[] = {
        {"abc XYZ 1", "ABC XYZ 1", "abc xyz 1"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9"},           // été
        {"\xc3\x9f", "\xc3\x9f", "\xc3\x9f"},                                       // ß: no single upper
        {"\xc9\x90", "\xe2\xb1\xaf", "\xc9\x90"},                                   // ɐ to Ɐ: 2 to 3 bytes
        {"\xe2\xb1\xaf", "\xe2\xb1\xaf", "\xc9\x90"},
        {"\xcf\x83\xcf\x82\xce\xa3", "\xce\xa3\xce\xa3\xce\xa3", "\xcf\x83\xcf\x82\xcf\x83"},   // σςΣ
        {"a\xff" "b\xe9" "c\x80", "A\xff" "B\xe9" "C\x80", "a\xff" "b\xe9" "c\x80"},
        {"\xe4\xb8\xad", "\xe4\xb8\xad", "\xe4\xb8\xad"},
    };
    for (const Row &r : rows) {
        size_t n;
        // The result is a new buffer that the caller frees, and its length comes back through n.
        // It need not be the input's length: C9 90 has two bytes and its capital three.
        char *u = u8casemap(r.in, strlen(r.in), true, &n);
        EXPECT_EQ(std::string(u, n), r.up) << r.in;
        free(u);
        char *l = u8casemap(r.in, strlen(r.in), false, &n);
        EXPECT_EQ(std::string(l, n), r.low) << r.in;
        free(l);
    }
}

// ---------------------------------------------------------------------------------------------
// Patterns under --utf8 against an oracle that matches characters, not bytes.

struct Utf8Mode {
    // Turns UTF-8 matching on for the life of the object. It must be declared before a pattern is
    // compiled, and the destructor switches the mode off again even when an assertion leaves the
    // test early.
    Utf8Mode() { utf8mode = 1; }
    ~Utf8Mode() { utf8mode = 0; }
};

// A pattern and what each of its pieces matches, for the oracle.
struct Re {
    // The kind fixes the number of parts: none for ONE, two for CAT and OR, one for the three
    // repetitions.
    enum Kind { ONE, CAT, OR, STAR, PLUS, QUEST } kind;
    bool (*member)(uint32_t);       // ONE: the characters it matches
    std::vector<Re> parts;
};

// The same set given twice, as pattern text and as a predicate on decoded characters. The two must
// agree, or the oracle is wrong.
struct Atom {
    const char *text;
    bool (*member)(uint32_t);
};

// An invalid byte counts as one character here, so "." and the negated classes match it unless
// they exclude it. NUL is kept out of those sets. StateTableOverflowKeepsResults picks entries 2,
// 6 and 8 by index, so their places must not change.
const Atom atoms[] = {
    {"a", [](uint32_t c) { return c == 'a'; }},
    {"b", [](uint32_t c) { return c == 'b'; }},
    {"\xc3\xa9", [](uint32_t c) { return c == 0xE9; }},
    {"\xe4\xb8\xad", [](uint32_t c) { return c == 0x4E2D; }},
    {"\xf0\x9f\x98\x80", [](uint32_t c) { return c == 0x1F600; }},
    {"\\xff", [](uint32_t c) { return c == U8BADBASE + 0xFF; }},
    {".", [](uint32_t c) { return c != 0; }},
    {"[a\xc3\xa9\xe4\xb8\xad]", [](uint32_t c) { return c == 'a' || c == 0xE9 || c == 0x4E2D; }},
    {"[^a]", [](uint32_t c) { return c != 0 && c != 'a'; }},
    {"[^\xc3\xa9]", [](uint32_t c) { return c != 0 && c != 0xE9; }},
    {"[\xc3\xa0-\xc3\xbf]", [](uint32_t c) { return c >= 0xE0 && c <= 0xFF; }},
    {"[\\x80-\\xff]", [](uint32_t c) { return c >= U8BADBASE + 0x80; }},
    {"[a-\xe4\xb8\xad]", [](uint32_t c) { return c >= 'a' && c <= 0x4E2D; }},
    {"[^\\x80-\\xff\xf0\x9f\x98\x80]", [](uint32_t c) { return c != 0 && c != 0x1F600 && c < U8BADBASE; }},
};
constexpr int NATOMS = sizeof atoms / sizeof atoms[0];

// Produces random patterns by writing the text and building the tree in the same step, which keeps
// the two in agreement. The three methods follow the precedence of the syntax: alternatives of
// concatenations of primaries.
struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    Re alt(int depth, std::string &text) {
        Re r = concat(depth, text);
        // A further branch follows with a chance of one in four, and the tree leans to the left.
        // No parentheses are written here, since alt is used for a whole pattern or inside a
        // group.
        while (pick(4) == 0) {
            text += "|";
            Re b = concat(depth, text);
            r = Re{Re::OR, nullptr, {r, b}};
        }
        return r;
    }
    Re concat(int depth, std::string &text) {
        Re r = primary(depth, text);
        // pick(4) gives 0 to 3, so a concatenation has one to four primaries.
        for (int n = pick(4); n > 0; n--) {
            Re b = primary(depth, text);
            r = Re{Re::CAT, nullptr, {r, b}};
        }
        return r;
    }
    Re primary(int depth, std::string &text) {
        Re r;
        // Only a group calls alt again, with one level less, so the recursion ends at depth 0.
        if (depth > 0 && pick(4) == 0) {
            text += "(";
            r = alt(depth - 1, text);
            text += ")";
        } else {
            const Atom &a = atoms[pick(NATOMS)];
            text += a.text;
            r = Re{Re::ONE, a.member, {}};
        }
        // Half of the six outcomes append an operator. It can apply to all of r because r is a
        // single atom or a group in parentheses at this point.
        int k = pick(6);
        if (k < 3) {
            text += "*+?"[k];
            r = Re{k == 0 ? Re::STAR : k == 1 ? Re::PLUS : Re::QUEST, nullptr, {r}};
        }
        return r;
    }
    std::string subject() {
        static const char *const units[] = {"a", "b", "c", "\xc3\xa9", "\xc3\xa0", "\xe4\xb8\xad",
                                            "\xf0\x9f\x98\x80", "\xff", "\xe9", "\x80", "\xe2\x82"};
        std::string s;
        // Up to eight pieces, possibly none. The 11 is the number of entries in units and has to
        // follow it.
        for (int n = pick(9); n > 0; n--)
            s += units[pick(11)];
        return s;
    }
};

// The character positions where a match of r that begins at one of from can end.
std::vector<char> ends(const Re &r, const std::vector<char> &from, const std::vector<Char> &cs) {
    // Positions lie between characters, so n characters have n + 1 of them. Working on sets of
    // positions follows all ways to match at once, without backtracking.
    size_t n = cs.size();
    std::vector<char> out(n + 1, 0);
    switch (r.kind) {
    case Re::ONE:
        for (size_t i = 0; i < n; i++)
            if (from[i] && r.member(cs[i].cp))
                out[i + 1] = 1;
        return out;
    case Re::CAT:
        // The places where the left part can end are those where the right part may begin.
        return ends(r.parts[1], ends(r.parts[0], from, cs), cs);
    case Re::OR: {
        std::vector<char> a = ends(r.parts[0], from, cs), b = ends(r.parts[1], from, cs);
        for (size_t i = 0; i <= n; i++)
            out[i] = a[i] || b[i];
        return out;
    }
    case Re::QUEST: {
        std::vector<char> a = ends(r.parts[0], from, cs);
        // Leaving the part out ends where it began, so the starting positions are kept too.
        for (size_t i = 0; i <= n; i++)
            out[i] = a[i] || from[i];
        return out;
    }
    case Re::STAR:
    case Re::PLUS: {
        // acc collects the ends found so far. A star begins with the starting positions, which
        // stand for no repetition; a plus begins with nothing and needs at least one.
        std::vector<char> acc = r.kind == Re::STAR ? from : std::vector<char>(n + 1, 0);
        std::vector<char> cur = ends(r.parts[0], from, cs);
        for (;;) {
            bool grew = false;
            for (size_t i = 0; i <= n; i++)
                if (cur[i] && !acc[i])
                    acc[i] = 1, grew = true;
            // acc only gains positions and has n + 1 places, so the loop ends even when the
            // repeated part matches the empty string, as in (a*)*.
            if (!grew)
                return acc;
            cur = ends(r.parts[0], acc, cs);
        }
    }
    }
    return out;
}

// The leftmost-longest match as byte offset and length, or {-1, -1}.
std::pair<int, int> oracle(const Re &r, const std::string &s, bool nonempty, bool anchored) {
    std::vector<Char> cs = decoded(s);
    size_t n = cs.size();
    for (size_t i = 0; i <= n; i++) {
        // No non-empty match can start at the end of the text, and an anchored one can start only
        // at position 0.
        if ((nonempty && i == n) || (anchored && i > 0))
            break;
        std::vector<char> from(n + 1, 0);
        // A single start at a time, from the left, so the first start that yields a match is the
        // leftmost one.
        from[i] = 1;
        std::vector<char> e = ends(r, from, cs);
        // Counts down from n to i, both included, so the first hit is the longest. The decrement
        // inside the test lets the unsigned k stop at i even when i is 0.
        for (size_t k = n + 1; k-- > i;) {
            // k == i is an empty match, which counts only when the caller allows it.
            if (e[k] && (k > i || !nonempty)) {
                // Character positions become byte offsets here. The position after the last
                // character has no entry in cs and stands for the size of the text.
                size_t b = i < n ? cs[i].off : s.size();
                size_t end = k < n ? cs[k].off : s.size();
                return {static_cast<int>(b), static_cast<int>(end - b)};
            }
        }
    }
    return {-1, -1};
}

void checkpattern(const Re &r, const std::string &text, const std::vector<std::string> &subjects) {
    for (bool anchored : {false, true}) {
        // The parentheses make the anchor hold for the whole pattern: in ^a|b it would bind to the
        // first branch alone.
        std::string pat = anchored ? "^(" + text + ")" : text;
        // match only answers yes or no and gets an automaton compiled with 0. pmatch and nematch
        // also report the place, and get one compiled with 1.
        fa *search = mkdfa(pat.c_str(), 0);
        fa *fixed = mkdfa(pat.c_str(), 1);
        for (const std::string &s : subjects) {
            std::pair<int, int> p = oracle(r, s, false, anchored), ne = oracle(r, s, true, anchored);
            EXPECT_EQ(match(search, s.c_str()), p.first >= 0) << "/" << pat << "/ on \"" << s << "\"";
            int got = pmatch(fixed, s.c_str());
            EXPECT_EQ(got, p.first >= 0) << "pmatch /" << pat << "/ on \"" << s << "\"";
            if (got) {
                // patbeg and patlen are globals that the next matching call may overwrite, so they
                // are compared right after the call, and only when it succeeded.
                EXPECT_EQ(std::make_pair(static_cast<int>(patbeg - s.c_str()), patlen), p)
                    << "pmatch /" << pat << "/ on \"" << s << "\"";
            }
            got = nematch(fixed, s.c_str());
            EXPECT_EQ(got, ne.first >= 0) << "nematch /" << pat << "/ on \"" << s << "\"";
            if (got) {
                EXPECT_EQ(std::make_pair(static_cast<int>(patbeg - s.c_str()), patlen), ne)
                    << "nematch /" << pat << "/ on \"" << s << "\"";
            }
        }
        freefa(search);
        freefa(fixed);
    }
}

TEST(Utf8Patterns, RandomPatternsAgreeWithCharacterOracle) {
    Utf8Mode mode;
    Gen g(16);
    // Stops after the first pattern that fails, which keeps the report to that one.
    for (int k = 0; k < 1200 && !HasFailure(); k++) {
        std::string text;
        Re r = g.alt(2, text);
        std::vector<std::string> subjects;
        for (int j = 0; j < 10; j++)
            subjects.push_back(g.subject());
        checkpattern(r, text, subjects);
    }
}

// "é" followed by five characters: a search must remember where among the last six
// characters an "é" was, which takes more states than the table holds, so scans over mixed
// text overflow it again and again and must keep their results.
TEST(Utf8Patterns, StateTableOverflowKeepsResults) {
    Utf8Mode mode;
    Gen g(21);
    Re r{Re::ONE, atoms[2].member, {}};
    std::string text = "\xc3\xa9";
    for (int i = 0; i < 5; i++) {
        // Tree and text grow together, alternating between "." and "[^a]", and end as é.[^a].[^a].
        // with five characters after the first.
        r = Re{Re::CAT, nullptr, {r, Re{Re::ONE, atoms[i % 2 ? 8 : 6].member, {}}}};
        text += i % 2 ? "[^a]" : ".";
    }
    std::vector<std::string> subjects;
    std::string all;
    for (int j = 0; j < 60; j++) {
        std::string s;
        for (int i = 0; i < 6; i++)
            s += g.subject();
        subjects.push_back(s);
        all += s;
    }
    checkpattern(r, text, subjects);
    // Without an x the search cannot succeed early and has to scan the joined text to its end,
    // which drives the table into overflow.
    std::string never = text + "x";     // no subject holds an x
    fa *f = mkdfa(never.c_str(), 0);
    EXPECT_EQ(match(f, all.c_str()), 0);
    EXPECT_TRUE(f->overflowed & OVERFLOWED);
    // The added tail holds a match: é, then the five characters 中, the byte FF, b, c and d, and
    // then the x. The automaton is the one that has just overflowed, so it must still find this.
    EXPECT_EQ(match(f, (all + "\xc3\xa9\xe4\xb8\xad\xff" "bcdx").c_str()), 1);
    freefa(f);
}

// Classes written every way the syntax allows, as sets of characters.
TEST(Utf8Patterns, ClassTextAsCharacters) {
    using R = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Row {
        // The text between the brackets, with its escapes still in place.
        const char *raw;
        R ranges;
    };
    const uint32_t B = U8BADBASE;
    // A range whose ends are reversed is dropped together with its first character, so "xz-a"
    // leaves only x. In "a-c-e" the end of the first range starts the next, and the result is one
    // range from a to e.
    const Row rows[] = {
        {"a\xc3\xa9\xe4\xb8\xad", {{'a', 'a'}, {0xE9, 0xE9}, {0x4E2D, 0x4E2D}}},
        {"\xc3\xa0-\xc3\xbf", {{0xE0, 0xFF}}},
        {"\\xc3\\xa9", {{0xE9, 0xE9}}},                     // escapes spell one character
        {"\\xe9", {{B + 0xE9, B + 0xE9}}},                  // one byte that is no character
        {"\\x80-\\xbf", {{B + 0x80, B + 0xBF}}},
        {"-a\xc3\xa9-", {{'-', '-'}, {'a', 'a'}, {0xE9, 0xE9}}},
        {"\xe4\xb8\xad-a", {}},                             // reversed: nothing, not even its start
        {"xz-a", {{'x', 'x'}}},
        {"a-c-e", {{'a', 'e'}}},
        {"0-9A-Fa-f", {{'0', '9'}, {'A', 'F'}, {'a', 'f'}}},
        {"\xf0\x9f\x98\x80-\xf0\x9f\x98\x8f", {{0x1F600, 0x1F60F}}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(u8classranges(r.raw), r.ranges) << r.raw;
}

// Sets of every shape against single characters at and around their ends.
TEST(Utf8Patterns, RandomClassesMatchExactlyTheirMembers) {
    Utf8Mode mode;
    std::mt19937 rng(4);
    // The highest code points with two, three and four bytes, so that ranges of the three lengths
    // occur.
    const uint32_t tops[] = {0x7FF, 0xFFFF, U8MAX};
    for (int round = 0; round < 300 && !HasFailure(); round++) {
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        std::string text = "[";
        bool negated = rng() % 3 == 0;
        if (negated)
            text += "^";
        for (int n = 1 + static_cast<int>(rng() % 5); n > 0; n--) {
            uint32_t top = tops[rng() % 3];
            uint32_t lo = 0x80 + static_cast<uint32_t>(rng() % (top - 0x80));
            // The width is below 4 or below 5000, which gives both tiny sets and ones that cross
            // many lead bytes; the result is then cut off at top.
            uint32_t hi = lo + static_cast<uint32_t>(rng() % (rng() % 2 ? 4 : 5000));
            hi = std::min(hi, top);
            // A surrogate cannot be written as an end of a range. A range may still reach across
            // the surrogates, and the predicate below leaves them out.
            if ((lo >= 0xD800 && lo <= 0xDFFF) || (hi >= 0xD800 && hi <= 0xDFFF))
                continue;
            ranges.push_back({lo, hi});
            text += encoded(lo) + (lo < hi ? "-" + encoded(hi) : "");
        }
        // If the ranges were all dropped, the text would be an empty class, so the round is
        // skipped.
        if (ranges.empty())
            continue;
        text += "]";
        auto in = [&](uint32_t c) {
            bool m = false;
            for (auto &r : ranges)
                m |= c >= r.first && c <= r.second && !(c >= 0xD800 && c <= 0xDFFF);
            return negated ? c != 0 && !m : m;
        };
        // Anchored at both ends, the pattern matches exactly the texts made of one character of
        // the class.
        std::string pat = "^" + text + "$";
        fa *f = mkdfa(pat.c_str(), 0);
        // The fixed probes sit where the encoded length changes, plus the first code point after
        // the surrogates. The ends of the ranges and their neighbours on both sides are added
        // below.
        std::vector<uint32_t> probes = {'a', 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, U8MAX, 0xE000};
        for (auto &r : ranges)
            for (uint32_t d : {0u, 1u})
                probes.insert(probes.end(), {r.first - d, r.first + d, r.second - d, r.second + d});
        for (uint32_t c : probes) {
            if (c == 0 || c > U8MAX || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            std::string s = encoded(c);
            EXPECT_EQ(match(f, s.c_str()), in(c)) << text << " on U+" << std::hex << c;
        }
        // Tries 80, 9F, BE, DD and FC, each alone and so invalid. The ranges hold only real
        // characters, so just a negated class matches such a byte.
        for (int b = 0x80; b < 0x100; b += 0x1F) {      // invalid bytes
            std::string s(1, static_cast<char>(b));
            EXPECT_EQ(match(f, s.c_str()), negated) << text << " on byte " << b;
        }
        freefa(f);
    }
}

// A negated class of hundreds of scattered characters, scanned over a long mixed text as
// split and gsub scan it: the matches are those of the oracle, and the state table, which
// overflows, keeps the scan linear.
TEST(Utf8Patterns, LargeNegatedClassOnLongText) {
    Utf8Mode mode;
    std::mt19937 rng(8);
    std::vector<uint32_t> members;
    std::string pat = "[^";
    for (int i = 0; i < 400; i++) {
        // Values from 4E00 to 9DFF, which are three bytes long and lie below the surrogates. A
        // repeated value does no harm.
        uint32_t c = 0x4E00 + static_cast<uint32_t>(rng() % 0x5000);
        members.push_back(c);
        pat += encoded(c);
    }
    pat += "a-z]+";
    std::string text;
    for (int i = 0; i < 200000; i++) {
        int k = static_cast<int>(rng() % 10);
        // Roughly three in ten are class members, three in ten come from the same block, two are
        // small letters, one is from C0 to 1BF and one is an invalid byte. The mixture keeps the
        // runs short and numerous.
        text += k < 3 ? encoded(members[rng() % members.size()])
              : k < 6 ? encoded(0x4E00 + static_cast<uint32_t>(rng() % 0x5000))
              : k < 8 ? std::string(1, static_cast<char>('a' + rng() % 26))
              : k < 9 ? encoded(0xC0 + static_cast<uint32_t>(rng() % 0x100))
                      : std::string(1, "\xff\x80\xe9"[rng() % 3]);
    }
    auto member = [&](uint32_t c) {
        if (c >= 'a' && c <= 'z')
            return true;
        for (uint32_t m : members)
            if (m == c)
                return true;
        return false;
    };
    // The runs the oracle finds: maximal runs of characters not in the class.
    std::vector<std::pair<size_t, size_t>> want;
    // The joined text is decoded, since stray bytes can combine: E9 80 80 in a row is the
    // character U+9000.
    std::vector<Char> cs = decoded(text);
    for (size_t i = 0; i < cs.size();) {
        if (member(cs[i].cp)) {
            i++;
            continue;
        }
        // j goes to the first member after i or to the end, so the run from i to j cannot be
        // extended and equals what the longest match must take.
        size_t j = i;
        while (j < cs.size() && !member(cs[j].cp))
            j++;
        size_t end = j < cs.size() ? cs[j].off : text.size();
        want.push_back({cs[i].off, end - cs[i].off});
        i = j;
    }
    fa *f = mkdfa(pat.c_str(), 1);
    std::vector<std::pair<size_t, size_t>> got;
    const char *p = text.c_str();
    // Only the first call is at the start of the text, so atstart drops to 0 afterwards. A match
    // is not empty, hence p moves forward and the loop ends.
    for (int atstart = 1; nematchat(f, p, atstart); atstart = 0) {
        got.push_back({static_cast<size_t>(patbeg - text.c_str()), static_cast<size_t>(patlen)});
        p = patbeg + patlen;
    }
    EXPECT_EQ(got.size(), want.size());
    // Compared as one truth value, so a failure does not print the contents of the two long lists.
    EXPECT_TRUE(got == want);
    freefa(f);
}

}  // namespace
