// utf8.cpp: counting and finding UTF-8 characters, and the case mappings of toupper and tolower.
// The decoding rule is in utf8.h; the mappings come from the generated utf8_casetable.h.
#include "utf8.h"

#include <cstdlib>

#include "utf8_casetable.h"

size_t u8count(const char *s, size_t n) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
    const unsigned char *e = p + n;
    size_t count = 0;
    while (p < e) {
        // a run of ASCII a word at a time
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
