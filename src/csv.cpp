// csv.cpp: the rules of comma-separated values, shared by the record reader, the field
// splitter, split() and the record rebuild. They work on byte ranges and own nothing.
#include "csv.h"

#include <cstring>

// The rules byte by byte, for text that parity does not read: only a quote can change the
// state, and only the first byte of a field can open one, so the scan visits the quotes alone.
static bool openbyrules(const char *p, const char *end, bool open)
{
    const char *start = p;      // the record's start, when open is false
    const char *skip = p;       // a quote before this one was taken as the second of ""
    for (const char *b = p; b < end; b += 64) {
        size_t k = static_cast<size_t>(end - b) < 64 ? static_cast<size_t>(end - b) : 64;
        for (uint64_t m = csvmarks(b, k, p).quotes; m != 0; m &= m - 1) {
            const char *q = b + __builtin_ctzll(m);
            if (q < skip)
                continue;
            if (open) {
                if (q + 1 < end && q[1] == '"') {   // "" inside quotes: one quote of the value
                    skip = q + 2;
                    continue;
                }
                open = false;   // what follows, up to the comma, is appended as it is
            } else if (q == start || q[-1] == ',') {
                open = true;    // a field that begins with a quote
            }   // else a quote inside an unquoted field, or after a closing one: data
        }
    }
    return open;
}

bool csvopen(const char *p, const char *end, bool open)
{
    CsvParity st = {open ? ~0ULL : 0, open ? 0ULL : 1};
    for (const char *b = p; b < end; b += 64) {
        size_t k = static_cast<size_t>(end - b) < 64 ? static_cast<size_t>(end - b) : 64;
        uint64_t sep;
        if (!csvparity(csvmarks(b, k, p), &st, &sep))
            return openbyrules(p, end, open);
    }
    return st.inside != 0;
}

const char *csvvalue(const char *p, const char *end, char *out, size_t *len)
{
    char *o = out;
    if (p < end && *p == '"') {
        p++;
        for (;;) {
            const char *q = static_cast<const char *>(memchr(p, '"', static_cast<size_t>(end - p)));
            if (q == nullptr) {     // never closed: the value runs to the end of the text
                size_t k = static_cast<size_t>(end - p);
                memmove(o, p, k);
                *len = static_cast<size_t>(o + k - out);
                return end;
            }
            size_t k = static_cast<size_t>(q - p);
            memmove(o, p, k);
            o += k;
            p = q + 1;
            if (p < end && *p == '"') {
                *o++ = '"';
                p++;
                continue;
            }
            break;
        }
    }
    const char *c = static_cast<const char *>(memchr(p, ',', static_cast<size_t>(end - p)));
    if (c == nullptr)
        c = end;
    size_t k = static_cast<size_t>(c - p);
    memmove(o, p, k);
    *len = static_cast<size_t>(o + k - out);
    return c;
}

bool csvneedsquotes(const char *s, size_t len)
{
    return strcspn(s, ",\"\r\n") < len;  // a value holds no NUL before its end
}

bool csvanyspecial(const char *p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__) && !defined(AWK_NO_SIMD)
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'),
                  cr = _mm_set1_epi8('\r'), nl = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i e = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, comma), _mm_cmpeq_epi8(x, quote)),
                                 _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, nl)));
        if (_mm_movemask_epi8(e) != 0)
            return true;
    }
#endif
    for (; i < n; i++) {
        char c = p[i];
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

size_t csvquote(const char *s, size_t len, char *out)
{
    char *o = out;
    *o++ = '"';
    for (size_t i = 0; i < len; i++) {
        if (s[i] == '"')
            *o++ = '"';
        *o++ = s[i];
    }
    *o++ = '"';
    return static_cast<size_t>(o - out);
}
