// main.cpp: the command line, the start-up order and the reader of -f program files.
// awk_main runs everything and returns the exit status; pgetc feeds -f files to the lexer.
#include "main.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "awk.h"
#include "cell.h"
#include "diag.h"
#include "eval.h"
#include "expr.h"
#include "fields.h"
#include "input.h"
#include "parser.h"
#include "regex_builtins.h"
#include "symtab.h"

extern char **environ;

const char *cmdname;
const char *version = "version 20020101";
int dbg = 0;
int safe = 0;
int csvmode = 0;
int utf8mode = 0;
int posixmode = 0;
int compile_time = 2;
int errorflag = 0;
char *lexprog;
FILE *yyin;
Array *symtab;

// Program files named by -f, in command-line order. Any number may be given.
static std::vector<const char *> pfile;
static size_t curpfile = 0;    // the file being read; only grows

static void usage() {
    fprintf(stderr, "Usage: %s [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]\n",
            cmdname);
    exit(1);
}

// --help: the usage line and a line for each option, on standard output.
static void help() {
    printf("Usage: %s [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]\n", cmdname);
    static const char *const lines[] = {
        "  -f progfile   read the program from progfile (repeatable; - is standard input)",
        "  -F fs         set the field separator FS to fs",
        "  -v var=value  assign value to var before the program starts",
        "  -safe         no system, no output redirection or pipes, no ENVIRON",
        "  -d[N]         print debug traces; with N above 1 a fatal error aborts",
        "  -V, --version print the version and exit",
        "  --csv         read records and fields as comma-separated values (RFC 4180)",
        "  --utf8        count and match characters encoded in UTF-8, not bytes",
        "  --posix       follow POSIX where the historical behaviour differs",
        "  --help        print this summary and exit",
        "  --            end of options",
    };
    for (const char *line : lines)
        printf("%s\n", line);
    exit(0);
}

// The long options a mode or an action is chosen by. They are taken before the rule that an
// option's second character decides, so that "--csv" is not read as "-" plus text.
struct LongOption {
    const char *word;   // the whole argument
    int *flag;          // set to 1, or null for an action
};
static constexpr LongOption longoptions[] = {
    {"--csv", &csvmode},
    {"--utf8", &utf8mode},
    {"--posix", &posixmode},
    {"--version", nullptr},
    {"--help", nullptr},
};

// Takes arg when it is one of the long options: sets its flag or does its action.
static bool longoption(const char *arg) {
    for (const LongOption &o : longoptions) {
        if (strcmp(arg, o.word) != 0)
            continue;
        if (o.flag != nullptr) {
            *o.flag = 1;
        } else if (strcmp(arg, "--version") == 0) {
            printf("awk %s\n", version);
            exit(0);
        } else {
            help();
        }
        return true;
    }
    return false;
}

// -F under --posix: the same as -v FS=sep, escapes and all ("t" is the letter t). With no
// argument at all there is no separator, which is warned about as it is without the option.
static void posixfs(const char *sep) {
    if (sep == nullptr) {
        WARNING("field separator FS is empty");
        return;
    }
    std::string assign = std::string("FS=") + sep;
    setclvar(assign.c_str());
}

// The -F argument: "t" alone means a tab; empty text supplies nothing.
static const char *fsarg(const char *text) {
    if (strcmp(text, "t") == 0)
        return "\t";
    return text[0] != '\0' ? text : nullptr;
}

// --posix changes how the other options read, wherever it stands among them: look for it
// first, skipping the arguments that -f, -F and -v take when nothing is attached to them.
static void findposix(int argc, char **argv) {
    for (int i = 1; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--") == 0)
            return;
        if (strcmp(arg, "--posix") == 0)
            posixmode = 1;
        else if (strchr("fFv", arg[1]) != nullptr && arg[2] == '\0')
            i++;
    }
}

// Reads the options, consuming them from *pargc/*pargv. -v assignments happen at once, and so
// does -F under --posix, where it is -v FS=...; otherwise it is applied after parsing.
// Returns the -F separator to apply then, or null when none was supplied.
// Under --posix an option-argument may be attached: -vx=1, -fprog.awk.
static const char *options(int *pargc, char ***pargv) {
    int argc = *pargc;
    char **argv = *pargv;
    const char *fs = nullptr;
    while (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
        const char *arg = argv[1];
        if (strcmp(arg, "--") == 0) {
            argc--;
            argv++;
            break;
        }
        if (arg[1] == '-' && longoption(arg)) {
            argc--;
            argv++;
            continue;
        }
        switch (arg[1]) {
        case 's':
            if (strcmp(arg, "-safe") == 0)
                safe = 1;
            break;
        case 'f':
            if (posixmode && arg[2] != '\0') {
                pfile.push_back(&arg[2]);
                break;
            }
            if (argc <= 2)
                FATAL("no program filename");
            pfile.push_back(argv[2]);
            argc--;
            argv++;
            break;
        case 'F': {
            if (posixmode) {
                posixfs(arg[2] != '\0' ? &arg[2] : argc > 2 ? argv[2] : nullptr);
                if (arg[2] == '\0' && argc > 2) {
                    argc--;
                    argv++;
                }
                break;
            }
            const char *sep = nullptr;
            if (arg[2] != '\0') {
                sep = fsarg(&arg[2]);
            } else if (argc > 2) {
                sep = fsarg(argv[2]);
                argc--;
                argv++;
            }
            if (sep != nullptr)
                fs = sep;
            if (fs == nullptr)
                WARNING("field separator FS is empty");
            break;
        }
        case 'v':
            if (posixmode && arg[2] != '\0') {
                if (isclvar(&arg[2]))
                    setclvar(&arg[2]);
            } else if (arg[2] == '\0' && argc > 2) {
                if (isclvar(argv[2]))
                    setclvar(argv[2]);
                argc--;
                argv++;
            }
            break;
        case 'd':
            dbg = atoi(&arg[2]);
            if (dbg == 0)
                dbg = 1;
            printf("awk %s\n", version);
            break;
        case 'V':
            printf("awk %s\n", version);
            exit(0);
        case 'm':
            WARNING("obsolete option %s ignored", arg);
            break;
        default:
            WARNING("unknown option %s ignored", arg);
            break;
        }
        argc--;
        argv++;
    }
    *pargc = argc;
    *pargv = argv;
    return fs;
}

// A reader that goes away early makes writes fail (EPIPE), which is then reported as a write
// error with status 2 instead of the process dying silently by the signal. A handler rather
// than SIG_IGN, so commands started for pipes and system() get the default action back.
static void pipecatch(int) {}

int awk_main(int argc, char **argv) {
    cmdname = argv[0];
    if (argc == 1)
        usage();
    signal(SIGFPE, fpecatch);
    stackfault_init(&argc);
    signal(SIGPIPE, pipecatch);
    yyin = nullptr;
    symtab = makesymtab(INIT_BUCKETS);
    findposix(argc, argv);
    if (posixmode) {    // before -v assignments, which make numeric strings by its rules
        posixvalues();
        posixexpr();
        posixsplit();
    }
    const char *fs = options(&argc, &argv);
    if (pfile.empty()) {
        if (argc <= 1) {
            if (dbg)
                exit(0);
            FATAL("no program given");
        }
        if (dbg)
            printf("program = |%s|\n", argv[1]);
        lexprog = argv[1];
        argc--;
        argv++;
    }
    recinit(recsize);
    selectinput();
    syminit();
    compile_time = 1;
    argv[0] = const_cast<char *>(cmdname);    // the slot before the first operand
    if (dbg)
        printf("argc=%d, argv[0]=%s\n", argc, argv[0]);
    arginit(argc, argv);
    if (!safe)
        envinit(environ);
    yyparse();
    if (fs != nullptr) {
        char *sep = qstring(fs, '\0');
        setsval(lookup("FS", symtab), sep);
        free(sep);
    }
    if (dbg)
        printf("errorflag=%d\n", errorflag);
    if (errorflag == 0) {
        compile_time = 0;
        run(winner);
    } else {
        bracecheck();
    }
    return errorflag;
}

// The next byte of the -f files taken as one text; line numbers restart in each file.
int pgetc() {
    for (;;) {
        if (yyin == nullptr) {
            if (curpfile >= pfile.size())
                return EOF;
            const char *name = pfile[curpfile];
            if (strcmp(name, "-") == 0)
                yyin = stdin;
            else if ((yyin = fopen(name, "r")) == nullptr)
                FATAL("can't open file %s", name);
            lineno = 1;
        }
        int c = getc(yyin);
        if (c != EOF)
            return c;
        if (yyin != stdin)
            fclose(yyin);
        yyin = nullptr;
        curpfile++;
    }
}

const char *cursource() {
    return curpfile < pfile.size() ? pfile[curpfile] : nullptr;
}
