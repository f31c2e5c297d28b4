// harness.cpp: shared start-up of the fuzzing harnesses.
// Each harness runs one test case per process; a fatal error ends it with status 2, as usual.

#include "harness.h"

#include <cstdio>

#include "awk.h"
#include "fields.h"
#include "symtab.h"

std::string readcase(const char *path) {
    std::string data;
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return data;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    fclose(f);
    return data;
}

void startinterp() {
    cmdname = "awk";
    safe = 1;
    symtab = makesymtab(INIT_BUCKETS);
    recinit(recsize);
    syminit();
    compile_time = 0;
}
