// buffer_test.cpp: adjbuf grows to the requested size rounded to the granule, never doubling.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "buffer.h"

TEST(Adjbuf, SizesFollowTheGranuleRule) {
    struct { int size, minlen, quantum, want; } rows[] = {
        {8192, 8193, 8192, 16384},  // one byte over: one more granule
        {8192, 100, 8192, 8192},    // already large enough: untouched
        {8192, 8192, 8192, 8192},   // exactly the size: untouched
        {100, 150, 0, 150},         // granule 0: exactly the request
        {100, 150, 100, 200},
        {10, 1000, 500, 1000},      // already a multiple
        {16, 40000, 8192, 40960},   // no doubling: the rounded request, not 32 or 64 KiB
    };
    for (const auto &r : rows) {
        char *buf = static_cast<char *>(malloc(static_cast<size_t>(r.size)));
        memset(buf, 'x', static_cast<size_t>(r.size));
        char *orig = buf;
        int size = r.size;
        EXPECT_EQ(adjbuf(&buf, &size, r.minlen, r.quantum, nullptr, "test"), 1);
        EXPECT_EQ(size, r.want) << r.size << " " << r.minlen << " " << r.quantum;
        if (r.want == r.size) {
            EXPECT_EQ(buf, orig);
        }
        EXPECT_EQ(buf[r.size - 1], 'x');    // contents kept
        free(buf);
    }
}

TEST(Adjbuf, WorkingPointerKeepsItsOffset) {
    char *buf = static_cast<char *>(malloc(64));
    strcpy(buf, "0123456789012345678901234567890123456789abc");
    int size = 64;
    char *p = buf + 40;
    EXPECT_EQ(adjbuf(&buf, &size, 1 << 20, 0, &p, "test"), 1);
    EXPECT_EQ(size, 1 << 20);
    EXPECT_EQ(p - buf, 40);
    EXPECT_STREQ(p, "abc");
    free(buf);
}

TEST(Adjbuf, ExhaustionWithoutANameReturnsZeroAndKeepsTheBuffer) {
    char *buf = static_cast<char *>(malloc(16));
    int size = 16;
    char *orig = buf;
    // A size that cannot be represented: the caller gets 0 and its buffer back untouched.
    EXPECT_EQ(adjbuf(&buf, &size, 0x7fffffff, 1 << 30, nullptr, nullptr), 0);
    EXPECT_EQ(buf, orig);
    EXPECT_EQ(size, 16);
    free(buf);
}
