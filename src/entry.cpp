// entry.cpp: the process entry point.
// Kept apart from main.cpp so the unit tests can link everything else.
#include "main.h"

int main(int argc, char **argv) { return awk_main(argc, argv); }
