// csv.h: the rules of comma-separated values (--csv): where a record ends, what a field's
// value is, and how a value is quoted when a record is rebuilt with OFS ",".
#pragma once
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
#include <emmintrin.h>
#endif

// The grammar, for well-formed and malformed text alike (nothing is ever dropped):
//   - fields are separated by commas; a record ends at a newline outside quotes;
//   - a field whose first byte is '"' is quoted: inside it commas and newlines are data and
//     "" stands for one '"'; the next lone '"' closes it;
//   - text after the closing quote, up to the comma, is appended to the value;
//   - a '"' anywhere else in a field is data;
//   - a quoted field never closed runs to the end of the text.

// Whether the text [p, end) leaves a quoted field open at end. p is either the start of a
// record (open false) or a point inside a quoted field (open true), as when a record goes on
// after a newline that a quoted field holds.
bool csvopen(const char *p, const char *end, bool open);

// The value of the field whose text starts at p, in a record whose text ends at end: the
// value is written at out, which may be p itself (it never gets ahead of the text read) or
// must otherwise have room for end - p bytes, and its length is stored in *len. Returns where
// the field's text ends: at the comma after it, or at end.
const char *csvvalue(const char *p, const char *end, char *out, size_t *len);

// Whether the value s (a string of len bytes) must be quoted to read back as one field: it holds a
// comma, a quote, a carriage return or a newline.
bool csvneedsquotes(const char *s, size_t len);

// Whether any of the n bytes at p (which may include NUL bytes) is one that csvneedsquotes
// looks for.
bool csvanyspecial(const char *p, size_t n);

// Writes s (len bytes) at out in quotes with each '"' doubled; out must have room for
// 2 * len + 2 bytes. Returns the number of bytes written.
size_t csvquote(const char *s, size_t len, char *out);

// ---------------------------------------------------------------------------------------------
// Scanning 64 bytes at a time. Most text reads the same by the rules above as by the parity of
// the quotes before each byte: a comma separates exactly when an even number of quotes
// precede it in the record. That holds unless a quote opens by parity somewhere other than at
// the start of a field or right after another quote (the second of "", or a quote straight
// after a closing one, which the rules read as "" too); such text has a quote inside an
// unquoted field or after a closing quote and is left to the byte-by-byte rules.

// Bits of the quotes and the commas among the k <= 64 bytes at b: bit i stands for b[i].
// Nothing outside [lo, b + k) is read (lo <= b): a part shorter than 16 bytes is read as the
// 16 bytes that end at b + k when they lie after lo, and byte by byte otherwise.
struct CsvMarks {
    uint64_t quotes, commas;
};

inline CsvMarks csvmarks(const char *b, size_t k, const char *lo)
{
    uint64_t q = 0, c = 0;
    size_t at = 0;
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(',');
    auto grain = [&](const char *p, uint64_t *gq, uint64_t *gc) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        *gq = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote)));
        *gc = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma)));
    };
    uint64_t gq, gc;
    for (; at + 16 <= k; at += 16) {
        grain(b + at, &gq, &gc);
        q |= gq << at;
        c |= gc << at;
    }
    if (at < k && b + k - 16 >= lo) {
        grain(b + k - 16, &gq, &gc);    // bit j stands for b[k - 16 + j]
        if (k >= 16) {
            q |= gq << (k - 16);
            c |= gc << (k - 16);
        } else {
            q |= gq >> (16 - k);
            c |= gc >> (16 - k);
        }
        at = k;
    }
#else
    (void)lo;
#endif
    for (; at < k; at++) {
        q |= static_cast<uint64_t>(b[at] == '"') << at;
        c |= static_cast<uint64_t>(b[at] == ',') << at;
    }
    return {q, c};
}

// The state of a parity scan between blocks of 64 bytes.
struct CsvParity {
    uint64_t inside;    // all ones when the text so far ends inside quotes, else 0
    uint64_t edge;      // 1 when the byte before the next block is a comma or a quote, or
                        // the next block starts a record
};

// The parity scan of one block whose marks are m. Returns false when the block does not read
// the same by parity (the state is then of no use); otherwise stores in *sep the bits of the
// commas that separate fields and moves the state past the block.
inline bool csvparity(CsvMarks m, CsvParity *st, uint64_t *sep)
{
    uint64_t x = m.quotes;      // bit i: an odd number of quotes in the block up to byte i
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    uint64_t in = x ^ st->inside;                       // inside quotes after byte i
    uint64_t opens = m.quotes & ~(in ^ m.quotes);       // quotes met outside quotes
    uint64_t allowed = ((m.quotes | m.commas) << 1) | st->edge;
    if ((opens & ~allowed) != 0)
        return false;
    *sep = m.commas & ~in;
    st->inside = 0 - (in >> 63);
    st->edge = (m.quotes | m.commas) >> 63;
    return true;
}
