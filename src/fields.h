// fields.h: lazy field splitting and record rebuilding.
#pragma once
#include "awk.h"

#include <cstdlib>

void recinit(unsigned int n);
void makefields(int first, int last);
void growfldtab(int n);
// The cell of $n, split and typed: the one way to reach a field or $0 for a use by the program.
Cell *fieldadr(int n);
extern int untyped;                     // fields 1 to untyped came from the last split
// Whether $n is a field of the current split.
inline bool ofsplit(int n)
{
    return static_cast<unsigned>(n) - 1 < static_cast<unsigned>(untyped) && donefld;
}
// The cell of $n when it is a field of the current split, left untyped, for a use that reads
// only its text (typing would not change it); else null.
inline Cell *splitfield(int n)
{
    return ofsplit(n) ? fldtab[n] : nullptr;
}
void fldbld();
// The split of rec by an FS longer than one character: a regular expression, or under --csv
// (where the FS fldbld splits by is "--csv") the CSV rules. Returns the number of fields.
int refldbld(const char *rec, const char *fs);
void cleanfld(int first, int last);
void newfld(int n);
// NF was assigned v under --posix: the fields become $1 to $v (those past the old count, and
// any beyond v, the uninitialized value) and $0 is to be rebuilt from them.
void nfassigned(double v);
void posixfields();                     // chooses the POSIX rules for fields (--posix)
void recbld();

// $0 as read may hold NUL bytes, which its C string hides. While $0 still holds the record
// exactly as getrec read it, rawrecordlen gives its full length in bytes; otherwise -1.
int rawrecordlen();
void noterawrecord(int len);            // the record buffer now holds a record of len bytes as read
// length($0): the length of $0's string (up to a NUL byte), read as the program reads $0; from
// the length of the record as read or rebuilt when $0 still holds it.
double recordlength();
double recordchars();                   // the same in characters, under --utf8 (recordlength is
                                        // then never called: it would not keep their count)

// Whether s, an input text, reads as a number (by the rule of is_number), and if so its value.
bool fieldnumber(const char *s, double *val);

// The number of a field cell as read back from its name, as atoi reads it: the plain decimal
// digits that makefields writes are read here, anything else by atoi itself.
inline int fieldindex(const char *name)
{
    int n = 0;
    const char *p = name;
    for (; *p >= '0' && *p <= '9' && p - name < 9; p++)
        n = 10 * n + (*p - '0');
    return *p == '\0' && p != name ? n : atoi(name);
}
