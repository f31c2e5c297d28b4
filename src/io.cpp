// io.cpp: the open-file table, print, output redirection, getline and close.
// Every stream other than the main input lives in `files`, keyed by the name it was opened under.
//
// The three standard streams sit in slots 0 to 2 for the whole run. Closing one of them by name
// flushes it and reports its status but never closes the process's stream: print without
// redirection, the main input and the diagnostics go on using them, and a closed stdio stream
// must not be touched again. Any other slot is freed by close and may be opened afresh.
//
// Write errors are never reported as success: a failing print is fatal, and an error that shows
// only when a stream is flushed or closed (by close or at the end of the run) is reported as a
// warning and makes the exit status non-zero.
#include "io.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "fields.h"
#include "input.h"
#include "symtab.h"

static char stdinname[] = "/dev/stdin";
static char stdoutname[] = "/dev/stdout";
static char stderrname[] = "/dev/stderr";

FileEntry files[FOPEN_MAX_AWK] = {
    {nullptr, stdinname, LT},
    {nullptr, stdoutname, GT},
    {nullptr, stderrname, GT},
};

static char outbuf[64 * 1024];  // buffer of standard output off a terminal
FILE *blockout = nullptr;
static int ioerror = 0;         // an output stream failed at flush or close time
static unsigned closecount = 0; // streams closed so far; lets print notice a stream it holds vanish

static inline bool isstdstream(const FILE *fp) { return fp == stdin || fp == stdout || fp == stderr; }
static inline bool isoutput(int mode) { return mode == GT || mode == '|'; }
static inline bool ispipe(int mode) { return mode == '|' || mode == LE; }

void stdinit()
{
    files[0].stream = stdin;
    files[1].stream = stdout;
    files[2].stream = stderr;
    // Output that does not go to a terminal is written in large blocks. Nothing has been
    // written to standard output yet unless tracing is on, and then the buffer is left alone.
    if (!dbg && !isatty(fileno(stdout)) && setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf) == 0)
        blockout = stdout;
}

// The slot holding name in a mode compatible with the request, or -1.
static int findslot(int mode, const char *s)
{
    for (int i = 0; i < FOPEN_MAX_AWK; i++) {
        const FileEntry &f = files[i];
        if (f.stream == nullptr || f.fname == nullptr || strcmp(s, f.fname) != 0)
            continue;
        if (f.mode == mode || (mode == APPEND && f.mode == GT))
            return i;
        if (mode == B_FFLUSH && isoutput(f.mode))   // fflush looks for output streams only
            return i;
    }
    return -1;
}

FILE *openfile(int mode, const char *s)
{
    if (*s == '\0')
        FATAL("null file name in print or getline");
    int i = findslot(mode, s);
    if (i >= 0)
        return files[i].stream;
    if (mode == B_FFLUSH)
        return nullptr;
    for (i = 0; i < FOPEN_MAX_AWK && files[i].stream != nullptr; i++)
        ;
    if (i >= FOPEN_MAX_AWK)
        FATAL("%s makes too many open files", s);
    fflush(stdout);     // what was printed so far comes out before the new stream's output
    FILE *fp;
    int stored = mode;
    switch (mode) {
    case GT: fp = fopen(s, "w"); break;
    case APPEND: fp = fopen(s, "a"); stored = GT; break;
    case '|': fp = popen(s, "w"); break;
    case LE: fp = popen(s, "r"); break;
    case LT:    // "-" is standard input, but a file of that name under --posix
        fp = strcmp(s, "-") == 0 && !posixmode ? stdin : fopen(s, "r");
        break;
    default: FATAL("illegal redirection %d", mode);
    }
    if (fp != nullptr) {
        files[i].fname = tostring(s);
        files[i].stream = fp;
        files[i].mode = stored;
    }
    return fp;
}

FILE *redirect(int mode, Node *b)
{
    Cell *x = execute(b);
    const char *fname = getsval(x);
    FILE *fp = openfile(mode, fname);
    if (fp == nullptr)
        FATAL("can't open file %s", fname);
    tempfree(x);
    return fp;
}

const char *filename(FILE *fp)
{
    for (const FileEntry &f : files)
        if (f.stream == fp && f.fname != nullptr)
            return f.fname;
    return "???";
}

// Is fp still an open stream of the table? Only asked when something was closed meanwhile.
static bool stillopen(const FILE *fp)
{
    for (const FileEntry &f : files)
        if (f.stream == fp)
            return true;
    return false;
}

// Writes the string s, a one-byte separator most often, to fp.
static inline void putstring(const char *s, FILE *fp)
{
    if (s[0] != '\0' && s[1] == '\0')
        putbytes(s, 1, fp);
    else
        putbytes(s, strlen(s), fp);
}

// A cell that holds only a whole number below 1e18 in magnitude (a count such as NR or NF, most
// often) is written as the digits its string value would have, without making that string.
// Returns false for any other cell. Fields and $0 are left to getsval, which may have to split
// or rebuild first.
static bool putinteger(const Cell *y, FILE *fp)
{
    if ((y->flags & (NUM | STR | FLDVAL | RECVAL)) != NUM)
        return false;
    char text[24];
    // the text, at most 21 bytes with its NUL, goes straight into the buffer when it has room
    char *room = putroom(fp, sizeof text);
    int n = wholetext(y->fval, room != nullptr ? room : text);
    if (n < 0)
        return false;
    if (room != nullptr)
        putdone(fp, static_cast<size_t>(n));
    else
        putbytes(text, static_cast<size_t>(n), fp);
    return true;
}

Cell *printcells(Node **a, bool digits)
{
    FILE *fp = a[1] == nullptr ? stdout : redirect(ptoi(a[1]), a[2]);
    unsigned closes = closecount;
    for (Node *x = a[0]; x != nullptr; x = x->next) {
        Cell *y = execute(x);
        const char *s = nullptr;
        bool whole = digits && (y->flags & (NUM | STR | FLDVAL | RECVAL)) == NUM;
        if (!whole)     // a number (a field's too) with OFMT under --posix
            s = isstr(y) ? getsval(y) : printnumtext(y);
        if (closes != closecount && fp != stdout && !stillopen(fp))
            FATAL("output stream closed while printing to it");
        if (whole) {
            if (!putinteger(y, fp))
                putstring(printnumtext(y), fp);     // with OFMT under --posix
        } else {
            int raw = y == fldtab[0] ? rawrecordlen() : -1;    // keeps NUL bytes of the input
            if (raw >= 0)
                putbytes(s, static_cast<size_t>(raw), fp);
            else
                putstring(s, fp);
        }
        tempfree(y);
        putstring(getsval(x->next != nullptr ? ofsloc : orsloc), fp);
    }
    if (a[1] != nullptr)
        fflush(fp);
    if (writefailed(fp))
        FATAL("write error on %s", filename(fp));
    return True;
}

Cell *printstat(Node **a, int)
{
    return printcells(a, false);
}

// The buffer a getline reads into. One is kept for reuse; a getline started while another is
// reading (its target or source expression holds a getline) gets a fresh one.
struct LineBuf {
    char *buf;
    int size;
    bool own;
    LineBuf();
    ~LineBuf();
};

static char *sharedbuf;
static int sharedsize;
static bool sharedbusy;

LineBuf::LineBuf() : buf(nullptr), size(0), own(sharedbusy)
{
    if (own) {
        size = recsize;
        buf = static_cast<char *>(malloc(size));
        if (buf == nullptr)
            FATAL("out of memory in getline");
        return;
    }
    if (sharedbuf == nullptr) {
        sharedsize = recsize;
        sharedbuf = static_cast<char *>(malloc(sharedsize));
        if (sharedbuf == nullptr)
            FATAL("out of memory in getline");
    }
    sharedbusy = true;
    buf = sharedbuf;
    size = sharedsize;
}

LineBuf::~LineBuf()
{
    if (own) {
        free(buf);
        return;
    }
    sharedbuf = buf;
    sharedsize = size;
    sharedbusy = false;
}

// Stores a line read by getline into its target. Like every input text, it is a numeric string
// when it reads as a number.
static void setinput(Cell *v, const char *text)
{
    setsval(v, text);
    double d;
    if (fieldnumber(v->sval, &d)) {
        v->fval = d;
        v->flags |= NUM;
    }
}

// getline < file and cmd | getline: one record from a stream of the table.
static int getlinefrom(Node **a, int mode)
{
    Cell *x = execute(a[2]);
    FILE *fp = openfile(mode == '|' ? LE : mode, getsval(x));
    tempfree(x);
    if (fp == nullptr)
        return -1;
    LineBuf lb;
    int n = readstream(&lb.buf, &lb.size, fp);
    if (n <= 0)
        return n;
    Cell *v = a[0] == nullptr ? fldtab[0] : execute(a[0]);
    setinput(v, lb.buf);
    tempfree(v);
    return n;
}

Cell *getline(Node **a, int)
{
    fflush(stdout);     // a prompt printed before getline is seen
    Cell *r = gettemp();
    int n;
    if (a[1] != nullptr) {
        n = getlinefrom(a, ptoi(a[1]));
    } else if (a[0] == nullptr) {
        n = getrec(&record, &recsize, true);
    } else {
        LineBuf lb;
        n = getrec(&lb.buf, &lb.size, false);
        Cell *v = execute(a[0]);
        setinput(v, lb.buf);
        tempfree(v);
    }
    setfval(r, n);
    return r;
}

// Closes the stream of slot i. A standard stream is only flushed. Returns the close status.
static int closeslot(int i, const char *errfmt)
{
    FileEntry &f = files[i];
    bool out = isoutput(f.mode) && f.stream != stderr;
    if (ferror(f.stream)) {
        WARNING("i/o error occurred on %s", f.fname);
        if (out)
            ioerror = 1;
    }
    int stat;
    if (isstdstream(f.stream))
        stat = f.stream == stdin ? 0 : (fflush(f.stream) == 0 && !ferror(f.stream) ? 0 : -1);
    else if (ispipe(f.mode))
        stat = pclose(f.stream);
    else
        stat = fclose(f.stream);
    if (stat == -1) {
        WARNING(errfmt, f.fname);
        if (out)
            ioerror = 1;
    }
    closecount++;
    return stat;
}

Cell *closefile(Node **a, int)
{
    Cell *x = execute(a[0]);
    const char *s = getsval(x);
    int stat = -1;
    for (int i = 0; i < FOPEN_MAX_AWK; i++) {
        FileEntry &f = files[i];
        if (f.stream == nullptr || f.fname == nullptr || strcmp(s, f.fname) != 0)
            continue;
        stat = closeslot(i, "i/o error occurred closing %s");
        if (i > 2) {    // the standard slots keep their stream and their static name
            free(f.fname);
            f.fname = nullptr;
            f.stream = nullptr;
        }
    }
    tempfree(x);
    Cell *r = gettemp();
    setfval(r, stat);
    return r;
}

void closeall()
{
    for (int i = 0; i < FOPEN_MAX_AWK; i++) {
        FileEntry &f = files[i];
        if (f.stream == nullptr)
            continue;
        closeslot(i, "i/o error occurred while closing %s");
        if (!isstdstream(f.stream))
            f.stream = nullptr;     // never closed twice
    }
    if (ioerror && errorflag == 0)
        errorflag = 2;
}

void flush_all()
{
    for (const FileEntry &f : files)
        if (f.stream != nullptr && isoutput(f.mode))
            fflush(f.stream);
}
