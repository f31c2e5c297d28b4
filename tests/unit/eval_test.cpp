// eval_test.cpp: the temporary pool, integral powers and argument copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "awk.h"
#include "cell.h"
#include "eval.h"
#include "expr.h"

TEST(Ipow, MatchesRepeatedMultiplication) {
    // Each expected value is exactly representable as a double, so results are compared for
    // equality and not within a tolerance: 2^62 is a single bit, and 1e15 lies below 2^53.
    struct { double x; int n; double want; } rows[] = {
        {2, 0, 1}, {0, 0, 1}, {2, 10, 1024}, {-2, 3, -8}, {-2, 4, 16},
        {1.5, 2, 2.25}, {10, 15, 1e15}, {2, 62, 4611686018427387904.0}, {0.5, 3, 0.125},
        {7, -3, 1},     // non-positive exponents give 1
    };
    for (const auto &r : rows)
        EXPECT_EQ(ipow(r.x, r.n), r.want) << r.x << "^" << r.n;
    // 10^400 is past the largest double, about 1.8e308, so the product overflows to infinity.
    EXPECT_TRUE(std::isinf(ipow(10, 400)));
}

TEST(TempPool, FreshTemporaryIsEmptyStringAndZero) {
    Cell *t = gettemp();
    EXPECT_EQ(t->kind, CELLKIND);
    EXPECT_EQ(t->sub, STEMP);
    EXPECT_EQ(t->flags, NUM | STR | NOFREE);
    EXPECT_STREQ(t->sval, "");
    EXPECT_EQ(t->fval, 0.0);
    EXPECT_EQ(t->name, nullptr);
    tfree(t);
}

TEST(TempPool, ReleasedCellsComeBackLastInFirstOut) {
    Cell *cells[250];   // more than two blocks
    for (auto &c : cells)
        c = gettemp();
    for (int i = 0; i < 250; i++)
        for (int j = i + 1; j < 250; j++)
            ASSERT_NE(cells[i], cells[j]);
    // a goes back first and b second, so b is handed out first. Both are in use again afterwards,
    // which lets the last loop release each of the 250 cells exactly once.
    Cell *a = cells[10], *b = cells[20];
    tfree(a);
    tfree(b);
    EXPECT_EQ(gettemp(), b);
    EXPECT_EQ(gettemp(), a);
    for (auto &c : cells)
        tfree(c);
}

TEST(TempPool, ReleaseFreesAnOwnedStringAndResetsTheCell) {
    Cell *t = gettemp();
    t->sval = tostring("owned");
    t->flags = STR;     // owned: tfree must release it (the sanitizer build checks for leaks)
    tfree(t);
    Cell *u = gettemp();
    EXPECT_EQ(u, t);
    EXPECT_STREQ(u->sval, "");
    EXPECT_EQ(u->flags, NUM | STR | NOFREE);
    tfree(u);
}

TEST(TempPool, ReleasingTheHeadTwiceIsFatal) {
    Cell *t = gettemp();
    tfree(t);
    // The failing call runs in a child process, so its exit does not end the test run and the
    // parent's pool keeps t released once.
    EXPECT_EXIT(tfree(t), testing::ExitedWithCode(2), "tempcell list is curdled");
}

TEST(Copycell, CopyOwnsItsStringAndDropsBorrowedFlags) {
    char text[] = "12";
    // NOFREE marks text as borrowed: it is a local array, so it must not be passed to free.
    Cell src = {CELLKIND, SFIELD, nullptr, text, 12, NUM | STR | NOFREE | FLDVAL, nullptr};
    Cell *c = copycell(&src);
    EXPECT_EQ(c->sub, SCOPY);
    EXPECT_EQ(c->flags, NUM | STR);
    EXPECT_NE(c->sval, text);
    EXPECT_STREQ(c->sval, "12");
    EXPECT_EQ(c->fval, 12);
    text[0] = 'x';      // the copy is independent of the source
    EXPECT_STREQ(c->sval, "12");
    tfree(c);

    Cell num = {CELLKIND, SVAR, nullptr, nullptr, 3.5, NUM, nullptr};
    Cell *d = copycell(&num);
    EXPECT_EQ(d->flags, NUM);
    EXPECT_EQ(d->fval, 3.5);
    tfree(d);
}
