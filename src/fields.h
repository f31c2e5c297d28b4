// fields.h: lazy field splitting and record rebuilding.
#pragma once
#include "awk.h"

void recinit(unsigned int n);
void makefields(int first, int last);
void growfldtab(int n);
Cell *fieldadr(int n);
void fldbld();
int refldbld(const char *rec, const char *fs);
void cleanfld(int first, int last);
void newfld(int n);
void recbld();
