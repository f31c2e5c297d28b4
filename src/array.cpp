// array.cpp: subscripting (a[i], a[i, j]), the membership test and delete.
// Also the run-time conversion of a scalar cell into an array, which parameters need.
//
// A subscript key is the string values of the subscript expressions joined with the current
// SUBSEP. Keys are built in per-nesting-level buffers that are kept and reused, so a subscript
// costs no allocation in the steady state; a subscript expression may itself subscript (a[b[i]])
// or call a function that does, which is why one buffer per level is needed.
#include "array.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "buffer.h"
#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "symtab.h"

namespace {

struct KeyBuf {
    char *buf;          // owned, never released: reused by every key built at this level
    int size;           // allocated bytes
};

// One per nesting level of key building; never destroyed, so the buffers stay reachable
// until the process ends whichever way it ends.
std::vector<KeyBuf> &keybufs = *new std::vector<KeyBuf>;
size_t keydepth = 0;            // levels in use

// Claims the key buffer of the next nesting level for the lifetime of the scope; unwinding
// (an exit thrown from inside a subscript) gives the level back.
struct KeyScope {
    size_t level;
    explicit KeyScope(const char *nomem) : level(keydepth) {
        if (level == keybufs.size()) {
            int n = recsize > 0 ? recsize : 256;
            char *b = static_cast<char *>(malloc(n));
            if (b == nullptr)
                FATAL("%s", nomem);
            keybufs.push_back({b, n});
        }
        keybufs[level].buf[0] = '\0';
        ++keydepth;
    }
    ~KeyScope() { --keydepth; }
    KeyScope(const KeyScope &) = delete;
    KeyScope &operator=(const KeyScope &) = delete;
    char *text() const { return keybufs[level].buf; }
};

const char *nameof(const Cell *c) { return c->name ? c->name : ""; }

// The current string of SUBSEP, converted when a number was last assigned to it.
const char *subsep() {
    return getsval(subseploc);
}

// Appends s to the key at this level; growfmt names the array and the key so far on failure.
void appendkey(const KeyScope &ks, size_t &len, const char *s, const Cell *arr,
               const char *growfmt) {
    size_t n = strlen(s);
    KeyBuf &kb = keybufs[ks.level];
    if (len + n + 1 > static_cast<size_t>(kb.size)) {
        if (len + n + 1 > static_cast<size_t>(INT32_MAX / 2))
            FATAL(growfmt, nameof(arr), kb.buf);
        char *p = kb.buf + len;
        if (!adjbuf(&kb.buf, &kb.size, static_cast<int>(len + n + 1), recsize, &p, nullptr))
            FATAL(growfmt, nameof(arr), kb.buf);
    }
    memcpy(kb.buf + len, s, n + 1);
    len += n;
}

// Evaluates the subscript list in order into the key of this level, releasing each value.
const char *buildkey(const KeyScope &ks, Node *list, const Cell *arr, const char *growfmt) {
    size_t len = 0;
    for (Node *p = list; p != nullptr; p = p->next) {
        Cell *y = execute(p);
        appendkey(ks, len, getsval(y), arr, growfmt);
        tempfree(y);
        if (p->next != nullptr)
            appendkey(ks, len, subsep(), arr, growfmt);
    }
    return ks.text();
}

} // namespace

void makearray(Cell *cp) {
    if (isarr(cp))
        return;
    if (dbg)
        printf("making %s into an array\n", nameof(cp));
    if (freeable(cp))
        free(cp->sval);
    cp->flags &= ~(STR | NUM | NOFREE);
    cp->flags |= ARRVAL;
    cp->sval = reinterpret_cast<char *>(makesymtab(INIT_BUCKETS));
}

void cleararray(Cell *cp) {
    if (!isarr(cp) || cp->sval == nullptr) {
        cp->flags &= ~ARRVAL;
        makearray(cp);
        return;
    }
    // Swap the contents of the live table with a fresh one and free the old contents, so
    // the Array record a running for-in loop may hold stays valid and empty.
    Array *live = reinterpret_cast<Array *>(cp->sval);
    if (live == symtab)
        return;     // SYMTAB: the variables the program refers to must stay
    Array *fresh = makesymtab(INIT_BUCKETS);
    Array old = *live;
    *live = *fresh;
    *fresh = old;
    Cell holder = *cp;
    holder.sval = reinterpret_cast<char *>(fresh);
    freesymtab(&holder);
    cp->flags &= ~STR;
    cp->flags |= ARRVAL;
}

Array *arraytable(Cell *x) {
    if (!isarr(x)) {
        if (isfcn(x))
            FATAL("can't use function %s as an array", nameof(x));
        makearray(x);
    }
    return reinterpret_cast<Array *>(x->sval);
}

Cell *subscript1(Cell *x, Cell *y) {
    if (y != x) {   // (x[x] would lose the key when x becomes an array)
        const char *key = getsval(y);
        Cell *z = element(x, key, strlen(key));
        tempfree(y);
        return z;
    }
    KeyScope ks("out of memory in array");
    size_t len = 0;
    appendkey(ks, len, getsval(y), x, "out of memory for %s[%s...]");
    tempfree(y);
    return element(x, ks.text(), len);
}

// ARRAY: slot 0 the array variable, slot 1 the subscript list. Returns the element, creating
// it as "" and 0 when absent; the element is owned by the table.
Cell *array(Node **a, int) {
    Cell *x = execute(a[0]);
    if (a[1] != nullptr && a[1]->next == nullptr)
        return subscript1(x, execute(a[1]));   // one subscript: its own string is the key
    KeyScope ks("out of memory in array");
    const char *key = buildkey(ks, a[1], x, "out of memory for %s[%s...]");
    return element(x, key, strlen(key));
}

// DELETE: slot 0 the array variable, slot 1 the subscript list or null for the whole array.
// Deleting from a scalar does nothing and leaves it a scalar.
Cell *awkdelete(Node **a, int) {
    Cell *x = execute(a[0]);
    if (!isarr(x)) {
        tempfree(x);
        return True;
    }
    if (a[1] == nullptr) {
        cleararray(x);
    } else {
        KeyScope ks("out of memory in adelete");
        const char *key = buildkey(ks, a[1], x, "out of memory deleting %s[%s...]");
        if (isarr(x))   // a subscript may have called a function that changed x
            freeelem(x, key);
    }
    tempfree(x);
    return True;
}

// INTEST: slot 0 the subscript list, slot 1 the array variable. The array is evaluated first;
// the test never creates an element, but testing a scalar makes it an empty array.
Cell *intest(Node **a, int) {
    Cell *ap = execute(a[1]);
    if (!isarr(ap)) {
        if (isfcn(ap))
            FATAL("can't use function %s as an array", nameof(ap));
        makearray(ap);
    }
    KeyScope ks("out of memory in intest");
    const char *key = buildkey(ks, a[0], ap, "out of memory for %s[%s...]");
    bool found = isarr(ap) && lookup(key, reinterpret_cast<Array *>(ap->sval)) != nullptr;
    tempfree(ap);
    return found ? True : False;
}
