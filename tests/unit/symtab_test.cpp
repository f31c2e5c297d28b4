// symtab_test.cpp: hash tables (lookup, growth, removal) and the built-in variables.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "awk.h"
#include "cell.h"
#include "symtab.h"

namespace {

void started() {
    if (symtab == nullptr) {
        symtab = makesymtab(INIT_BUCKETS);
        syminit();
    }
}

// An array cell owning a fresh table; release with freesymtab and free.
Cell *newarray(const char *name) {
    Cell *c = static_cast<Cell *>(calloc(1, sizeof(Cell)));
    c->name = const_cast<char *>(name);
    c->flags = ARRVAL;
    c->sval = reinterpret_cast<char *>(makesymtab(INIT_BUCKETS));
    return c;
}

Array *tab(Cell *c) { return reinterpret_cast<Array *>(c->sval); }

// Runs body with a scratch symtab, restoring the real one and the globals start-up sets.
template <typename F> void withscratch(F body) {
    // Start-up must come before the globals are saved, or the values put back at the end could be
    // those from before syminit.
    started();
    Array *save = symtab;
    double *saveargc = ARGC;
    Array *saveargv = ARGVtab, *saveenv = ENVtab;
    symtab = makesymtab(INIT_BUCKETS);
    // An ASSERT that fails in body returns only from the lambda, so the clean-up and the restoring
    // below still run.
    body();
    Cell holder = {CELLKIND, SNONE, const_cast<char *>("scratch"), nullptr, 0, ARRVAL, nullptr};
    // arginit and envinit hang tables of their own on these two cells. They are released while the
    // scratch table is still there to look them up in, and each is skipped if body did not make
    // it.
    for (const char *n : {"ARGV", "ENVIRON"})
        if (Cell *c = lookup(n, symtab); c != nullptr && isarr(c))
            freesymtab(c);
    holder.sval = reinterpret_cast<char *>(symtab);
    symtab = save;    // the scratch table is no longer the symbol table: it may be freed
    freesymtab(&holder);
    // ARGC, ARGVtab and ENVtab may now point into freed memory, so they go back to the saved
    // values.
    ARGC = saveargc;
    ARGVtab = saveargv;
    ENVtab = saveenv;
}

}  // namespace

TEST(Hash, BytesCountAsSignedValues) {
    EXPECT_EQ(hash("", 50), 0);
    EXPECT_EQ(hash("a", 50), 'a' % 50);
    // Each byte is added to 31 times the sum so far: 97 * 31 + 98 = 3105, and 3105 % 1000 = 105.
    EXPECT_EQ(hash("ab", 1000), ('a' * 31 + 'b') % 1000);
    // 0xff is -1: the accumulator wraps to 2^32 - 1.
    EXPECT_EQ(hash("\xff", 1000), static_cast<int>(4294967295u % 1000));
    // 0xe9 is 233 - 256 = -23 as a signed byte. The wrap cancels once 31 * 120 = 3720 is added: h
    // is 3697 and the bucket 47.
    uint32_t h = static_cast<uint32_t>(-23) + 31u * static_cast<uint32_t>('x');
    EXPECT_EQ(hash("x\xe9", 50), static_cast<int>(h % 50));
    // Every length through several groups of four bytes, with high bytes in each position.
    const char text[] = "ab\xe9" "cdefg\xff" "hij\x80" "klmnopq";
    // sizeof counts the closing NUL, so n runs from 0 to 20, from the empty key to the whole text.
    for (size_t n = 0; n < sizeof text; n++) {
        std::string key(text, n);
        // A byte-at-a-time model; the signed char cast gives the same answer on platforms where
        // plain char is unsigned.
        uint32_t want = 0;
        for (char c : key)
            want = static_cast<uint32_t>(static_cast<signed char>(c)) + 31u * want;
        EXPECT_EQ(hash(key.c_str(), 51200), static_cast<int>(want % 51200)) << n;
    }
}

TEST(SymbolTable, GrowsFourfoldAtThe101stCellAndKeepsEveryCell) {
    Cell *a = newarray("grow");
    char key[16];
    for (int i = 0; i < 100; i++) {
        snprintf(key, sizeof key, "k%d", i);
        setsymtab(key, key, i, STR | NUM, tab(a));
    }
    // Two cells a bucket are still accepted: 100 cells in 50 buckets.
    EXPECT_EQ(tab(a)->size, 50);
    setsymtab("k100", "k100", 100, STR | NUM, tab(a));
    EXPECT_EQ(tab(a)->size, 200);
    EXPECT_EQ(tab(a)->count, 101);
    // 300 more cells make 401, one more than twice 200, which brings the second growth, to 800.
    for (int i = 101; i < 401; i++) {
        snprintf(key, sizeof key, "k%d", i);
        setsymtab(key, key, i, STR | NUM, tab(a));
    }
    EXPECT_EQ(tab(a)->size, 800);
    for (int i = 0; i < 401; i++) {
        snprintf(key, sizeof key, "k%d", i);
        Cell *c = lookup(key, tab(a));
        ASSERT_NE(c, nullptr) << key;
        EXPECT_STREQ(c->sval, key);
        EXPECT_EQ(c->fval, i);
    }
    EXPECT_EQ(lookup("k401", tab(a)), nullptr);
    testing::internal::CaptureStderr();
    freesymtab(a);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");    // the count was kept right
    free(a);
}

TEST(SymbolTable, NamesWithTheSameHashAndLengthStayApart) {
    // "Aa" and "BB" hash alike, so every string of n such pairs has one hash: the names of
    // each length differ only in their bytes, at every position a word compare covers.
    Cell *a = newarray("collide");
    std::string all[2 * 256];
    int count = 0;
    for (int pairs : {1, 2, 3, 4, 5, 8}) {
        // Each bit picks one pair, the lowest bit first: with three pairs, bits = 5 gives BBAaBB.
        // Both pairs hash to 2112, as 65 * 31 + 97 and as 66 * 31 + 66.
        for (int bits = 0; bits < (1 << pairs); bits++) {
            std::string key;
            for (int i = 0; i < pairs; i++)
                key += (bits >> i & 1) ? "BB" : "Aa";
            all[count] = key;
            // The index goes in as the number, so the look-up below can tell which of the
            // colliding cells came back. Passing 100 cells also makes the table grow with the long
            // chains in it.
            setsymtab(key.c_str(), key.c_str(), count, STR | NUM, tab(a));
            count++;
        }
    }
    EXPECT_EQ(tab(a)->count, count);
    for (int i = 0; i < count; i++) {
        Cell *c = lookup(all[i].c_str(), tab(a));
        ASSERT_NE(c, nullptr) << all[i];
        EXPECT_EQ(c->fval, i) << all[i];
        EXPECT_EQ(setsymtab(all[i].c_str(), "", 0, STR, tab(a)), c);
    }
    EXPECT_EQ(lookup("AaA", tab(a)), nullptr);      // a prefix, and one byte longer
    EXPECT_EQ(lookup("AaAaA", tab(a)), nullptr);
    freeelem(a, "BBAaBB");
    EXPECT_EQ(lookup("BBAaBB", tab(a)), nullptr);
    EXPECT_NE(lookup("BBAaAa", tab(a)), nullptr);   // its neighbours on the chain stay
    EXPECT_NE(lookup("AaAaBB", tab(a)), nullptr);
    EXPECT_EQ(tab(a)->count, count - 1);
    freesymtab(a);
    free(a);
}

TEST(SymbolTable, SetsymtabNeverChangesAnExistingCell) {
    Cell *a = newarray("keep");
    Cell *c = setsymtab("x", "first", 1, STR | NUM, tab(a));
    EXPECT_EQ(c->sub, SNONE);
    EXPECT_EQ(c->kind, CELLKIND);
    // For a known name the string, number and flags passed in are all ignored; the flags are
    // compared whole below so that an added NOFREE or CONSTVAL would show.
    EXPECT_EQ(setsymtab("x", "second", 2, STR | NOFREE | CONSTVAL, tab(a)), c);
    EXPECT_STREQ(c->sval, "first");
    EXPECT_EQ(c->fval, 1.0);
    EXPECT_EQ(c->flags, STR | NUM);
    EXPECT_EQ(tab(a)->count, 1);
    Cell *d = setsymtab("y", nullptr, 0, NUM, tab(a));    // no string: an empty one
    EXPECT_STREQ(d->sval, "");
    freesymtab(a);
    free(a);
}

TEST(SymbolTable, FreeelemRemovesOnlyTheNamedCell) {
    Cell *a = newarray("del");
    // Names chosen to share a bucket, so removal from the middle of a chain is exercised.
    std::string names[4];
    int found = 0;
    for (int i = 0; found < 4; i++) {
        std::string k = "e" + std::to_string(i);
        // The bucket depends on the table size, which stays INIT_BUCKETS here, as four cells are
        // far from the growth at 101.
        if (hash(k.c_str(), INIT_BUCKETS) == 7)
            names[found++] = k;
    }
    for (auto &n : names)
        setsymtab(n.c_str(), "v", 0, STR, tab(a));
    freeelem(a, "absent");
    EXPECT_EQ(tab(a)->count, 4);
    // New cells go in at the head, so the chain runs 3, 2, 1, 0 and this one has neighbours on
    // both sides; 3, 2, 0 then remains for the head and tail removals.
    freeelem(a, names[1].c_str());
    EXPECT_EQ(tab(a)->count, 3);
    EXPECT_EQ(lookup(names[1].c_str(), tab(a)), nullptr);
    for (int i : {0, 2, 3})
        EXPECT_NE(lookup(names[i].c_str(), tab(a)), nullptr);
    freeelem(a, names[3].c_str());    // the chain head: inserted last
    freeelem(a, names[0].c_str());    // the chain tail
    EXPECT_EQ(tab(a)->count, 1);
    EXPECT_NE(lookup(names[2].c_str(), tab(a)), nullptr);
    freesymtab(a);
    free(a);
}

TEST(SymbolTable, FreesymtabIgnoresScalarsAndTheSymbolTable) {
    started();
    Cell scalar = {CELLKIND, SVAR, const_cast<char *>("s"), nullptr, 0, STR | NOFREE, nullptr};
    freesymtab(&scalar);    // not an array: nothing happens
    // The SYMTAB cell is an array whose table is symtab itself, so freeing it or deleting from it
    // would take the built-in variables away from the whole program.
    Cell *st = lookup("SYMTAB", symtab);
    int before = symtab->count;
    freesymtab(st);
    freeelem(st, "FS");
    EXPECT_EQ(symtab->count, before);
    EXPECT_NE(lookup("FS", symtab), nullptr);
}

TEST(BuiltinVariables, StartValuesAndFlags) {
    started();
    struct { const char *name, *s; int flags; } rows[] = {
        {"FS", " ", STR | NOFREE},        {"RS", "\n", STR | NOFREE},
        {"OFS", " ", STR | NOFREE},       {"ORS", "\n", STR | NOFREE},
        {"OFMT", "%.6g", STR | NOFREE},   {"CONVFMT", "%.6g", STR | NOFREE},
        {"SUBSEP", "\034", STR | NOFREE}, {"0", "0", NUM | STR | CONSTVAL | NOFREE},
        {"$zero&null", "", NUM | STR | CONSTVAL | NOFREE},
    };
    for (const auto &r : rows) {
        Cell *c = lookup(r.name, symtab);
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_STREQ(getsval(c), r.s) << r.name;
        // Other tests assign some of these, which makes the string owned (no NOFREE).
        EXPECT_EQ(c->flags & ~NOFREE, r.flags & ~NOFREE) << r.name;
    }
    EXPECT_EQ(literal0, lookup("0", symtab));
    EXPECT_EQ(nullloc, lookup("$zero&null", symtab));
    ASSERT_NE(nullnode, nullptr);
    EXPECT_EQ(reinterpret_cast<Cell *>(nullnode->args[0]), nullloc);
    // FS points at the cell's string slot rather than at a string, so a new string stored in the
    // cell shows through *FS; NR does the same for a number.
    EXPECT_EQ(FS, &lookup("FS", symtab)->sval);
    EXPECT_EQ(NR, &nrloc->fval);
    for (Cell *c : {nfloc, nrloc, fnrloc, rstartloc, rlengthloc}) {
        EXPECT_EQ(c->flags, NUM) << c->name;
        EXPECT_EQ(c->fval, 0.0) << c->name;
    }
    EXPECT_TRUE(isarr(symtabloc));
    EXPECT_EQ(reinterpret_cast<Array *>(symtabloc->sval), symtab);
}

TEST(BuiltinVariables, ArgvElementsAreNumericWhenTheyLookNumeric) {
    withscratch([] {
        char a0[] = "awk", a1[] = "3", a2[] = "abc", a3[] = " 1e3 ";
        char *av[] = {a0, a1, a2, a3};
        // Blanks around a number are allowed: " 1e3 " gets NUM and the value 1000 while its string
        // keeps the blanks; "abc" stays plain STR with the value 0.
        arginit(4, av);
        EXPECT_EQ(*ARGC, 4.0);
        struct { const char *key, *s; int flags; double f; } rows[] = {
            {"0", "awk", STR, 0}, {"1", "3", STR | NUM, 3}, {"2", "abc", STR, 0},
            {"3", " 1e3 ", STR | NUM, 1000},
        };
        for (const auto &r : rows) {
            Cell *c = lookup(r.key, ARGVtab);
            ASSERT_NE(c, nullptr) << r.key;
            EXPECT_STREQ(c->sval, r.s);
            EXPECT_EQ(c->flags, r.flags) << r.key;
            EXPECT_EQ(c->fval, r.f) << r.key;
        }
        EXPECT_EQ(ARGVtab->count, 4);
    });
}

TEST(BuiltinVariables, EnvironSkipsMalformedEntriesAndKeepsTheFirst) {
    withscratch([] {
        char e1[] = "HOME=/home/u", e2[] = "=x", e3[] = "NOEQUALS", e4[] = "N=42",
             e5[] = "HOME=/other", e6[] = "EMPTY=", e7[] = "A=b=c";
        char *env[] = {e1, e2, e3, e4, e5, e6, e7, nullptr};
        envinit(env);
        // Of the seven entries, "=x" has no name, "NOEQUALS" has no equals sign and the second
        // HOME is a duplicate, which leaves HOME, N, EMPTY and A.
        EXPECT_EQ(ENVtab->count, 4);
        EXPECT_STREQ(lookup("HOME", ENVtab)->sval, "/home/u");
        EXPECT_EQ(lookup("N", ENVtab)->flags, STR | NUM);
        EXPECT_EQ(lookup("N", ENVtab)->fval, 42.0);
        EXPECT_STREQ(lookup("EMPTY", ENVtab)->sval, "");
        // Only the first equals sign separates name from value.
        EXPECT_STREQ(lookup("A", ENVtab)->sval, "b=c");
        EXPECT_STREQ(e1, "HOME=/home/u");    // the environment is left as it was
        EXPECT_TRUE(isarr(lookup("ENVIRON", symtab)));
    });
}

TEST(BuiltinVariables, ScalarMadeBeforeStartUpBecomesTheArray) {
    withscratch([] {
        setsymtab("ARGV", "1", 1, STR | NUM, symtab);    // as -v ARGV=1 would
        setsymtab("ENVIRON", "x", 0, STR, symtab);
        char a0[] = "awk";
        char *av[] = {a0};
        arginit(1, av);
        // An empty environment still has to turn ENVIRON into an array.
        char *env[] = {nullptr};
        envinit(env);
        Cell *argv = lookup("ARGV", symtab), *environ = lookup("ENVIRON", symtab);
        // The whole flag word is replaced: a leftover STR or NUM could let the table pointer in
        // sval be taken for a scalar's string.
        EXPECT_EQ(argv->flags, ARRVAL);
        EXPECT_EQ(reinterpret_cast<Array *>(argv->sval), ARGVtab);
        EXPECT_EQ(environ->flags, ARRVAL);
        EXPECT_EQ(reinterpret_cast<Array *>(environ->sval), ENVtab);
    });
}
