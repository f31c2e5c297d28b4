// cell.h: reading and assigning values, and the string helpers.
#pragma once
#include "awk.h"

double getfval(Cell *vp);               // the numeric value (splits/rebuilds fields as needed)
char *getsval(Cell *vp);                // the cell's own string, valid until its value changes
double setfval(Cell *vp, double f);
char *setsval(Cell *vp, const char *s); // s may be the cell's own string
char *setsvalown(Cell *vp, char *t);    // as setsval, taking over t (malloc'd, not vp's own)
void funnyvar(Cell *vp, const char *verb);
char *tostring(const char *s);          // new owned copy; release with free
char *qstring(const char *s, int delim);   // new owned copy with escapes interpreted
int is_number(const char *s);           // 1 when the whole string reads as a number
