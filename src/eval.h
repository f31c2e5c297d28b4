// eval.h: the tree walker, program phases, control flow and the temporary pool.
#pragma once
#include "awk.h"

#include <cstdint>
#include <cstring>

void run(Node *root);
Cell *executenode(Node *u);             // execute for a node that is not a leaf
Cell *program(Node **a, int op);
Cell *pastat(Node **a, int op);
Cell *dopa2(Node **a, int op);
Cell *condexpr(Node **a, int op);
Cell *ifstat(Node **a, int op);
Cell *whilestat(Node **a, int op);
Cell *dostat(Node **a, int op);
Cell *forstat(Node **a, int op);
Cell *instat(Node **a, int op);
Cell *boolop(Node **a, int op);
Cell *relop(Node **a, int op);

void fldbld();
void recbld();

extern uintptr_t stackfloor;            // execute refuses to run with its frame below this

// Where the stack stands now, as the depth checks compare it with stackfloor. Read from the
// stack pointer where the machine allows, so that a function making the check needs no frame
// pointer of its own.
[[gnu::always_inline]] inline uintptr_t stackposition() {
#if defined(__x86_64__) && defined(__GNUC__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}
[[noreturn]] void nestedtoodeep();

// A field or $0 handed out must reflect the current record.
inline void refresh(Cell *x) {
    if ((x->flags & (FLDVAL | RECVAL)) == 0)
        return;
    if (isfld(x) && !donefld)
        fldbld();
    else if (isrec(x) && !donerec)
        recbld();
}

// Evaluates u (True for null). Leaves and expression nodes, nearly every node evaluated, are
// handled here without a call of their own; statement lists go to executenode.
inline Cell *execute(Node *u) {
    if (u != nullptr) {
        if (isvalue(u)) {
            curnode = u;
            Cell *x = reinterpret_cast<Cell *>(u->args[0]);
            refresh(x);
            return x;
        }
        if (u->kind == NODE_EXPR) {
            curnode = u;
            if (stackposition() < stackfloor)
                nestedtoodeep();
            Cell *x = u->run(u->args, u->op);
            refresh(x);
            return x;
        }
    }
    return executenode(u);
}

// Temporaries are carved from blocks, each aligned to TEMPALIGN bytes, that also give every
// cell TEMPTEXT bytes of text of its own: a temporary holding a short computed string (most of
// substr's, a short concatenation) borrows that text, so it needs no buffer from the allocator
// and has nothing to release. The text is valid until the cell is released.
constexpr int TEMPBLOCK = 100;
constexpr size_t TEMPTEXT = 16;
struct TempBlock {
    Cell cells[TEMPBLOCK];
    char text[TEMPBLOCK][TEMPTEXT];
};
constexpr size_t TEMPALIGN = 8192;
static_assert(sizeof(TempBlock) <= TEMPALIGN, "a block fits its alignment");

// The text of temporary x, a cell of the pool.
inline char *temptext(Cell *x) {
    auto *b = reinterpret_cast<TempBlock *>(reinterpret_cast<uintptr_t>(x) & ~(uintptr_t{TEMPALIGN} - 1));
    return b->text[x - b->cells];
}

Cell *newtemps();                       // refills the pool and hands out the first new cell
// A malloc'd buffer of at least n bytes for a temporary's string: a small one comes from the
// buffers released temporaries left behind, without a call to the allocator.
char *tempbufslow(size_t n);
struct SpareBuf {
    char *buf;          // owned, malloc'd
    size_t cap;         // its usable bytes
};
constexpr int NSPAREBUF = 32;           // released temporary buffers kept at most
constexpr size_t SPAREBUFMAX = 256;     // and the largest kept
extern SpareBuf sparebufs[NSPAREBUF];
extern int nsparebufs;
inline char *tempbuf(size_t n) {
    if (nsparebufs > 0 && sparebufs[nsparebufs - 1].cap >= n)
        return sparebufs[--nsparebufs].buf;
    return tempbufslow(n);
}
void tfreeslow(Cell *a);                // tfree for a cell that owns a string or under -d

extern Cell *tmps;                      // head of the pool's free list
extern const Cell tempcell;             // what every fresh temporary holds: "" (borrowed) and 0

// A fresh temporary; release with tempfree.
inline Cell *gettemp() {
    Cell *x = tmps;
    if (x == nullptr)
        return newtemps();
    tmps = x->next;
    *x = tempcell;
    return x;
}

// Returns a temporary to the pool.
inline void tfree(Cell *a) {
    if (freeable(a) || a == tmps || dbg) {
        tfreeslow(a);
        return;
    }
    a->next = tmps;
    tmps = a;
}
inline void tempfree(Cell *x) { if (istemp(x)) tfree(x); }

// A fresh temporary holding the n bytes at s, n < TEMPTEXT, in its own text.
inline Cell *shorttemp(const char *s, size_t n) {
    Cell *x = gettemp();
    char *t = temptext(x);
    std::memcpy(t, s, n);
    t[n] = '\0';
    x->sval = t;
    x->flags = STR | NOFREE;
    return x;
}
