// harness.h: what every fuzzing harness shares: reading the test case and starting the
// interpreter's tables the way the command line does before it parses a program.
#pragma once

#include <string>
#include <unistd.h>

// The whole content of the file named path; an unreadable file yields an empty string.
std::string readcase(const char *path);

// Creates the symbol table, the record and field storage and the built-in variables,
// in safe mode, with the run-time phase selected (so patterns go through the cache).
void startinterp();

// The main() of an in-process harness: setup runs once, then runcase for each test case.
// Given a file name it runs that one case; otherwise, built with AFL++ instrumentation, it
// takes cases from the fuzzer's shared memory in a persistent loop (or one case from
// standard input when run outside the fuzzer). A fatal error ends the process, and the
// fuzzer starts a fresh one.
#ifdef __AFL_FUZZ_TESTCASE_LEN
#define FUZZ_SHARED __AFL_FUZZ_INIT();
#define FUZZ_LOOP(runcase)                                                                    \
    __AFL_INIT();                                                                             \
    const unsigned char *fuzzbuf = __AFL_FUZZ_TESTCASE_BUF;                                   \
    while (__AFL_LOOP(10000))                                                                 \
        runcase(std::string(reinterpret_cast<const char *>(fuzzbuf), __AFL_FUZZ_TESTCASE_LEN));
#else
#define FUZZ_SHARED
#define FUZZ_LOOP(runcase) runcase(readcase("/dev/stdin"));
#endif

#define FUZZ_MAIN(runcase, setup)                                                             \
    FUZZ_SHARED                                                                               \
    int main(int argc, char **argv) {                                                         \
        setup;                                                                                \
        if (argc == 2) {                                                                      \
            runcase(readcase(argv[1]));                                                       \
            return 0;                                                                         \
        }                                                                                     \
        FUZZ_LOOP(runcase)                                                                    \
        return 0;                                                                             \
    }
