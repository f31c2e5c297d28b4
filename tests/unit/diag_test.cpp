// diag_test.cpp: message format and context lines of WARNING, FATAL, SYNTAX and bracecheck.
// Each case runs in a child process, because messages end the process or are printed only
// once per process, and its standard error and exit status are compared.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "awk.h"
#include "cell.h"
#include "diag.h"
#include "symtab.h"

namespace {

// What the parent learns about a child. A death by signal is folded into the same number as the
// exit status, so one comparison covers both.
struct Outcome {
    int status;         // exit status, or 128 + signal
    std::string err;    // everything written to standard error
};

// Runs body in a child with the built-in variables set up; body's return is the exit status.
Outcome inchild(const std::function<void()> &body) {
    // Anything still buffered here would be copied by fork and written a second time when the
    // child flushes.
    fflush(nullptr);
    int fd[2];
    if (pipe(fd) != 0)
        abort();
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        dup2(fd[1], 2);
        // The child inherits the table if an earlier test in this process already built one;
        // otherwise it makes its own, which vanishes with it.
        if (symtab == nullptr) {
            symtab = makesymtab(INIT_BUCKETS);
            syminit();
        }
        cmdname = "testawk";
        body();
        fflush(nullptr);
        // Leaves without running exit handlers, so the child's copy of the test framework never
        // finishes or reports.
        _exit(0);
    }
    // The parent's write end must go before the loop below, or read would wait for an end of file
    // that never comes.
    close(fd[1]);
    std::string err;
    char buf[512];
    ssize_t n;
    // Reads to the end before waiting: a child that filled the pipe would block in write and never
    // exit.
    while ((n = read(fd[0], buf, sizeof buf)) > 0)
        err.append(buf, static_cast<size_t>(n));
    close(fd[0]);
    int st;
    waitpid(pid, &st, 0);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st), err};
}

// Puts text into the lexer's ring as if just read, with the next character after it.
void fillring(const char *text) {
    // Clears what an earlier fill left, so a shorter text is not followed by old characters. The
    // text and its terminator must fit in ebuf.
    memset(ebuf, 0, sizeof ebuf);
    strcpy(ebuf, text);
    ep = ebuf + strlen(text);
}

}  // namespace

TEST(Diagnostics, ContextLinesFollowThePhase) {
    struct {
        const char *what;
        // Goes into compile_time. In these tests 2 gives no context but an empty line, 1 adds the
        // program excerpt and 0 adds the input record.
        int phase;
        // They differ in the third row, 12 against 3, and the message shows 3: the record number
        // comes from FNR.
        double nr, fnr;
        const char *file;
        // Zero leaves out the source line, as in the last row, where an empty line stands in its
        // place.
        int line;
        const char *want;
    } rows[] = {
        {"start-up: one empty line", 2, 5, 5, "data", 9, "testawk: oops 7\n\n"},
        {"running, no record yet", 0, 0, 0, "", 1, "testawk: oops 7\n source line number 1\n"},
        {"running: record of this file", 0, 12, 3, "data", 4,
         "testawk: oops 7\n input record number 3, file data\n source line number 4\n"},
        {"standard input named -", 0, 2, 2, "-", 4,
         "testawk: oops 7\n input record number 2\n source line number 4\n"},
        {"standard input without operands", 0, 1, 1, "", 0,
         "testawk: oops 7\n input record number 1, file \n\n"},
    };
    for (const auto &r : rows) {
        Outcome o = inchild([&] {
            compile_time = r.phase;
            *NR = r.nr;
            *FNR = r.fnr;
            setsval(lookup("FILENAME", symtab), r.file);
            lineno = r.line;
            // With no node being executed, the line reported is lineno.
            curnode = nullptr;
            WARNING("oops %d", 7);
        });
        EXPECT_EQ(o.status, 0) << r.what;
        EXPECT_EQ(o.err, r.want) << r.what;
    }
}

TEST(Diagnostics, RunTimeLineComesFromTheNodeBeingExecuted) {
    Outcome o = inchild([] {
        compile_time = 0;
        // Deliberately unlike the node's 7, so the output shows which of the two was used.
        lineno = 40;
        static Node n{};
        n.kind = NODE_STAT;
        n.lineno = 7;
        n.op = PRINT;
        curnode = &n;
        WARNING("w");
    });
    EXPECT_EQ(o.err, "testawk: w\n source line number 7\n");
}

TEST(Diagnostics, FatalFlushesOutputFirstAndExitsTwo) {
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    Outcome o = inchild([&] {
        close(fd[0]);
        dup2(fd[1], 1);
        compile_time = 0;
        printf("partial output");    // still buffered when FATAL starts
        FATAL("bad thing %s", "here");
    });
    // Without this, the read below would hang rather than fail if the child had written nothing.
    close(fd[1]);
    char buf[64] = {0};
    EXPECT_GT(read(fd[0], buf, sizeof buf - 1), 0);
    close(fd[0]);
    EXPECT_STREQ(buf, "partial output");
    EXPECT_EQ(o.status, 2);
    // Finding the text at position 0 is a prefix test; the context lines that follow are left
    // unchecked.
    EXPECT_EQ(o.err.rfind("testawk: bad thing here\n", 0), 0u) << o.err;
}

TEST(Diagnostics, FatalAbortsAtDebugLevelTwo) {
    Outcome o = inchild([] {
        // Restores the default action so that the abort ends the child by signal, whatever
        // handling it inherited.
        signal(SIGABRT, SIG_DFL);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);    // no core file from the test
        dbg = 2;
        compile_time = 2;
        FATAL("x");
    });
    EXPECT_EQ(o.status, 128 + SIGABRT);
}

TEST(Diagnostics, ParseTimeExcerptMarksTheTokenAndIsPrintedOnce) {
    Outcome o = inchild([] {
        compile_time = 1;
        lineno = 1;
        // The excerpt is split at the last blank, which stays with the marked part: "BEGIN { x ="
        // comes before the marker and " =" inside it, hence the two spaces after >>>.
        fillring("BEGIN { x = =");
        WARNING("first");
        fillring("again");
        WARNING("second");
    });
    EXPECT_EQ(o.err,
              "testawk: first\n source line number 1\n"
              " context is\n\tBEGIN { x = >>>  = <<< \n"
              "testawk: second\n source line number 1\n");
}

TEST(Diagnostics, ExcerptStartsAtTheCurrentLine) {
    Outcome o = inchild([] {
        compile_time = 1;
        lineno = 2;
        // Only text after the newline is shown, and "+*" is marked whole because no blank divides
        // it.
        fillring("BEGIN {\n  y = 1 +*");
        SYNTAX("syntax error");
    });
    EXPECT_EQ(o.err,
              "testawk: syntax error at source line 2\n"
              " context is\n\t  y = 1 >>>  +* <<< \n");
}

TEST(Diagnostics, ExcerptOfAnEmptyRing) {
    Outcome o = inchild([] {
        compile_time = 1;
        lineno = 1;
        fillring("");
        SYNTAX("nothing read");
    });
    EXPECT_EQ(o.err, "testawk: nothing read at source line 1\n context is\n\t >>>  <<< \n");
}

TEST(Diagnostics, OnlyTheFirstThreeSyntaxErrorsArePrinted) {
    Outcome o = inchild([] {
        compile_time = 1;
        fillring("x");
        for (int i = 1; i <= 5; i++) {
            lineno = i;
            SYNTAX("error %d", i);
        }
        // Skips the helper's own exit with 0, so the status carries errorflag to the parent.
        _exit(errorflag);
    });
    EXPECT_EQ(o.status, 2);    // errorflag
    EXPECT_NE(o.err.find("error 3 at source line 3"), std::string::npos);
    EXPECT_EQ(o.err.find("error 4"), std::string::npos);
    EXPECT_EQ(o.err.find("context is"), o.err.rfind("context is"));    // once
}

TEST(Diagnostics, SyntaxNamesTheFunctionBeingParsed) {
    Outcome o = inchild([] {
        compile_time = 1;
        lineno = 3;
        fillring("");
        // A writable array, since a string literal is const.
        static char name[] = "f";
        curfname = name;
        yyerror("parse error");
    });
    EXPECT_EQ(o.err.rfind("testawk: parse error at source line 3 in function f\n", 0), 0u)
        << o.err;
}

TEST(Diagnostics, BracecheckReportsEachUnbalancedKind) {
    // A positive count means missing closers, a negative one extra closers. A count of one drops
    // the number and the plural: 2 gives "2 missing }'s", -1 gives "extra )".
    struct { int braces, bracks, parens; const char *want; } rows[] = {
        {2, 0, -1, "\t2 missing }'s\n\textra )\n"},
        {1, -3, 0, "\tmissing }\n\t3 extra ]'s\n"},
        {0, 1, 4, "\tmissing ]\n\t4 missing )'s\n"},
        {0, 0, 0, ""},
    };
    for (const auto &r : rows) {
        Outcome o = inchild([&] {
            static char empty[] = "";
            lexprog = empty;
            bracecnt = r.braces;
            brackcnt = r.bracks;
            parencnt = r.parens;
            bracecheck();
            // Would add "5 missing }'s" to the output if the second call still reported.
            bracecnt = 5;
            bracecheck();    // a second call prints nothing
        });
        EXPECT_EQ(o.err, r.want);
    }
}

TEST(Diagnostics, ErrcheckWarnsOnDomainAndRangeErrors) {
    Outcome o = inchild([] {
        compile_time = 2;
        errno = EDOM;
        // Expectations failing in the child would not reach the parent, so each step has its own
        // exit status. On an error errcheck replaces the value with 1 and clears errno.
        if (errcheck(-5, "log") != 1.0 || errno != 0)
            _exit(10);
        errno = ERANGE;
        if (errcheck(1e308, "exp") != 1.0 || errno != 0)
            _exit(11);
        // With errno at zero the value passes through unchanged and nothing is printed.
        errno = 0;
        if (errcheck(2.5, "sqrt") != 2.5)
            _exit(12);
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "testawk: log argument out of domain\n\ntestawk: exp result out of range\n\n");
}

TEST(Diagnostics, FloatingPointSignalIsFatal) {
    Outcome o = inchild([] {
        compile_time = 2;
        // Calls the handler directly instead of raising the signal, so the child exits with
        // FATAL's status 2 and not 128 plus the signal.
        fpecatch(SIGFPE);
    });
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "testawk: floating point exception " + std::to_string(SIGFPE) + "\n\n");
}
