// input.h: reading records from the operands in ARGV.
#pragma once
#include "awk.h"

int getrec(char **pbuf, int *pbufsize, bool isrecord);   // 1 when a record was read
int readrec(char **pbuf, int *pbufsize, FILE *inf);      // 0 at end of file with nothing read
void nextfile();
char *getargv(int n);
int isclvar(const char *s);
void setclvar(const char *s);
void initgetrec();
