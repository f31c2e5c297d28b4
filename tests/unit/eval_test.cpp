// eval_test.cpp: the evaluator: the temporary pool, integral powers, argument copies, the
// choice of routes and what the special routes give.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "array.h"
#include "awk.h"
#include "cell.h"
#include "eval.h"
#include "expr.h"
#include "fields.h"
#include "proctab.h"
#include "routes.h"
#include "symtab.h"
#include "tree.h"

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

// ---------------------------------------------------------------------------------------------
// The routes: what prepare chooses, and that a special route gives what the generic one does.

namespace {

void started() {
    if (symtab == nullptr) {
        symtab = makesymtab(INIT_BUCKETS);
        recinit(recsize);
        syminit();
    }
}

// A variable of the symbol table holding the given value; a fresh one each call.
Cell *variable(const char *text, double num, int flags) {
    static int serial;
    char name[32];
    snprintf(name, sizeof name, "v%d", ++serial);
    Cell *c = setsymtab(name, "", 0, STR | NUM, symtab);
    if (flags & STR)
        setsval(c, text);
    else
        setfval(c, num);
    if ((flags & (STR | NUM)) == (STR | NUM)) {
        c->fval = num;
        c->flags |= NUM;
    }
    return c;
}

Node *leaf(Cell *c) { return celltonode(c, SVAR); }
Node *number(double v) {
    char text[32];
    snprintf(text, sizeof text, "%.17g", v);
    return celltonode(setsymtab(text, text, v, NUM | CONSTVAL, symtab), SCONST);
}

// Whether node u (and every node below it) has its generic routes.
bool isgeneric(const Node *u) {
    return u->run == genericproc(u->op) && u->num == numcell && u->test == truthcell;
}

// prepare with the special routes chosen (on) or not.
void routes(bool on) {
    if (on)
        unsetenv("AWK_NOROUTES");
    else
        setenv("AWK_NOROUTES", "1", 1);
    prepare();
    unsetenv("AWK_NOROUTES");
}

// What a value reads as, whatever it is: its flags, its number and its string.
std::string seen(Cell *x) {
    char buf[64];
    snprintf(buf, sizeof buf, "%o %.17g ", static_cast<unsigned>(x->flags & (NUM | STR)), x->fval);
    return buf + std::string(isstr(x) ? x->sval : "-");
}

}  // namespace

TEST(Routes, PrepareChoosesSpecialRoutesOnlyWhenTheSwitchAndTheTracesAllowThem) {
    started();
    Cell *a = variable("", 1, NUM), *b = variable("", 2, NUM);
    Node *shapes[] = {
        op2(LT, leaf(a), leaf(b)),                          // a comparison of two variables
        op2(ADD, leaf(a), number(1)),                       // arithmetic on a variable
        exptostat(op2(ADDEQ, leaf(a), number(1))),          // x += 1
        exptostat(op1(POSTINCR, leaf(b))),                  // x++ as a statement
        op2(CAT, leaf(a), leaf(b)),                         // a concatenation
    };
    routes(true);
    for (Node *u : shapes)
        EXPECT_FALSE(isgeneric(u)) << tokname(u->op);
    EXPECT_TRUE(specialroutes);
    routes(false);
    for (Node *u : shapes)
        EXPECT_TRUE(isgeneric(u)) << tokname(u->op);
    dbg = 1;    // -d traces the generic routes
    routes(true);
    dbg = 0;
    for (Node *u : shapes)
        EXPECT_TRUE(isgeneric(u)) << tokname(u->op);
    EXPECT_FALSE(specialroutes);
}

TEST(Routes, SplitRefillsInPlaceOnlyWhereNoElementCanBeHeld) {
    started();
    Cell *arr = variable("", 0, NUM), *n = variable("", 0, NUM), *fn = variable("", 0, NUM);
    auto split = [&](const char *in) {
        Node *u = op4(SPLIT, number(1), makearr(leaf(arr)), nullptr, itonp(STRING));
        u->funcname = in;
        return u;
    };
    auto call = [&]() { return op2(CALL, leaf(fn), nullptr); };
    Node *statement = exptostat(split(nullptr));
    Node *assigned = split(nullptr), *compared = split(nullptr), *joined = split(nullptr);
    exptostat(op2(ASSIGN, leaf(n), assigned));
    stat3(IF, op2(GT, compared, number(1)), nullptr, nullptr);
    exptostat(op2(CAT, op2(ARRAY, leaf(arr), number(1)), joined));    // A[1] split(...)
    // in the body of fn: refilled only while every call of fn is in a place as safe
    Node *inbody = exptostat(split(fn->name));
    exptostat(call());
    routes(true);
    for (Node *u : {statement, assigned, compared, inbody})
        EXPECT_NE(u->run, genericproc(SPLIT));
    EXPECT_EQ(joined->run, genericproc(SPLIT));
    exptostat(op2(CAT, op2(ARRAY, leaf(arr), number(1)), call()));     // A[1] fn()
    routes(true);
    EXPECT_EQ(inbody->run, genericproc(SPLIT));
    EXPECT_NE(statement->run, genericproc(SPLIT));
}

TEST(Routes, ComparisonsAndArithmeticGiveTheGenericResultForEveryKindOfValue) {
    started();
    struct Value { const char *text; double num; int flags; } values[] = {
        {"", 2, NUM}, {"", 10, NUM}, {"", -0.0, NUM}, {"10", 0, STR}, {"9", 0, STR},
        {"10", 10, STR | NUM}, {" 9 ", 9, STR | NUM}, {"", 0, STR | NUM}, {"abc", 0, STR},
        {"3x", 0, STR}, {"", 1e300, NUM}, {"", 0.5, NUM},
    };
    const int ops[] = {EQ, NE, LT, LE, GT, GE};
    const int ariths[] = {ADD, MINUS, MULT, MOD, POWER};
    for (const Value &l : values) {
        for (const Value &r : values) {
            Cell *x = variable(l.text, l.num, l.flags), *y = variable(r.text, r.num, r.flags);
            for (int op : ops) {
                // both sides read in line, and the left one computed
                Node *plainside = op2(op, leaf(x), leaf(y));
                Node *computed = op2(op, op2(ADD, leaf(x), number(0)), leaf(y));
                for (Node *u : {plainside, computed}) {
                    routes(false);
                    bool want = holds(u);
                    std::string wx = seen(x), wy = seen(y);
                    routes(true);
                    EXPECT_EQ(holds(u), want) << seen(x) << " " << tokname(op) << " " << seen(y);
                    EXPECT_EQ(seen(x), wx);     // reading a value converts it the same way
                    EXPECT_EQ(seen(y), wy);
                }
            }
            for (int op : ariths) {
                if (op == MOD && getfval(y) == 0)
                    continue;
                Node *u = op2(op, leaf(x), leaf(y));
                routes(false);
                double want = numof(u);
                routes(true);
                double got = numof(u);
                EXPECT_TRUE(got == want || (got != got && want != want)) << tokname(op);
                EXPECT_EQ(std::signbit(got), std::signbit(want)) << tokname(op);
            }
        }
    }
}

TEST(Routes, ANumericSubscriptFindsTheElementTheGenericKeyNames) {
    started();
    Cell *arr = variable("", 0, NUM);
    makearray(arr);
    Cell *v = variable("", 0, NUM);
    // a[v + 0]: the key of a number computed in no cell, built on the stack when it is whole
    Node *u = op2(ARRAY, leaf(arr), op2(ADD, leaf(v), number(0)));
    for (double d : {0.0, -0.0, 7.0, -12.0, 4294967295.0, 4294967296.0, 9007199254740993.0,
                     123456789012345678.0, 1e18, -1e18, 1e30, 0.5, -1e-5, 1.0 / 3}) {
        setfval(v, d);
        routes(false);
        std::string want = execute(u)->name;
        routes(true);
        std::string got = execute(u)->name;
        EXPECT_EQ(got, want) << d;
        EXPECT_EQ(setfval(v, d), d);
    }
    setsval(lookup("CONVFMT", symtab), "%.2g");
    setfval(v, 0.125);
    routes(false);
    std::string want = execute(u)->name;
    routes(true);
    EXPECT_EQ(std::string(execute(u)->name), want);
    EXPECT_EQ(want, "0.12");
    setsval(lookup("CONVFMT", symtab), "%.6g");
}

TEST(RecycledMemory, IsPoisonedWhileItWaitsInSanitizerBuilds) {
#ifndef AWK_ASAN
    GTEST_SKIP() << "poisoning is a sanitizer build's";
#else
    started();
    Cell *t = gettemp();
    t->sval = tostring("a string a temporary owns");
    t->flags = STR;
    char *buf = t->sval;
    tfree(t);
    EXPECT_TRUE(__asan_address_is_poisoned(&t->fval));     // the cell, on the free list
    EXPECT_TRUE(__asan_address_is_poisoned(buf));          // its buffer, among the spares
    EXPECT_FALSE(__asan_address_is_poisoned(&t->next));    // the link the list needs
    Cell *u = gettemp();
    EXPECT_EQ(u, t);
    EXPECT_FALSE(__asan_address_is_poisoned(&u->fval));
    tfree(u);
#endif
}
