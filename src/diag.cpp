// diag.cpp: every message about a problem, with the context that tells the user where it is.
// All output goes to standard error and begins with the command name as invoked.
//
// The context block depends on the phase (compile_time): while options are read it is one
// empty line; while parsing it names the source line and file and shows, once per process,
// an excerpt of the program text around the point reached, cut from the lexer's ring ebuf;
// while running it names the input record and the source line of the node being executed.
#include "diag.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <string>
#include <ucontext.h>
#include <unistd.h>

#include "awk.h"
#include "cell.h"
#include "lex.h"
#include "main.h"

static const char *progname() { return cmdname != nullptr ? cmdname : "awk"; }

// Counts the brackets in program text this unit consumes itself.
static void bclass(int c) {
    switch (c) {
    case '{': bracecnt++; break;
    case '}': bracecnt--; break;
    case '[': brackcnt++; break;
    case ']': brackcnt--; break;
    case '(': parencnt++; break;
    case ')': parencnt--; break;
    default: break;
    }
}

// Writes ebuf[from, to) to standard error, skipping the NUL bytes that mark end of input.
static void putring(std::ptrdiff_t from, std::ptrdiff_t to) {
    for (std::ptrdiff_t i = from; i < to; i++)
        if (ebuf[i] != '\0')
            putc(ebuf[i], stderr);
}

// The " context is" excerpt: the current line up to the point reached, with the token just
// read between >>> and <<<, then the rest of the line, which is consumed. With giveback the
// rest of the line is handed back to the lexer, newline and all, so the parser still reads
// it; a rest that is only the newline is consumed all the same. Printed once.
static void eprint(bool giveback = false) {
    static int been_here = 0;
    if (compile_time != 1 || been_here++ > 0)
        return;
    std::ptrdiff_t e = ep - ebuf;    // where the next character goes
    if (e < 0 || e >= static_cast<std::ptrdiff_t>(sizeof ebuf))
        e = 0;
    fprintf(stderr, " context is\n\t");
    if (e > 0) {
        std::ptrdiff_t p = e - 1;    // find the start of the current line
        if (p > 0 && ebuf[p] == '\n')
            p--;
        while (p > 0 && ebuf[p] != '\n' && ebuf[p] != '\0')
            p--;
        while (p < e && ebuf[p] == '\n')
            p++;
        std::ptrdiff_t q = e - 1;    // the last white space before the point reached
        while (q >= p && q > 0 && ebuf[q] != ' ' && ebuf[q] != '\t' && ebuf[q] != '\n')
            q--;
        if (q >= p) {
            putring(p, q);
            p = q;
        }
        fprintf(stderr, " >>> ");
        putring(p, e);
    } else {
        fprintf(stderr, " >>> ");
    }
    fprintf(stderr, " <<< ");
    if (ebuf[e] != '\0') {
        int c;
        std::string rest;
        while ((c = input()) != '\n' && c != '\0' && c != EOF) {
            putc(c, stderr);
            if (giveback)
                rest += static_cast<char>(c);
            else
                bclass(c);
        }
        if (giveback && !rest.empty()) {
            if (c == '\n')
                rest += '\n';
            unputtext(rest);
        }
    }
    putc('\n', stderr);
    ep = ebuf;
}

// The context block that follows every FATAL and WARNING message.
static void error() {
    fprintf(stderr, "\n");
    if (compile_time != 2 && NR != nullptr && *NR > 0) {
        fprintf(stderr, " input record number %d", FNR != nullptr ? clampint(*FNR) : 0);
        const char *fn = FILENAME != nullptr && *FILENAME != nullptr ? *FILENAME : "";
        if (strcmp(fn, "-") != 0)
            fprintf(stderr, ", file %s", fn);
        fprintf(stderr, "\n");
    }
    if (compile_time != 2) {
        if (curnode != nullptr)
            fprintf(stderr, " source line number %d", curnode->lineno);
        else if (lineno != 0)
            fprintf(stderr, " source line number %d", lineno);
    }
    if (compile_time == 1 && cursource() != nullptr)
        fprintf(stderr, " source file %s", cursource());
    fprintf(stderr, "\n");
    eprint();
}

static void vmessage(const char *fmt, va_list ap) {
    fflush(stdout);
    fprintf(stderr, "%s: ", progname());
    vfprintf(stderr, fmt, ap);
    error();
}

void FATAL(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vmessage(fmt, ap);
    va_end(ap);
    if (dbg > 1)
        abort();
    fflush(nullptr);
    _exit(2);
}

void WARNING(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vmessage(fmt, ap);
    va_end(ap);
}

static void vsyntax(bool giveback, const char *fmt, va_list ap) {
    static int been_here = 0;
    if (been_here++ > 2)
        return;
    fprintf(stderr, "%s: ", progname());
    vfprintf(stderr, fmt, ap);
    fprintf(stderr, " at source line %d", lineno);
    if (curfname != nullptr)
        fprintf(stderr, " in function %s", curfname);
    if (compile_time == 1 && cursource() != nullptr)
        fprintf(stderr, " source file %s", cursource());
    fprintf(stderr, "\n");
    errorflag = 2;
    eprint(giveback);
}

void SYNTAX(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsyntax(false, fmt, ap);
    va_end(ap);
}

void SYNTAXHERE(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsyntax(true, fmt, ap);
    va_end(ap);
}

void yyerror(const char *msg) {
    SYNTAX("%s", msg);
}

void fpecatch(int sig) {
    FATAL("floating point exception %d", sig);
}

// The stack-growth fault. Deep recursion takes the main stack far down (the depth checks allow
// up to a gigabyte); when the heap has used the address space, the kernel cannot give the stack
// its next page and the access faults. That is exhausted memory, not a fault of the program,
// so it gets a message. A fault counts as the stack's when its address lies below the top of
// the stack and near the stack pointer of the code that made it: other faults (a bad pointer)
// take the default action, so they are not hidden. The handler runs on a stack of its own,
// as the main one has no room left, and does only what is safe in a handler.
static const char *stacktop;            // near the top of the main stack
alignas(16) static char altstack[64 * 1024];
constexpr uintptr_t STACKFAULT_NEAR = uintptr_t(1) << 20;   // a frame's reach below its pointer

static bool isstackgrowth(const siginfo_t *si, const void *uc) {
    uintptr_t addr = reinterpret_cast<uintptr_t>(si->si_addr);
    uintptr_t top = reinterpret_cast<uintptr_t>(stacktop);
    if (addr >= top)
        return false;
#if defined(__x86_64__) && defined(__linux__)
    uintptr_t sp = static_cast<uintptr_t>(
        static_cast<const ucontext_t *>(uc)->uc_mcontext.gregs[REG_RSP]);
    return sp <= top && addr + STACKFAULT_NEAR >= sp && addr <= sp + STACKFAULT_NEAR;
#else
    (void)uc;
    return addr + (uintptr_t(1) << 31) >= top;
#endif
}

static void stackfaultcatch(int sig, siginfo_t *si, void *uc) {
    if (!isstackgrowth(si, uc)) {
        signal(sig, SIG_DFL);           // the faulting access runs again and takes the default
        return;
    }
    const char *name = progname();
    static const char text[] = ": out of memory for the stack\n";
    ssize_t ignored = write(2, name, strlen(name));
    ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    _exit(2);
}

void stackfault_init(const void *top) {
    stacktop = static_cast<const char *>(top);
    stack_t ss{};
    ss.ss_sp = altstack;
    ss.ss_size = sizeof altstack;
    if (sigaltstack(&ss, nullptr) != 0)
        return;
    struct sigaction sa {};
    sa.sa_sigaction = stackfaultcatch;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGSEGV, &sa, nullptr);
}

// One line per unbalanced kind of bracket, always naming the closing character.
static void bcheck2(int n, int open, int close) {
    (void)open;
    if (n == 1)
        fprintf(stderr, "\tmissing %c\n", close);
    else if (n > 1)
        fprintf(stderr, "\t%d missing %c's\n", n, close);
    else if (n == -1)
        fprintf(stderr, "\textra %c\n", close);
    else if (n < -1)
        fprintf(stderr, "\t%d extra %c's\n", -n, close);
}

void bracecheck() {
    static int been_here = 0;
    if (been_here++ > 0)
        return;
    int c;
    while ((c = input()) != EOF && c != '\0')
        bclass(c);
    bcheck2(bracecnt, '{', '}');
    bcheck2(brackcnt, '[', ']');
    bcheck2(parencnt, '(', ')');
}

double errcheck(double x, const char *name) {
    if (errno == EDOM) {
        errno = 0;
        WARNING("%s argument out of domain", name);
        x = 1;
    } else if (errno == ERANGE) {
        errno = 0;
        WARNING("%s result out of range", name);
        x = 1;
    }
    return x;
}
