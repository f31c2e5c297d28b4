// utf8.h: characters encoded in UTF-8, for --utf8: decoding, counting, positions, encoding and
// case mapping. A character is a valid UTF-8 sequence or, where none begins, one byte alone.
//
// Valid means the shortest encoding of a code point up to U+10FFFF that is not a surrogate.
// Any other byte (a continuation byte out of place, C0, C1, F5 to FF, the first byte of a
// sequence cut short) is a character of its own: it is counted, kept and copied like any
// other, never dropped or replaced. Decoding reads a byte only while the bytes before it
// still form the start of a valid sequence, so it never reads past a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
#include <emmintrin.h>
#endif

constexpr uint32_t U8MAX = 0x10FFFF;        // the largest code point
constexpr uint32_t U8BADBASE = 0x110000;    // an invalid byte b counts as "code point" U8BADBASE + b

// The length of the character at p: 2 to 4 for a valid sequence, else 1.
inline int u8len(const unsigned char *p) {
    unsigned c = p[0];
    if (c < 0xC2 || c > 0xF4)
        return 1;
    unsigned b = p[1];
    if (c < 0xE0)
        return (b & 0xC0) == 0x80 ? 2 : 1;
    unsigned lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (b < lo || b > hi || (p[2] & 0xC0) != 0x80)
        return 1;
    if (c < 0xF0)
        return 3;
    return (p[3] & 0xC0) == 0x80 ? 4 : 1;
}
inline int u8len(const char *p) { return u8len(reinterpret_cast<const unsigned char *>(p)); }

// Whether the n bytes at s are all ASCII: sixteen or eight at a time, the last ones read by a
// load that overlaps the one before, so no byte is tested alone; it stops at the first block
// that is not.
[[gnu::always_inline]] inline bool u8ascii(const char *s, size_t n) {
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16)
            if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i))) != 0)
                return false;
        return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + n - 16))) == 0;
    }
#else
    if (n >= 16) {
        uint64_t any = 0, w;
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, s + i, 8);
            any |= w;
        }
        std::memcpy(&w, s + n - 8, 8);
        return ((any | w) & 0x8080808080808080ULL) == 0;
    }
#endif
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        return ((a | b) & 0x8080808080808080ULL) == 0;
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        return ((a | b) & 0x80808080u) == 0;
    }
    if (n == 0)
        return true;
    // the first, middle and last bytes cover 1 to 3
    return (static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[n / 2]) |
            static_cast<unsigned char>(s[n - 1])) < 0x80;
}

// Whether every one of the n bytes at s is ASCII and none is NUL: text whose length in bytes
// is its length as a string and in characters, all three found in one pass. (The form for the
// processor, chosen at start-up.)
extern bool (*const u8plain)(const char *s, size_t n);
bool u8plainnarrow(const char *s, size_t n);    // the form without AVX2

// The length of the run of ASCII bytes that the n bytes at s begin with (n when all are).
size_t u8asciirun(const char *s, size_t n);

// The characters in the n bytes at s (a character that runs past n counts once).
size_t u8count(const char *s, size_t n);

// The offset of character k (from 0) of the n bytes at s, or n when there are k or fewer.
size_t u8offset(const char *s, size_t n, size_t k);

// The code point of the character at p of length len (as u8len gives it); an invalid byte b
// gives U8BADBASE + b.
uint32_t u8decode(const unsigned char *p, int len);
// Writes code point c (at most U8MAX) in UTF-8 at out (4 bytes of room); returns its length.
int u8encode(uint32_t c, char *out);

// The simple case mappings: c itself when it has none.
uint32_t u8toupper(uint32_t c);
uint32_t u8tolower(uint32_t c);
// s with its letters mapped, in a new malloc'd string (its length in *outlen); null when
// memory runs out. upper selects the direction.
char *u8casemap(const char *s, size_t n, bool upper, size_t *outlen);

// The bytes from p to the end of the character that covers p, when that character began
// before p (at from or later); 0 when a character begins at p.
inline size_t u8inside(const char *from, const char *p) {
    const unsigned char *q = reinterpret_cast<const unsigned char *>(p);
    if ((q[0] & 0xC0) != 0x80)
        return 0;
    size_t back = static_cast<size_t>(p - from);
    for (size_t k = 1; k <= 3 && k <= back; k++) {
        if ((*(q - k) & 0xC0) != 0x80) {
            size_t len = static_cast<size_t>(u8len(q - k));
            return len > k ? len - k : 0;
        }
    }
    return 0;
}
