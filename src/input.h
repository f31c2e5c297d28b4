// input.h: reading records from the operands in ARGV.
#pragma once
#include "awk.h"

// The next record of the main input into *pbuf (and $0 with isrecord); 1 when one was read.
// One of two readers, chosen once by selectinput: records ended by RS, or under --csv by a
// newline outside quotes.
extern int (*getrec)(char **pbuf, int *pbufsize, bool isrecord);
// One record from a stream of getline < file or cmd | getline, by the same choice; 0 at end
// of file with nothing read.
extern int (*readstream)(char **pbuf, int *pbufsize, FILE *inf);
int readrec(char **pbuf, int *pbufsize, FILE *inf);      // one record ended by RS
// Chooses the readers and the field splitting of the mode; before anything is read.
void selectinput();
void nextfile();
char *getargv(int n);
int isclvar(const char *s);
void setclvar(const char *s);
void initgetrec();
