// regex_fuzz.cpp: one test case is a mode byte, a pattern, a NUL byte and a subject. Bit 1 of
// the mode byte turns on --utf8 and bit 0 --posix (the digits '0' to '3' are the four
// combinations). The pattern is compiled in both scan modes, once as a parse-time automaton
// and once through the run-time cache, matched against the subject by all three procedures,
// and used to split the subject.

#include <cstdlib>
#include <string>

#include "awk.h"
#include "dfa.h"
#include "fields.h"
#include "harness.h"

static void scan(fa *f, const char *subject) {
    match(f, subject);
    pmatch(f, subject);
    nematch(f, subject);
}

static void runcase(const std::string &input) {
    unsigned modes = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    std::string data = input.empty() ? input : input.substr(1);
    size_t nul = data.find('\0');
    std::string pattern = data.substr(0, nul);
    std::string subject = nul == std::string::npos ? "" : data.substr(nul + 1);
    posixmode = (modes & 1) != 0;
    utf8mode = (modes & 2) != 0;     // a cached automaton keeps the mode it was made in

    compile_time = 1;                   // owned automata, outside the cache
    for (int mode = 0; mode <= 1; mode++) {
        fa *f = makedfa(pattern.c_str(), mode);
        scan(f, subject.c_str());
        freefa(f);
    }
    compile_time = 0;                   // cached automata
    for (int mode = 0; mode <= 1; mode++)
        scan(makedfa(pattern.c_str(), mode), subject.c_str());
    if (!pattern.empty())
        refldbld(subject.c_str(), pattern.c_str());
}

FUZZ_MAIN(runcase, startinterp())
