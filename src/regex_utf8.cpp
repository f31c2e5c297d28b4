// regex_utf8.cpp: the pieces of a regular expression that match whole UTF-8 characters under
// --utf8, written as trees of byte leaves for the byte automata of dfa.cpp.
//
// A character of the subject is a valid UTF-8 sequence or a single invalid byte (utf8.h). The
// automaton reads bytes, so each construct that stands for one character becomes alternatives
// of byte sequences when the pattern is parsed: "." and bracket expressions are sets of code
// points, split into ranges whose every byte is a range of its own ([U+0800-U+0FFF] is
// E0 [A0-BF] [80-BF]) and joined from the end, so that sequences with the same last bytes share
// their leaves: "." needs 18 leaves and about ten states rather than one chain per lead byte.
//
// Invalid bytes. Taken alone, a byte that begins or continues a valid sequence cannot be told
// from one that is invalid where it stands, so no leaf may match such a byte alone. Instead the
// scan (dfa.cpp) feeds the automaton the byte U8BAD, which never occurs in valid UTF-8, in front
// of every byte that begins no valid sequence, and the byte itself after it; an invalid byte b
// of a pattern or a class is the pair U8BAD b. Only automata holding U8BAD are scanned so.
#include "regex_utf8.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cell.h"
#include "diag.h"
#include "regex_internal.h"
#include "utf8.h"

namespace {

using CodeRange = std::pair<uint32_t, uint32_t>;    // inclusive, in the numbering of utf8.h
using ByteSet = std::array<uint64_t, 4>;            // bit b: byte b

constexpr uint32_t SURROGATES_LO = 0xD800, SURROGATES_HI = 0xDFFF;

// Every character a class can hold: code points but NUL and the surrogates, and the invalid bytes.
const CodeRange universe[] = {
    {1, SURROGATES_LO - 1}, {SURROGATES_HI + 1, U8MAX}, {U8BADBASE + 0x80, U8BADBASE + 0xFF}};

// Sorted, disjoint, with touching ranges merged.
std::vector<CodeRange> normalized(std::vector<CodeRange> v) {
    std::sort(v.begin(), v.end());
    std::vector<CodeRange> out;
    for (const CodeRange &r : v) {
        if (!out.empty() && r.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    }
    return out;
}

// v restricted to the universe, or its complement there.
std::vector<CodeRange> withinuniverse(const std::vector<CodeRange> &v, bool negated) {
    std::vector<CodeRange> out;
    for (const CodeRange &u : universe) {
        uint32_t at = u.first;  // the next character of u not yet placed
        for (const CodeRange &r : v) {
            if (r.second < u.first || r.first > u.second)
                continue;
            uint32_t lo = std::max(r.first, u.first), hi = std::min(r.second, u.second);
            if (negated && lo > at)
                out.push_back({at, lo - 1});
            if (!negated)
                out.push_back({lo, hi});
            at = hi + 1;
        }
        if (negated && at <= u.second)
            out.push_back({at, u.second});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Code points to byte sequences.

struct ByteRange {
    unsigned char lo, hi;
    bool operator<(const ByteRange &o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};
using Seq = std::vector<ByteRange>;     // one byte range per byte of the encoding

// The sequences that encode exactly lo..hi (non-ASCII code points, no surrogate among them).
void sequences(uint32_t lo, uint32_t hi, std::vector<Seq> &out) {
    static const uint32_t lengthends[] = {0x7FF, 0xFFFF};
    for (uint32_t b : lengthends)
        if (lo <= b && hi > b) {
            sequences(lo, b, out);
            sequences(b + 1, hi, out);
            return;
        }
    char a[4], z[4];
    int n = u8encode(lo, a);
    u8encode(hi, z);
    // Split until every byte but the first spans all of what it may or only one value.
    for (int i = 1; i < n; i++) {
        uint32_t m = (1u << (6 * i)) - 1;
        if ((lo & ~m) != (hi & ~m)) {
            if ((lo & m) != 0) {
                sequences(lo, lo | m, out);
                sequences((lo | m) + 1, hi, out);
                return;
            }
            if ((hi & m) != m) {
                sequences(lo, (hi & ~m) - 1, out);
                sequences(hi & ~m, hi, out);
                return;
            }
        }
    }
    Seq s;
    for (int i = 0; i < n; i++)
        s.push_back({static_cast<unsigned char>(a[i]), static_cast<unsigned char>(z[i])});
    out.push_back(s);
}

// ---------------------------------------------------------------------------------------------
// Sequences to a tree, joined from the end. An alternation is a list of branches, each a set
// of last bytes and what comes before them (another alternation, or nothing at the start);
// branches before which the same alternation comes share one set. Alternations are kept once
// each, named by their number, so equal ones are found by their text.

struct Branch {
    int before;         // the alternation before these bytes, or -1 at the start
    ByteSet bytes;
};

struct Builder {
    std::vector<std::vector<Branch>> alts;
    std::map<std::string, int> named;

    // The alternation of the prefixes seqs[i][0..len[i]), all of them non-empty, or -1 when
    // all are empty.
    int build(const std::vector<const Seq *> &seqs, const std::vector<size_t> &lens) {
        if (lens.empty() || lens[0] == 0)
            return -1;      // a byte range is a first byte or a continuation, never both
        std::map<ByteRange, std::pair<std::vector<const Seq *>, std::vector<size_t>>> bylast;
        for (size_t i = 0; i < seqs.size(); i++) {
            auto &g = bylast[(*seqs[i])[lens[i] - 1]];
            g.first.push_back(seqs[i]);
            g.second.push_back(lens[i] - 1);
        }
        std::map<int, ByteSet> bybefore;
        for (auto &[r, g] : bylast) {
            int before = build(g.first, g.second);
            ByteSet &b = bybefore.emplace(before, ByteSet{}).first->second;
            for (unsigned c = r.lo; c <= r.hi; c++)
                b[c / 64] |= uint64_t{1} << (c % 64);
        }
        std::vector<Branch> alt;
        std::string key;
        for (auto &[before, bytes] : bybefore) {
            alt.push_back({before, bytes});
            key += std::to_string(before) + ":" + std::to_string(bytes[0]) + "," +
                   std::to_string(bytes[1]) + "," + std::to_string(bytes[2]) + "," +
                   std::to_string(bytes[3]) + ";";
        }
        auto it = named.find(key);
        if (it != named.end())
            return it->second;
        alts.push_back(alt);
        named.emplace(key, static_cast<int>(alts.size() - 1));
        return static_cast<int>(alts.size() - 1);
    }
};

// A leaf for the bytes of b: CHAR for one byte (which a literal prefix can use), else CCL.
Node *byteleaf(const ByteSet &b) {
    std::string text;
    for (unsigned c = 1; c < 256; c++)
        if (b[c / 64] >> (c % 64) & 1)
            text.push_back(static_cast<char>(c));
    if (text.size() == 1)
        return reparseleaf(CHAR, itonp(static_cast<unsigned char>(text[0])));
    return reparseleaf(CCL, reinterpret_cast<Node *>(tostring(text.c_str())));
}

// items[lo..hi) joined by op as a balanced tree.
Node *joined(const std::vector<Node *> &items, size_t lo, size_t hi, int op) {
    if (hi - lo == 1)
        return items[lo];
    size_t mid = lo + (hi - lo) / 2;
    return renode(op, joined(items, lo, mid, op), joined(items, mid, hi, op));
}

Node *alttree(const Builder &b, int alt) {
    std::vector<Node *> items;
    for (const Branch &br : b.alts[alt]) {
        Node *last = byteleaf(br.bytes);
        items.push_back(br.before < 0 ? last : renode(CAT, alttree(b, br.before), last));
    }
    return joined(items, 0, items.size(), OR);
}

// The tree matching one character of the set v (normalized, within the universe).
Node *settree(const std::vector<CodeRange> &v) {
    std::vector<Node *> items;
    std::string ascii, bad;
    std::vector<Seq> seqs;
    for (const CodeRange &r : v) {
        for (uint32_t c = r.first; c <= std::min(r.second, uint32_t{0x7F}); c++)
            ascii.push_back(static_cast<char>(c));
        if (r.second >= U8BADBASE) {
            for (uint32_t c = std::max(r.first, U8BADBASE); c <= r.second; c++)
                bad.push_back(static_cast<char>(c - U8BADBASE));
        }
        uint32_t lo = std::max(r.first, uint32_t{0x80}), hi = std::min(r.second, U8MAX);
        if (lo <= hi)
            sequences(lo, hi, seqs);
    }
    if (!ascii.empty())
        items.push_back(ascii.size() == 1
                            ? reparseleaf(CHAR, itonp(static_cast<unsigned char>(ascii[0])))
                            : reparseleaf(CCL, reinterpret_cast<Node *>(tostring(ascii.c_str()))));
    if (!seqs.empty()) {
        Builder b;
        std::vector<const Seq *> ps;
        std::vector<size_t> lens;
        for (const Seq &s : seqs) {
            ps.push_back(&s);
            lens.push_back(s.size());
        }
        items.push_back(alttree(b, b.build(ps, lens)));
    }
    if (!bad.empty()) {
        const char mark[] = {static_cast<char>(U8BAD), '\0'};
        Node *m = reparseleaf(CCL, reinterpret_cast<Node *>(tostring(mark)));
        Node *after = bad.size() == 1 ? reparseleaf(CHAR, itonp(static_cast<unsigned char>(bad[0])))
                                      : reparseleaf(CCL, reinterpret_cast<Node *>(tostring(bad.c_str())));
        items.push_back(renode(CAT, m, after));
    }
    if (items.empty())      // no character at all: the empty regular expression, as in bytes
        return reparseleaf(CCL, reinterpret_cast<Node *>(tostring("")));
    return joined(items, 0, items.size(), OR);
}

// ---------------------------------------------------------------------------------------------
// Reading characters from pattern text, where a byte may also be written as an escape.

// The byte at *pp, an escape decoded, advancing *pp; -1 at the end.
int patternbyte(const char **pp) {
    const char *p = *pp;
    if (*p == '\0')
        return -1;
    int c = static_cast<unsigned char>(*p++);
    if (c == '\\')
        c = quoted(&p);
    *pp = p;
    return c;
}

// The character whose first byte, first, has been read: its code point, with the bytes that
// continue it read from *pp (raw or as escapes); an invalid byte gives U8BADBASE + first.
uint32_t gathered(const char **pp, int first) {
    unsigned char seq[5] = {static_cast<unsigned char>(first), 0, 0, 0, 0};
    const char *p = *pp;
    const char *after[4] = {p, p, p, p};   // where the text goes on after i more bytes
    for (int i = 1; i < 4; i++) {
        int c = patternbyte(&p);
        if (c < 0x80 || c > 0xBF)
            break;
        seq[i] = static_cast<unsigned char>(c);
        after[i] = p;
    }
    int len = u8len(seq);
    *pp = after[len - 1];
    return u8decode(seq, len);
}

}  // namespace

Node *u8dotnode() {
    return settree(withinuniverse({}, true));
}

int u8gather(const char **pp, int first) {
    return static_cast<int>(gathered(pp, first));
}

Node *u8charnode(int c) {
    uint32_t u = static_cast<uint32_t>(c);
    if (u >= U8BADBASE) {
        const char mark[] = {static_cast<char>(U8BAD), '\0'};
        return renode(CAT, reparseleaf(CCL, reinterpret_cast<Node *>(tostring(mark))),
                      reparseleaf(CHAR, itonp(static_cast<int>(u - U8BADBASE))));
    }
    char b[4];
    int n = u8encode(u, b);
    Node *np = reparseleaf(CHAR, itonp(static_cast<unsigned char>(b[0])));
    for (int i = 1; i < n; i++)
        np = renode(CAT, np, reparseleaf(CHAR, itonp(static_cast<unsigned char>(b[i]))));
    return np;
}

// The members as cclenter reads bytes, read as characters: a backslash escape, a range "a-b"
// whose start is the member stored last (and not NUL) and that is not at the end, a reversed
// range that removes its start too, and any other character as itself. NUL is never a member.
std::vector<std::pair<uint32_t, uint32_t>> u8classranges(const char *raw) {
    std::vector<CodeRange> items;   // the members stored, in order; the last may grow or shrink
    const char *p = raw;
    long last = -1;                 // the last member read, -1 before the first
    while (*p) {
        if (*p == '-' && !items.empty() && last > 0 && p[1] != '\0') {
            p++;
            uint32_t lo = items.back().second;
            uint32_t hi = gathered(&p, patternbyte(&p));
            if (lo > hi) {
                if (items.back().first == items.back().second)
                    items.pop_back();
                else
                    items.back().second--;
                last = items.empty() ? -1 : static_cast<long>(items.back().second);
                continue;
            }
            items.back().second = hi;   // lo is the last member, so the range continues it
            last = hi;
            continue;
        }
        int b = patternbyte(&p);
        uint32_t c = b >= 0x80 ? gathered(&p, b) : static_cast<uint32_t>(b);
        last = c;
        if (c != 0)
            items.push_back({c, c});
    }
    return normalized(items);
}

Node *u8classnode(char *raw, bool negated) {
    std::vector<CodeRange> v = withinuniverse(u8classranges(raw), negated);
    if (dbg)
        printf("cclenter: in = |%s|, out = %zu ranges\n", raw, v.size());
    free(raw);
    return settree(v);
}
