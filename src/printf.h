// printf.h: printf and sprintf.
#pragma once
#include "awk.h"

// Formats s with the argument list a into *pbuf (grown as needed). Returns the length produced.
int format(char **pbuf, int *pbufsize, const char *s, Node *a);
Cell *awkprintf(Node **a, int op);
Cell *awksprintf(Node **a, int op);
