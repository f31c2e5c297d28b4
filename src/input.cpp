// input.cpp: records from the operands in ARGV, with command-line assignments performed on the way.
// Operands are re-read from ARGV and ARGC at every step, so a running program may change them.
#include "input.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "buffer.h"
#include "cell.h"
#include "csv.h"
#include "diag.h"
#include "fields.h"
#include "io.h"
#include "lex.h"
#include "symtab.h"
#include "utf8.h"

char inputFS[100] = " ";        // FS as it was when the current record was read

static FILE *infile = nullptr;  // the stream records are read from, or null
static int argno = 1;           // the ARGV element to consider next
static std::string file;        // text of the current operand, for trace lines
static bool firsttime = true;   // initgetrec has not run yet
static int readlen;             // bytes stored by the last readrec, NUL bytes included
static char inbuf[128 * 1024];  // unread input of the main input file (see readdelim)

// The input file of the main input is read straight from its descriptor into `inbuf`: no
// other part of the program reads that stream, and a record is then found with one memchr
// over the buffer and copied out in one piece. Standard input, shared with getline and with
// the program text, and the streams of getline < file go through their stdio buffers.
static FILE *directfp;          // the stream whose descriptor feeds inbuf, or null
static size_t inpos, inend;     // the unread bytes of inbuf
static bool inatend;            // the descriptor reported end of file
// Under --csv, the offset of the first quote in inbuf at or after the point a search started,
// or inend when there is none; valid while quoteknown.
static size_t quoteat;
static bool quoteknown;

// Forgets quoteat: the one way it is invalidated, at every refill of inbuf and every open.
static inline void forgetquote()
{
    quoteknown = false;
}

static void directopen(FILE *fp)
{
    directfp = fp;
    inpos = inend = 0;
    forgetquote();
    inatend = false;
}

static void directclose(FILE *fp)
{
    if (fp == directfp)
        directfp = nullptr;
}

// Refills inbuf; false at the end of the file. A read error is fatal, so that lost input is
// never taken for a complete file; a directory given as an operand reads as empty.
static bool directfill()
{
    if (inatend)
        return false;
    ssize_t n;
    do
        n = read(fileno(directfp), inbuf, sizeof inbuf);
    while (n < 0 && errno == EINTR);
    if (n < 0 && errno != EISDIR)
        FATAL("read error on %s", *FILENAME);
    if (n <= 0) {
        inatend = true;
        return false;
    }
    inpos = 0;
    forgetquote();
    inend = static_cast<size_t>(n);
    return true;
}

// Makes room for need bytes in a buffer from malloc that holds a record or line being read.
static void readroom(char **pbuf, size_t *psize, size_t need)
{
    if (need <= *psize)
        return;
    if (need > static_cast<size_t>(INT_MAX))
        FATAL("input record too long");
    size_t target = 2 * *psize > need ? 2 * *psize : need;
    if (target > static_cast<size_t>(INT_MAX))
        target = static_cast<size_t>(INT_MAX);
    char *p = static_cast<char *>(realloc(*pbuf, target));
    if (p == nullptr)
        FATAL("out of memory in readrec");
    *pbuf = p;
    *psize = target;
}

// getdelim over the stream inf: the bytes up to and including the next sep (or to the end of
// the file) into *pbuf, NUL-terminated; the count, or -1 when nothing was left.
static ssize_t readdelim(char **pbuf, size_t *psize, int sep, FILE *inf)
{
    if (inf != directfp) {
        errno = 0;
        ssize_t n = getdelim(pbuf, psize, sep, inf);
        if (n < 0 && ferror(inf) && errno != EISDIR)
            FATAL("read error on %s", inf == infile ? *FILENAME : filename(inf));
        return n;
    }
    size_t n = 0;
    for (;;) {
        if (inpos == inend && !directfill())
            break;
        const char *p = inbuf + inpos;
        size_t avail = inend - inpos;
        const char *q = static_cast<const char *>(memchr(p, sep, avail));
        size_t take = q != nullptr ? static_cast<size_t>(q - p) + 1 : avail;
        readroom(pbuf, psize, n + take + 1);
        memcpy(*pbuf + n, p, take);
        n += take;
        inpos += take;
        if (q != nullptr)
            break;
    }
    if (n == 0)
        return -1;
    (*pbuf)[n] = '\0';
    return static_cast<ssize_t>(n);
}


// ARGC's number n as the reader uses it: cut to the range 0 to INT_MAX.
static inline int argclimit(double n)
{
    return n >= INT_MAX ? INT_MAX : n > 0 ? static_cast<int>(n) : 0;
}

static int argcount()
{
    return argclimit(getfval(argcloc));
}

// The cell of ARGV[n], created empty when absent. ARGV is looked up afresh each time so that
// a program that deleted or refilled the array is seen as it is now.
static Cell *argvcell(int n)
{
    Array *tab = ARGVtab;
    Cell *a = lookup("ARGV", symtab);
    if (a != nullptr && isarr(a))
        tab = reinterpret_cast<Array *>(a->sval);
    char key[24];
    snprintf(key, sizeof key, "%d", n);
    return setsymtab(key, "", 0.0, STR, tab);
}

char *getargv(int n)
{
    char *s = getsval(argvcell(n));
    if (dbg)
        printf("getargv(%d) returns |%s|\n", n, s);
    return s;
}

static inline bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
static inline bool isdigitc(int c) { return c >= '0' && c <= '9'; }

int isclvar(const char *s)
{
    if (!isletter(static_cast<unsigned char>(*s)))
        return 0;
    for (s++; isletter(static_cast<unsigned char>(*s)) || isdigitc(static_cast<unsigned char>(*s)); s++)
        ;
    return *s == '=' && (s[1] != '=' || posixmode);   // under --posix "x==1" gives x "=1"
}

void setclvar(const char *s)
{
    const char *eq = strchr(s, '=');
    std::string name(s, static_cast<size_t>(eq - s));
    char *value = posixmode ? litstring(eq + 1) : qstring(eq + 1, '\0');
    Cell *p = setsymtab(name.c_str(), value, 0.0, STR, symtab);
    setsval(p, value);
    if (is_number(p->sval)) {
        p->fval = atof(p->sval);
        p->flags |= NUM;
    }
    if (dbg)
        printf("command line set %s to |%s|\n", name.c_str(), value);
    free(value);
}

// Performs the assignment operand held by an ARGV element, after which the element reads as
// the variable name alone (under --posix it is left whole).
static void argvassign(Cell *ac)
{
    const char *s = getsval(ac);
    std::string name(s, static_cast<size_t>(strchr(s, '=') - s));
    setclvar(s);
    if (!posixmode)
        setsval(ac, name.c_str());
}

// FILENAME = name. Under --posix it is a numeric string when it reads as a number, like
// every other text that comes from outside the program.
static void setfilename(const char *name)
{
    Cell *c = filenameloc;
    setsval(c, name);
    double d;
    if (posixmode && fieldnumber(c->sval, &d)) {
        c->fval = d;
        c->flags |= NUM;
    }
}

void initgetrec()
{
    for (int i = 1; i < argcount(); i++) {
        Cell *ac = argvcell(i);
        const char *p = getsval(ac);
        if (!isclvar(p)) {
            setfilename(p);
            return;
        }
        argvassign(ac);
        argno = i + 1;
    }
    infile = stdin;
    if (posixmode)
        setfilename("-");   // no file operands: standard input is named "-"
}

// Opens the operand ARGV[argno] if it names a file. Returns false when the operand was empty
// or an assignment (argno has then moved on).
static bool openoperand()
{
    Cell *ac = argvcell(argno);
    const char *operand = getsval(ac);
    if (dbg)
        printf("getargv(%d) returns |%s|\n", argno, operand);
    if (*operand == '\0') {
        argno++;
        return false;
    }
    if (isclvar(operand)) {
        argvassign(ac);
        argno++;
        return false;
    }
    file = operand;     // FILENAME gets its own copy: the program may reassign either
    setfilename(file.c_str());
    if (dbg)
        printf("opening file %s\n", file.c_str());
    if (file == "-") {
        infile = stdin;
        clearerr(stdin);    // a terminal may give more input after an earlier end of file
    }
    else if ((infile = fopen(file.c_str(), "r")) == nullptr)
        FATAL("can't open file %s", file.c_str());
    else
        directopen(infile);
    setfval(fnrloc, 0);
    return true;
}

// Adds one to NR or FNR. While the counter holds only its number, as it does unless the
// program assigned it a string or used its string value, the number is raised in place.
static inline void count(Cell *c)
{
    if (c->flags == NUM && !dbg)
        c->fval += 1;
    else
        setfval(c, getfval(c) + 1);
}

// Takes the next record of the main input file into *pbuf when it lies whole in inbuf, ended
// by sep, and fits the buffer: the usual case. Returns the buffer; null, having taken
// nothing, otherwise.
static inline char *takebuffered(char **pbuf, int *pbufsize, int sep)
{
    const char *p = inbuf + inpos;
    const char *q = static_cast<const char *>(memchr(p, sep, inend - inpos));
    if (q == nullptr)
        return nullptr;
    size_t len = static_cast<size_t>(q - p);
    if (len + 2 > static_cast<size_t>(*pbufsize))
        return nullptr;
    char *buf = *pbuf;
    memcpy(buf, p, len);
    buf[len] = '\0';
    inpos += len + 1;
    readlen = static_cast<int>(len);
    return buf;
}

// Whether fs is the text inputFS holds, so reading a record with it would leave inputFS as is.
static inline bool sameFS(const char *fs)
{
    if (fs[0] != inputFS[0] || fs[0] == '\0')
        return fs[0] == inputFS[0];
    return fs[1] == inputFS[1] && (fs[1] == '\0' || strcmp(fs + 2, inputFS + 2) == 0);
}

// The end of a quick read (quickrec, csvquickrec): buf, the record just taken whole from
// inbuf, becomes $0 when isrecord, and NR and FNR count it, as the general path does.
[[gnu::always_inline]] static inline void quicktaken(char *buf, bool isrecord)
{
    if (isrecord) {
        donefld = 0;
        donerec = 1;
        Cell *rec = fldtab[0];
        if (freeable(rec))
            free(rec->sval);
        rec->sval = buf;
        rec->flags = RECVAL | STR | NOFREE;
        noterawrecord(readlen);
    }
    count(nrloc);
    count(fnrloc);
}

// The usual step of getrec, done without the general loop: the file being read has its next
// record whole in inbuf, ARGC still covers that file, FS is the text it was for the last
// record and RS a plain string that is not empty, and nothing is traced. It then does exactly
// what the general path does for that record. Returns false, having changed nothing, in any
// other case (a string ARGC, a number in FS or RS, paragraph mode, a record across the end of
// inbuf or larger than the buffer), which the general path then handles.
static inline bool quickrec(char **pbuf, int *pbufsize, bool isrecord)
{
    if (directfp == nullptr || infile != directfp || inpos >= inend || dbg)
        return false;
    const Cell *ac = argcloc, *fc = fsloc, *rc = rsloc;
    if (!(ac->flags & NUM) || !(fc->flags & STR) || !(rc->flags & STR))
        return false;
    int argc = argclimit(ac->fval);     // as argcount() reads it
    int sep = static_cast<unsigned char>(rc->sval[0]);
    if (argno >= argc || sep == '\0' || !sameFS(fc->sval))
        return false;
    char *buf = takebuffered(pbuf, pbufsize, sep);
    if (buf == nullptr)
        return false;
    quicktaken(buf, isrecord);
    return true;
}

static int csvreadrec(char **pbuf, int *pbufsize, FILE *inf);
static bool unclosed;       // the last CSV record read ended inside a quoted field

// Every other step of getrec: opening and closing operands, assignments among them, records
// across the end of inbuf, streams read through stdio, and traces. Csv: records are read by
// the CSV rule, and one left open by a quote at the end of a file draws a warning.
template <bool Csv>
[[gnu::noinline]] static int getrecslow(char **pbuf, int *pbufsize, bool isrecord)
{
    if (firsttime) {
        firsttime = false;
        initgetrec();
    }
    if (dbg)
        printf("RS=<%s>, FS=<%s>, ARGC=%g, FILENAME=%s\n", getsval(rsloc),
               getsval(fsloc), getfval(argcloc),
               getsval(filenameloc));
    // At the end of input the record keeps its last text, so END (and a getline that found
    // nothing) still sees the last record and its fields.
    int savefld = donefld, saverec = donerec;
    if (isrecord) {
        donefld = 0;
        donerec = 1;
    }
    char *buf = *pbuf;
    int bufsize = *pbufsize;
    char first = buf[0];
    buf[0] = '\0';
    while (argno < argcount() || infile == stdin) {
        if (dbg)
            printf("argno=%d, file=|%s|\n", argno, file.c_str());
        if (infile == nullptr && !openoperand())
            continue;
        int c = Csv ? csvreadrec(&buf, &bufsize, infile) : readrec(&buf, &bufsize, infile);
        if (c != 0 || buf[0] != '\0') {
            if (isrecord) {
                Cell *rec = fldtab[0];
                if (freeable(rec))
                    free(rec->sval);
                rec->sval = buf;
                rec->flags = RECVAL | STR | NOFREE;
                noterawrecord(readlen);     // typed when first used
            }
            count(nrloc);
            count(fnrloc);
            *pbuf = buf;
            *pbufsize = bufsize;
            if (Csv && unclosed) {
                unclosed = false;
                WARNING("unclosed quote in record %d: its field runs to the end of the input",
                        clampint(*FNR));
            }
            return 1;
        }
        if (infile != stdin) {
            directclose(infile);
            fclose(infile);
        }
        infile = nullptr;
        argno++;
    }
    if (isrecord) {
        buf[0] = first;     // nothing was stored, so the buffer has not moved
        donefld = savefld;
        donerec = saverec;
    }
    *pbuf = buf;
    *pbufsize = bufsize;
    return 0;
}

static int plaingetrec(char **pbuf, int *pbufsize, bool isrecord)
{
    if (quickrec(pbuf, pbufsize, isrecord))
        return 1;
    return getrecslow<false>(pbuf, pbufsize, isrecord);
}

int (*getrec)(char **pbuf, int *pbufsize, bool isrecord) = plaingetrec;
int (*readstream)(char **pbuf, int *pbufsize, FILE *inf) = readrec;

void nextfile()
{
    if (infile != nullptr && infile != stdin) {
        directclose(infile);
        fclose(infile);
    }
    infile = nullptr;
    argno++;
}


// Grows a record buffer to hold at least need bytes. The buffer doubles, so a huge record
// costs few reallocations; a record the size type cannot hold is fatal.
static void growrecord(char **pbuf, int *psize, size_t need)
{
    if (need > static_cast<size_t>(INT_MAX - 1))
        FATAL("input record too long");
    long long target = 2LL * *psize;
    if (target < static_cast<long long>(need) + recsize)
        target = static_cast<long long>(need) + recsize;
    if (target > INT_MAX - 1LL)
        target = INT_MAX - 1LL;
    adjbuf(pbuf, psize, static_cast<int>(target), 0, nullptr, "readrec 1");
}

static char *linebuf;       // the line paragraph mode read last
static size_t linecap;      // its size
static constexpr size_t LINEKEEP = 1 << 20;     // larger line buffers are freed after use

// One record ended by the byte sep, read with the library's delimiter scan (records of any
// length, NUL bytes kept). The buffer must come from malloc, as every record buffer does.
static int readline(char **pbuf, int *pbufsize, FILE *inf, int sep)
{
    if (inf == directfp && inpos < inend && takebuffered(pbuf, pbufsize, sep) != nullptr) {
        if (dbg)
            printf("readrec saw <%s>, returns %d\n", *pbuf, 1);
        return 1;
    }
    size_t size = static_cast<size_t>(*pbufsize);
    ssize_t n = readdelim(pbuf, &size, sep, inf);
    if (size > static_cast<size_t>(INT_MAX))
        FATAL("input record too long");
    *pbufsize = static_cast<int>(size);
    char *buf = *pbuf;
    int result = 1;
    if (n < 0) {
        n = 0;
        result = 0;
    } else if (n > 0 && static_cast<unsigned char>(buf[n - 1]) == sep) {
        n--;
    }
    buf[n] = '\0';
    readlen = static_cast<int>(n);
    if (dbg)
        printf("readrec saw <%s>, returns %d\n", buf, result);
    return result;
}

// Under --posix the FS a record is split with is rewritten into inputFS as the regular
// expression that splits as POSIX says: a single character other than a blank (under --utf8,
// one character of any length) separates only where it occurs itself, not at a newline as
// well, and in paragraph mode a newline separates fields whatever FS is. Blank and empty FS are
// kept as they are: the blank already splits at newlines, and the empty FS makes every
// character a field. A rewritten FS is never one character, so the splitter takes it as a
// regular expression; as it differs from FS, it is made again for every record, and the
// paragraph reader makes it again too, since RS may change while FS does not.
static void posixFS(const char *fs, bool paragraph)
{
    if ((fs[0] == ' ' && fs[1] == '\0') || fs[0] == '\0') {
        memcpy(inputFS, fs, strlen(fs) + 1);
        return;
    }
    size_t len = strlen(fs);
    bool onechar = len == 1 || (utf8mode && static_cast<size_t>(u8len(fs)) == len);
    std::string re;
    if (!onechar) {
        re = fs;
    } else if (len == 1 && strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", fs[0]) != nullptr) {
        re = {'\\', fs[0]};     // \. is a literal "."
    } else {
        re = std::string("[") + fs + "]";
    }
    if (paragraph)
        re += "|\n";
    if (re.size() >= sizeof inputFS)
        FATAL("field separator %.10s... is too long", fs);
    memcpy(inputFS, re.c_str(), re.size() + 1);
}

// Whether the n bytes at s, a line read in paragraph mode, are a blank line: a newline alone,
// or under --posix (Posix) any line of only blanks and tabs.
// A count n of 0 or less (nothing read) is no line.
template <bool Posix>
static inline bool blankline(const char *s, ssize_t n)
{
    if (!Posix)
        return n == 1 && s[0] == '\n';
    if (n <= 0)
        return false;
    for (ssize_t i = 0; i < n; i++)
        if (s[i] != ' ' && s[i] != '\t' && !(s[i] == '\n' && i == n - 1))
            return false;
    return true;
}

// Paragraph mode: skip leading blank lines; a blank line or the end of the file ends the
// record. The input is taken a line at a time, the first straight into the record buffer;
// lines after it join the record with their newline, so a record never holds a blank line.
template <bool Posix>
[[gnu::always_inline]] static inline int readparagraph(char **pbuf, int *pbufsize, FILE *inf)
{
    size_t size = static_cast<size_t>(*pbufsize);
    ssize_t n;
    while (blankline<Posix>(*pbuf, n = readdelim(pbuf, &size, '\n', inf)))
        ;
    if (size > static_cast<size_t>(INT_MAX - 1))
        FATAL("input record too long");
    char *buf = *pbuf;
    int bufsize = static_cast<int>(size);
    bool any = n > 0;
    size_t len = 0;
    if (any) {
        len = static_cast<size_t>(n);
        bool ended = buf[len - 1] == '\n';
        if (ended)
            len--;
        while (ended) {
            n = readdelim(&linebuf, &linecap, '\n', inf);
            if (n <= 0 || blankline<Posix>(linebuf, n))
                break;      // a blank line or the end of the file ends the record
            size_t take = static_cast<size_t>(n);
            ended = linebuf[take - 1] == '\n';
            if (ended)
                take--;
            if (len + take + 2 > static_cast<size_t>(bufsize))
                growrecord(&buf, &bufsize, len + take + 2);
            buf[len++] = '\n';
            memcpy(buf + len, linebuf, take);
            len += take;
        }
        if (linecap > LINEKEEP) {   // a huge line: the record buffer keeps its size, this need not
            free(linebuf);
            linebuf = nullptr;
            linecap = 0;
        }
    }
    buf[len] = '\0';
    readlen = static_cast<int>(len);
    int result = any ? 1 : 0;
    if (dbg)
        printf("readrec saw <%s>, returns %d\n", buf, result);
    *pbuf = buf;
    *pbufsize = bufsize;
    return result;
}

// readrec in paragraph mode under --posix: newline separates fields whatever FS is, and a
// line of blanks and tabs is blank.
[[gnu::noinline]] static int posixparagraph(char **pbuf, int *pbufsize, FILE *inf, const char *fs)
{
    posixFS(fs, true);
    return readparagraph<true>(pbuf, pbufsize, inf);
}

int readrec(char **pbuf, int *pbufsize, FILE *inf)
{
    const char *fs = getsval(fsloc);
    if (!sameFS(fs)) {
        if (strlen(fs) >= sizeof inputFS)
            FATAL("field separator %.10s... is too long", fs);
        strcpy(inputFS, fs);
        if (posixmode)
            posixFS(fs, getsval(rsloc)[0] == '\0');
    }
    int sep = static_cast<unsigned char>(getsval(rsloc)[0]);
    if (sep != '\0')
        return readline(pbuf, pbufsize, inf, sep);
    if (posixmode)
        return posixparagraph(pbuf, pbufsize, inf, fs);
    return readparagraph<false>(pbuf, pbufsize, inf);
}

// ---------------------------------------------------------------------------------------------
// --csv: a record ends at a newline outside quotes, less a carriage return just before that
// newline; RS is not used. The reader only finds where a record ends (csvopen); the fields are
// taken apart when first used (fields.cpp).

// takebuffered for CSV: the next record when it lies whole in inbuf and fits the buffer.
// A line without a quote is a record at once; otherwise the record takes further lines for
// as long as a quoted field holds the newline that ends the last one.
static inline char *csvtakebuffered(char **pbuf, int *pbufsize)
{
    const char *p = inbuf + inpos, *end = inbuf + inend;
    const char *q = static_cast<const char *>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (q == nullptr)
        return nullptr;
    if (!quoteknown || quoteat < inpos) {   // one search serves every line before that quote
        const char *dq = static_cast<const char *>(memchr(p, '"', static_cast<size_t>(end - p)));
        quoteat = dq != nullptr ? static_cast<size_t>(dq - inbuf) : inend;
        quoteknown = true;
    }
    if (inbuf + quoteat < q) {
        bool open = csvopen(p, q, false);
        while (open) {
            const char *from = q + 1;
            q = static_cast<const char *>(memchr(from, '\n', static_cast<size_t>(end - from)));
            if (q == nullptr)
                return nullptr;
            open = csvopen(from, q, true);
        }
    }
    size_t len = static_cast<size_t>(q - p), taken = len + 1;
    if (len > 0 && p[len - 1] == '\r')
        len--;
    if (len + 2 > static_cast<size_t>(*pbufsize))
        return nullptr;
    char *buf = *pbuf;
    memcpy(buf, p, len);
    buf[len] = '\0';
    inpos += taken;
    readlen = static_cast<int>(len);
    return buf;
}

// quickrec for CSV: the file being read has its next record whole in inbuf, ARGC still
// covers that file and nothing is traced. Returns false, having changed nothing, otherwise.
static inline bool csvquickrec(char **pbuf, int *pbufsize, bool isrecord)
{
    if (directfp == nullptr || infile != directfp || inpos >= inend || dbg)
        return false;
    const Cell *ac = argcloc;
    if (!(ac->flags & NUM))
        return false;
    if (argno >= argclimit(ac->fval))
        return false;
    char *buf = csvtakebuffered(pbuf, pbufsize);
    if (buf == nullptr)
        return false;
    quicktaken(buf, isrecord);
    return true;
}

// One CSV record from inf, read a line at a time: the first line straight into the record
// buffer, later ones (while a quoted field holds the newline before them) appended to it, so
// nothing beyond the record is ever held. A quote left open at the end of the input sets
// `unclosed`; the record is then the rest of the input, less a final newline. Returns 0 at the
// end of the input with nothing read, else 1.
static int csvreadrec(char **pbuf, int *pbufsize, FILE *inf)
{
    if (inf == directfp && inpos < inend && csvtakebuffered(pbuf, pbufsize) != nullptr) {
        if (dbg)
            printf("readrec saw <%s>, returns %d\n", *pbuf, 1);
        return 1;
    }
    size_t size = static_cast<size_t>(*pbufsize);
    ssize_t n = readdelim(pbuf, &size, '\n', inf);
    if (size > static_cast<size_t>(INT_MAX - 1))
        FATAL("input record too long");
    char *buf = *pbuf;
    int bufsize = static_cast<int>(size);
    size_t len = n > 0 ? static_cast<size_t>(n) : 0;
    bool ended = len > 0 && buf[len - 1] == '\n';
    bool open = len > 0 && csvopen(buf, buf + len, false);
    while (open && ended) {
        ssize_t m = readdelim(&linebuf, &linecap, '\n', inf);
        if (m <= 0)
            break;      // the end of the input inside quotes
        size_t take = static_cast<size_t>(m);
        if (len + take + 1 > static_cast<size_t>(bufsize))
            growrecord(&buf, &bufsize, len + take + 1);
        memcpy(buf + len, linebuf, take);
        open = csvopen(buf + len, buf + len + take, true);
        len += take;
        ended = buf[len - 1] == '\n';
    }
    if (linecap > LINEKEEP) {
        free(linebuf);
        linebuf = nullptr;
        linecap = 0;
    }
    if (open)
        unclosed = true;
    if (ended) {
        len--;
        if (len > 0 && buf[len - 1] == '\r')
            len--;
    }
    buf[len] = '\0';
    readlen = static_cast<int>(len);
    int result = n < 0 ? 0 : 1;
    if (dbg)
        printf("readrec saw <%s>, returns %d\n", buf, result);
    *pbuf = buf;
    *pbufsize = bufsize;
    return result;
}

static int csvgetrec(char **pbuf, int *pbufsize, bool isrecord)
{
    if (csvquickrec(pbuf, pbufsize, isrecord))
        return 1;
    return getrecslow<true>(pbuf, pbufsize, isrecord);
}

// The reader of getline < file and cmd | getline under --csv.
static int csvreadstream(char **pbuf, int *pbufsize, FILE *inf)
{
    int n = csvreadrec(pbuf, pbufsize, inf);
    if (unclosed) {
        unclosed = false;
        WARNING("unclosed quote in the last record of %s: its field runs to the end of the input",
                filename(inf));
    }
    return n;
}

void selectinput()
{
    if (!csvmode)
        return;
    getrec = csvgetrec;
    readstream = csvreadstream;
    strcpy(inputFS, "--csv");   // sends every split to the CSV rule; FS is never copied in
}
