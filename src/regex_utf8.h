// regex_utf8.h: "." and bracket expressions as whole UTF-8 characters, for the parser under --utf8.
// Every tree returned is made of the parser's nodes (release with freetr); none fails but FATAL.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "awk.h"

Node *u8dotnode();                      // any one character
// The character whose first byte, first (128 or more), was just read from the pattern: the
// bytes that continue it are read from *pp, raw or as escapes. Returns its code point, or
// U8BADBASE + first when it is an invalid byte.
int u8gather(const char **pp, int first);
Node *u8charnode(int c);                // the character c as u8gather gives it
// The bracket expression of raw class text raw (taken over and freed), negated or not.
Node *u8classnode(char *raw, bool negated);
// The members of raw class text as ranges of the numbering of utf8.h, sorted and merged.
std::vector<std::pair<uint32_t, uint32_t>> u8classranges(const char *raw);
