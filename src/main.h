// main.h: the command line and the program source.
#pragma once

int awk_main(int argc, char **argv);    // everything main does; returns the exit status
int pgetc();                            // next byte of the -f program files, -1 at the end
const char *cursource();                // the -f file being read, or null
