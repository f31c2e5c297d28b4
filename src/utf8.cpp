// utf8.cpp: counting and finding UTF-8 characters, and the case mappings of toupper and tolower.
// The decoding rule is in utf8.h; the mappings come from the generated utf8_casetable.h.
#include "utf8.h"

#include <cstdlib>
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
#include <immintrin.h>
#endif

#include "utf8_casetable.h"

// One character at a time from p, with runs of ASCII taken a word at a time.
static size_t countfrom(const unsigned char *p, const unsigned char *e) {
    size_t count = 0;
    while (p < e) {
        while (e - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ULL)
                break;
            p += 8;
            count += 8;
        }
        if (p >= e)
            break;
        p += *p < 0x80 ? 1 : u8len(p);
        count++;
    }
    return count;
}

bool u8plainnarrow(const char *s, size_t n) {
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    if (n >= 16) {
        // 32 bytes a step: a byte is ASCII and not NUL when it is greater than 0 as a signed byte
        auto at = [s](size_t i) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        };
        const __m128i zero = _mm_setzero_si128();
        auto plain = [zero](__m128i a, __m128i b) {
            __m128i both = _mm_and_si128(_mm_cmpgt_epi8(a, zero), _mm_cmpgt_epi8(b, zero));
            return _mm_movemask_epi8(both) == 0xFFFF;
        };
        size_t i = 0;
        for (; i + 32 <= n; i += 32)
            if (!plain(at(i), at(i + 16)))
                return false;
        if (i == n)
            return true;
        __m128i last = at(n - 16);
        return plain(n - i > 16 ? at(i) : last, last);
    }
#endif
    // eight at a time: with no byte above 7F, subtracting 1 from each sets a top bit only where
    // some byte (that one or one below it) is NUL
    constexpr uint64_t ONES = 0x0101010101010101ULL, TOPS = 0x8080808080808080ULL;
    auto plain = [](const char *p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return ((w | (w - ONES)) & TOPS) == 0;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!plain(s + i))
                return false;
        return plain(s + n - 8);
    }
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(s[i]) - 1u >= 0x7Fu)
            return false;
    return true;
}

// Valid UTF-8 has one character for each byte that is no continuation byte (10xxxxxx), so a
// block of 16 or 32 bytes at a time (utf8_blocks.inc) the count is taken from those, once the
// block is known to be valid: every continuation byte is one that a first byte before it asks
// for (C2-DF one, E0-EF two, F0-FF three; a sequence may begin in the block before), no first
// byte is F5 to FF, and the second byte after E0, ED, F0 and F4 is in their narrower ranges (no
// overlong form, no surrogate, nothing past U+10FFFF). The last bytes are read as a block that
// ends at the end, of which only the bytes not read before count. A block that is not valid,
// or a sequence the end cuts short, sends the count back to the first byte of the sequence in
// progress, from where it goes a character at a time. With the vectors signed bytes, a
// comparison with a byte value b >= 0x80 is one with b - 256.
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
namespace sse2 {
using V = __m128i;
constexpr int W = 16;
inline V loadv(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const V *>(p)); }
inline uint64_t mask(V x) { return static_cast<uint32_t>(_mm_movemask_epi8(x)); }
inline V set1(int b) { return _mm_set1_epi8(static_cast<char>(b)); }
inline V setzero() { return _mm_setzero_si128(); }
inline V maxu(V a, V b) { return _mm_max_epu8(a, b); }
inline V eq(V a, V b) { return _mm_cmpeq_epi8(a, b); }
inline V lt(V a, V b) { return _mm_cmplt_epi8(a, b); }
inline V gt(V a, V b) { return _mm_cmpgt_epi8(a, b); }
inline V band(V a, V b) { return _mm_and_si128(a, b); }
inline V bor(V a, V b) { return _mm_or_si128(a, b); }
inline V sub(V a, V b) { return _mm_sub_epi8(a, b); }
inline V atleast(V x, int b) { return eq(maxu(x, set1(b)), x); }   // the bytes b to FF
inline size_t sumbytes(V x) {
    V s = _mm_sad_epu8(x, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(s)) +
           static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(s, s)));
}
inline V fromlane(unsigned k) {     // all ones in the lanes from k on
    static const signed char lanes[2 * W] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return _mm_loadu_si128(reinterpret_cast<const V *>(lanes + W - k));
}
#include "utf8_blocks.inc"
}  // namespace sse2

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
using V = __m256i;
constexpr int W = 32;
inline V loadv(const unsigned char *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
inline uint64_t mask(V x) { return static_cast<uint32_t>(_mm256_movemask_epi8(x)); }
inline V set1(int b) { return _mm256_set1_epi8(static_cast<char>(b)); }
inline V setzero() { return _mm256_setzero_si256(); }
inline V maxu(V a, V b) { return _mm256_max_epu8(a, b); }
inline V eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
inline V lt(V a, V b) { return _mm256_cmpgt_epi8(b, a); }
inline V gt(V a, V b) { return _mm256_cmpgt_epi8(a, b); }
inline V band(V a, V b) { return _mm256_and_si256(a, b); }
inline V bor(V a, V b) { return _mm256_or_si256(a, b); }
inline V sub(V a, V b) { return _mm256_sub_epi8(a, b); }
inline V atleast(V x, int b) { return eq(maxu(x, set1(b)), x); }
inline size_t sumbytes(V x) {
    V s = _mm256_sad_epu8(x, _mm256_setzero_si256());
    return static_cast<size_t>(_mm256_extract_epi64(s, 0) + _mm256_extract_epi64(s, 1) +
                               _mm256_extract_epi64(s, 2) + _mm256_extract_epi64(s, 3));
}
inline V fromlane(unsigned k) {
    static const signed char lanes[2 * W] = {
        0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
        0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return _mm256_loadu_si256(reinterpret_cast<const V *>(lanes + W - k));
}
#include "utf8_blocks.inc"
// u8plain for n >= 32: a byte is ASCII and not NUL when it is greater than 0 as a signed byte,
// and the smaller of two is when both are; 64 bytes a step, the last ones read as blocks that
// end at the end.
bool plain(const char *s, size_t n) {
    if (n < 32)
        return u8plainnarrow(s, n);
    auto at = [s](size_t i) { return _mm256_loadu_si256(reinterpret_cast<const V *>(s + i)); };
    const V zero = _mm256_setzero_si256();
    auto plain = [zero](V a, V b) {
        return ~_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_min_epi8(a, b), zero)) == 0;
    };
    size_t i = 0;
    for (; i + 64 <= n; i += 64)
        if (!plain(at(i), at(i + 32)))
            return false;
    if (i == n)
        return true;
    V last = at(n - 32);
    return plain(n - i > 32 ? at(i) : last, last);
}
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#define U8AVX2 1
#endif
#endif

#if defined(U8AVX2)
// Whether the processor has AVX2, asked once, at start-up.
static bool hasavx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
static const bool wide = hasavx2();
bool (*const u8plain)(const char *, size_t) = wide ? avx2::plain : u8plainnarrow;
#else
bool (*const u8plain)(const char *, size_t) = u8plainnarrow;
#endif

size_t u8count(const char *s, size_t n) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    size_t count = 0, i = 0;
#if defined(U8AVX2)
    if (wide && n >= 32)
        count = avx2::countblocks(p, n, i);
    else
#endif
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
        count = sse2::countblocks(p, n, i);
#endif
    return count + countfrom(p + i, p + n);
}

size_t u8asciirun(const char *s, size_t n) {
    size_t i = 0;
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    for (; i + 16 <= n; i += 16) {
        unsigned m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i))));
        if (m != 0)
            return i + static_cast<size_t>(__builtin_ctz(m));
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, s + i, 8);
        if ((w &= 0x8080808080808080ULL) != 0)
            return i + static_cast<size_t>(__builtin_ctzll(w) / 8);
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
        i++;
    return i;
}

size_t u8offset(const char *s, size_t n, size_t k) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    const unsigned char *e = p + n;
    while (k > 0 && p < e) {
        if (k >= 8 && e - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                p += 8;
                k -= 8;
                continue;
            }
        }
        p += *p < 0x80 ? 1 : u8len(p);
        k--;
    }
    return p < e ? static_cast<size_t>(p - reinterpret_cast<const unsigned char *>(s)) : n;
}

uint32_t u8decode(const unsigned char *p, int len) {
    switch (len) {
    case 2: return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3: return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    case 4: return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    default: return p[0] < 0x80 ? p[0] : U8BADBASE + p[0];
    }
}

int u8encode(uint32_t c, char *out) {
    unsigned char *o = reinterpret_cast<unsigned char *>(out);
    if (c < 0x80) {
        o[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | c >> 6);
        o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | c >> 12);
        o[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | c >> 18);
    o[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// c mapped by the runs of table t (n of them, sorted by first), found by binary search.
static uint32_t maprun(const CaseRun *t, size_t n, uint32_t c) {
    size_t lo = 0, hi = n;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (t[mid].last < c)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < n && t[lo].first <= c && (c - t[lo].first) % t[lo].stride == 0)
        return static_cast<uint32_t>(static_cast<int32_t>(c) + t[lo].delta);
    return c;
}

uint32_t u8toupper(uint32_t c) {
    return maprun(toupperruns, sizeof toupperruns / sizeof toupperruns[0], c);
}

uint32_t u8tolower(uint32_t c) {
    return maprun(tolowerruns, sizeof tolowerruns / sizeof tolowerruns[0], c);
}

// A mapped character is at most half as long again as the original (two bytes become three),
// so n + n / 2 bytes always suffice.
char *u8casemap(const char *s, size_t n, bool upper, size_t *outlen) {
    char *out = static_cast<char *>(malloc(n + n / 2 + 1));
    if (out == nullptr)
        return nullptr;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    const unsigned char *e = p + n;
    char *o = out;
    while (p < e) {
        unsigned c = *p;
        if (c < 0x80) {
            if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'))
                c ^= 0x20;
            *o++ = static_cast<char>(c);
            p++;
            continue;
        }
        int len = u8len(p);
        if (len == 1) {         // an invalid byte is copied as it is
            *o++ = static_cast<char>(c);
            p++;
            continue;
        }
        uint32_t cp = u8decode(p, len);
        uint32_t m = upper ? u8toupper(cp) : u8tolower(cp);
        if (m == cp) {
            std::memcpy(o, p, static_cast<size_t>(len));
            o += len;
        } else {
            o += u8encode(m, o);
        }
        p += len;
    }
    *o = '\0';
    *outlen = static_cast<size_t>(o - out);
    return out;
}
