# gen.py: random AWK programs that always end quickly and give the same result on every run,
# for comparing two ways of running one program (see run.py).
#
# generate(seed) returns a Program: a tree of statements (S) and expressions (E) that run.py
# renders to text and, when two runs differ, shrinks by cutting statements and replacing
# expressions with their parts. The same seed always gives the same program, input and files.
#
# Termination: counting loops use variables that nothing else assigns, with constant bounds;
# while and do loops count a variable of their own first thing in the body; every function
# call, every for-in turn and every getline loop turn spends one unit of a global "fuel"
# counter and stops when it is gone; recursion passes its depth parameter minus one.
# Determinism: no time, no process ids, no environment, no commands; rand only after srand
# with a constant. No "-nan" text: when both operands of an operation are NaNs of opposite
# signs, which one the result keeps is the compiler's choice, not the program's.
import random

PH = "\x01"   # where a child expression goes in an expression's text


class E:
    """An expression: text with PH marks, one per child. fixed: the shrinker keeps it."""
    __slots__ = ("text", "kids", "fixed")

    def __init__(self, text, kids=(), fixed=False):
        self.text = text
        self.kids = list(kids)
        self.fixed = fixed

    def render(self):
        if not self.kids:
            return self.text
        pieces = self.text.split(PH)
        out = [pieces[0]]
        for k, p in zip(self.kids, pieces[1:]):
            out.append(k.render())
            out.append(p)
        return "".join(out)


class S:
    """A statement: a list of lines (E) and blocks (lists of S), rendered in order.
    A simple statement is one E; if, loops, functions and rules hold blocks. fixed: the
    shrinker keeps it (a loop's counting, a guard that spends fuel)."""
    __slots__ = ("parts", "fixed")

    def __init__(self, *parts, fixed=False):
        self.parts = list(parts)
        self.fixed = fixed

    def blocks(self):
        return [p for p in self.parts if isinstance(p, list)]


class Program:
    def __init__(self, body, files, args, stdin=b""):
        self.body = body        # list of S: functions, BEGIN, rules, END
        self.files = files      # name -> bytes, written into the working directory
        self.args = args        # operands after "-f prog.awk"
        self.stdin = stdin

    def render(self):
        lines = []

        def walk(block, depth):
            for s in block:
                for p in s.parts:
                    if isinstance(p, list):
                        walk(p, depth + 1)
                    else:
                        lines.append("    " * depth + p.render())
        walk(self.body, 0)
        return "\n".join(lines) + "\n"


def L(text):
    return E(text)


def F(text, *kids):
    return E(text, kids)


def FIXED(text, *kids):
    return E(text, kids, fixed=True)


# ---- constants

NUMS = ["0", "1", "2", "3", "5", "7", "10", "17", "100", "255", "1000", "0.5", "1.5", "2.25",
        "0.1", ".5", "1e3", "1e6", "1e18", "1e30", "1e300", "123456789012", "3.0", "017",
        "9007199254740993", "0.000001", "2147483648", "4294967296"]
STRS = ['""', '"a"', '"abc"', '"10"', '"3.5"', '" 12 "', '"1e3"', '"0x1A"', '"-0"', '"x y"',
        '"A,B"', '"+5"', '"."', '"inf"', '"nan"', '"007"', '"1e"', '" "', '"a.b.c"',
        '"Hello World"', '"\\t"', '"3abc"', '"-2.50"', '"ab\\ncd"', '"0"']
REGEXES = ["/a/", "/[0-9]+/", "/^x/", "/o$/", "/(ab|cd)*/", "/[aeiou]/", "/./", "/b+/",
           "/[^a-z]/", "/^$/", "/\\./", "/x|y|z/", "/[[:digit:]]/", "/^[-+]?[0-9]+$/", "/l+/"]
DYNREGEX = ['"[aeiou]"', '"a"', '"^[0-9]"', '"."', '"b*"', '"(x|1)"', '"[ ,]"', '"$"',
            '"o+"', '"\\\\."']
WORDS = ["apple", "x", "10", "-3", "0", "2.5", "1e2", "abc", "0x10", "007", "+4", "b.c",
         "foo", "zoo", "", "3e", "nan", "12", "99", "-0", "aa", "lol", "x1"]
FORMATS = ["%d", "%i", "%5d", "%-5d|", "%05d", "%x", "%X", "%o", "%c", "%s", "%10s", "%-8s|",
           "%.2s", "%e", "%.3e", "%f", "%.2f", "%8.3f", "%g", "%G", "%.10g", "%%", "%*d",
           "%.*f", "%+d", "% d", "%#o", "%#x", "%5.1s|", "%-+6.2f"]
ANCHORED = ["/^x/", "/o$/", "/^$/", "/^[-+]?[0-9]+$/", '"^[0-9]"', '"$"']
CONVFMTS = ['"%.6g"', '"%.2g"', '"%.3f"', '"%e"', '"%.12g"', '"%d"', '"%.1f"']


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.nfuncs = 0
        self.funcs = []          # (name, nscalar, narray)
        self.errors_left = 1 if self.r.random() < 0.18 else 0
        self.loopvar = 0

    # ---- helpers
    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        return self.r.choice(seq)

    # ---- scope: what a statement may read and assign
    def scalars(self, ctx):
        base = ["v0", "v1", "v2", "v3", "s0", "s1", "n0"]
        if ctx["func"] is not None:
            base = base + ctx["func"]["scalars"]
        return base

    def arrays(self, ctx):
        base = ["A0", "A1", "A2"]
        if ctx["func"] is not None:
            base = base + ctx["func"]["arrays"]
        return base

    def readable(self, ctx):
        return self.scalars(ctx) + ["u0", "u1"] + ctx["loopvars"]

    # ---- expressions
    def num(self):
        if self.chance(0.15):
            return L("(-" + self.pick(NUMS[:12]) + ")")
        return L(self.pick(NUMS))

    def leaf(self, ctx, kind):
        r = self.r.random()
        if kind == "num" and r < 0.35:
            return self.num()
        if kind == "str" and r < 0.35:
            return L(self.pick(STRS))
        if r < 0.45:
            return self.num() if self.chance(0.5) else L(self.pick(STRS))
        if r < 0.75:
            return L(self.pick(self.readable(ctx)))
        if r < 0.87:
            return self.field(ctx)
        if r < 0.93:
            return L(self.pick(["NR", "NF", "FNR", "RSTART", "RLENGTH", "FILENAME"]))
        return self.elem(ctx)

    def appendable(self, ctx):
        r = self.r.random()
        if r < 0.3:
            return self.num()
        if r < 0.5:
            return L(self.pick(STRS))
        if r < 0.65 and ctx["loopvars"]:
            return L(self.pick(ctx["loopvars"]))
        if r < 0.8:
            return L(self.pick(["NR", "NF", "$1", "$2", "FNR"]))
        return F("substr(" + PH + ", 1, 3)", L(self.pick(self.readable(ctx))))

    def field(self, ctx):
        r = self.r.random()
        if r < 0.5:
            return L("$" + self.pick(["0", "1", "2", "3", "NF", "7"]))
        if r < 0.7 and ctx["loopvars"]:
            return L("$" + self.pick(ctx["loopvars"]))
        return F("$(" + PH + ")", self.small(ctx))

    def small(self, ctx):
        """A small, usually whole number: a field number, a count, a depth."""
        r = self.r.random()
        if r < 0.4:
            return L(self.pick(["0", "1", "2", "3", "4", "5"]))
        if r < 0.7 and ctx["loopvars"]:
            return L(self.pick(ctx["loopvars"]))
        if r < 0.85:
            return F("(length(" + PH + ") % 4)", L(self.pick(self.readable(ctx))))
        return L("NF")

    def subscript(self, ctx):
        r = self.r.random()
        if r < 0.3 and ctx["loopvars"]:
            lv = self.pick(ctx["loopvars"])
            return self.pick([L(lv), F("(" + PH + " % 5)", L(lv)), F("(" + PH + " + 1)", L(lv)),
                              F("(" + PH + " * 0.5)", L(lv)), F("(-" + PH + ")", L(lv))])
        if r < 0.5:
            return L(self.pick(["0", "1", "2", "-1", "1.5", "0.1", "1e6", "2^53", "-0", "1e30",
                                "0.30000000000000004", "100000"]))
        if r < 0.65:
            return L(self.pick(['"1"', '"01"', '"x"', '""', '"1.0"', '"a b"', '"-0"']))
        if r < 0.75:
            return F(PH + ", " + PH, self.leaf(ctx, "any"), self.leaf(ctx, "any"))
        if r < 0.9:
            return L(self.pick(self.readable(ctx)))
        return self.expr(ctx, 1)

    def elem(self, ctx, arr=None):
        arr = arr or self.pick(self.arrays(ctx))
        return F(arr + "[" + PH + "]", self.subscript(ctx))

    def expr(self, ctx, depth=0, kind="any"):
        if depth >= 3 or self.chance(0.3 + 0.15 * depth):
            return self.leaf(ctx, kind)
        r = self.r.random()
        d = depth + 1
        if r < 0.22:
            op = self.pick(["+", "-", "*", "/", "%", "^", "+", "-", "*", "%"])
            a, b = self.expr(ctx, d, "num"), self.expr(ctx, d, "num")
            if op in "/%" and self.errors_left and self.chance(0.2):
                self.errors_left -= 1       # this divisor may well be zero
            elif op in "/%":
                # a divisor that is never zero
                if self.chance(0.5):
                    v = self.leaf(ctx, "num")
                    b = F("(" + PH + " + 0 == 0 ? 3 : " + PH + ")", v, v)
                else:
                    b = self.pick([L("3"), L("7"), L("0.5"), L("(-2)"), L("1e6")])
            if op == "^":
                b = self.pick([L("2"), L("0.5"), L("3"), L("-1"), L("0"), L("10")])
            return F("(" + PH + " " + op + " " + PH + ")", a, b)
        if r < 0.34:
            return F("(" + PH + " " + PH + ")", self.expr(ctx, d), self.expr(ctx, d))
        if r < 0.46:
            return self.comparison(ctx, d)
        if r < 0.5:
            op = self.pick(["&&", "||"])
            return F("(" + PH + " " + op + " " + PH + ")", self.expr(ctx, d), self.expr(ctx, d))
        if r < 0.53:
            return F("(!" + PH + ")", self.expr(ctx, d))
        if r < 0.56:
            return F("(- " + PH + ")", self.expr(ctx, d, "num"))
        if r < 0.58:
            return F("(+" + PH + ")", self.expr(ctx, d))
        if r < 0.62:
            return F("(" + PH + " ? " + PH + " : " + PH + ")", self.expr(ctx, d),
                     self.expr(ctx, d), self.expr(ctx, d))
        if r < 0.67:
            t = self.target(ctx)
            return self.pick([F("(" + PH + "++)", t), F("(" + PH + "--)", t),
                              F("(++" + PH + ")", t), F("(--" + PH + ")", t)])
        if r < 0.71:
            t = self.target(ctx)
            op = self.pick(["=", "+=", "-=", "*=", "=", "^="])
            return F("(" + PH + " " + op + " " + PH + ")", t, self.expr(ctx, d))
        if r < 0.75:
            arr = self.pick(self.arrays(ctx))
            return F("((" + PH + ") in " + arr + ")", self.subscript(ctx))
        if r < 0.79:
            if self.chance(0.6):
                return F("(" + PH + " " + self.pick(["~", "!~"]) + " " + self.pick(REGEXES) + ")",
                         self.expr(ctx, d))
            return F("(" + PH + " ~ " + PH + ")", self.expr(ctx, d), L(self.pick(DYNREGEX)))
        if r < 0.94:
            return self.builtin(ctx, d)
        if r < 0.97 and self.funcs:
            return self.call(ctx, d)
        if r < 0.985 and ctx["func"] is None:
            f = self.pick(['"f1"', '"f2"'])
            return F("(getline " + PH + " < " + f + ")", self.target(ctx, plain=True)) \
                if self.chance(0.7) else L("(getline < " + f + ")")
        return self.elem(ctx)

    def comparison(self, ctx, d):
        op = self.pick(["<", "<=", "==", "!=", ">", ">="])
        r = self.r.random()
        if r < 0.35:
            # two plain variables, of any kinds
            a, b = self.pick(self.readable(ctx)), self.pick(self.readable(ctx) + ["$1", "$2"])
            return F("(" + PH + " " + op + " " + PH + ")", L(a), L(b))
        if r < 0.55:
            return F("(" + PH + " " + op + " " + PH + ")", L(self.pick(self.readable(ctx))),
                     self.leaf(ctx, "any"))
        return F("(" + PH + " " + op + " " + PH + ")", self.expr(ctx, d), self.expr(ctx, d))

    def builtin(self, ctx, d):
        r = self.r.random()
        e = lambda k="any": self.expr(ctx, d, k)
        if r < 0.12:
            return F("length(" + PH + ")", e()) if self.chance(0.85) else L("length")
        if r < 0.24:
            if self.chance(0.5):
                return F("substr(" + PH + ", " + PH + ")", e(), self.small(ctx))
            return F("substr(" + PH + ", " + PH + ", " + PH + ")", e(), self.small(ctx),
                     self.pick([self.small(ctx), e("num")]))
        if r < 0.32:
            return F("index(" + PH + ", " + PH + ")", e(), e())
        if r < 0.42:
            return self.sprintf(ctx, d)
        if r < 0.5:
            fn = self.pick(["int", "int", "sqrt", "exp", "log", "sin", "cos"])
            arg = e("num")
            if fn in ("sqrt", "log") and not self.errors_left:
                arg = F("(" + PH + " < 0 ? 1 : " + PH + " + 1)", arg, arg)
            if fn == "exp" and not self.errors_left:
                arg = F("(" + PH + " % 50)", arg)
            return F(fn + "(" + PH + ")", arg)
        if r < 0.53:
            return F("atan2(" + PH + ", " + PH + ")", e("num"), e("num"))
        if r < 0.6:
            return F(self.pick(["toupper", "tolower"]) + "(" + PH + ")", e())
        if r < 0.7:
            arr = self.pick(self.arrays(ctx))
            sep = self.pick(['" "', '","', '""', "/[0-9]/", '"a"', '"[ .]"', None, None])
            if sep is None:
                return F("split(" + PH + ", " + arr + ")", e())
            return F("split(" + PH + ", " + arr + ", " + sep + ")", e())
        if r < 0.8:
            return F("match(" + PH + ", " + self.pick(REGEXES) + ")", e())
        if r < 0.92:
            return self.subgsub(ctx, d)
        if r < 0.96:
            return F("srand(" + self.pick(["1", "7", "42"]) + ")") if self.chance(0.5) \
                else L("int(rand() * 1000)")
        return F("(" + PH + " \"\")", e("num"))

    def subgsub(self, ctx, d):
        fn = self.pick(["sub", "gsub", "gsub"])
        rx = self.pick(REGEXES + DYNREGEX)
        repl = self.pick(['"x"', '""', '"&&"', '"[&]"', '"\\\\&"', '"-"', '"<&>"'])
        if fn == "gsub" and "&" in repl.replace("\\\\&", "") and rx not in ANCHORED:
            # a gsub that copies every match, run again and again, would grow its target
            # without bound; an anchored pattern matches once
            rx = self.pick(ANCHORED)
        if repl == '"&&"' and ("+" in rx or "*" in rx):
            repl = '"[&]"'  # doubling a run that the pattern takes whole doubles it each time
        if fn == "gsub" and rx in ('"b*"', "/(ab|cd)*/"):
            repl = '""'     # inserting text at every empty match doubles the target
        if self.chance(0.3):
            return L(fn + "(" + rx + ", " + repl + ")")
        return F(fn + "(" + rx + ", " + repl + ", " + PH + ")", self.target(ctx))

    def sprintf(self, ctx, d):
        fmt, args = self.format(ctx, d)
        text = "sprintf(" + fmt + "".join(", " + PH for _ in args) + ")"
        return F(text, *args)

    def format(self, ctx, d):
        n = self.r.randint(1, 3)
        convs, args = [], []
        for _ in range(n):
            c = self.pick(FORMATS)
            if c == "%*d":
                args.append(self.pick([L("5"), L("-4"), L("0"), L("12")]))
            if c == "%.*f":
                args.append(self.pick([L("2"), L("0"), L("5")]))
            if c != "%%":
                args.append(self.expr(ctx, d + 1))
            convs.append(self.pick(["", " ", "<", ":"]) + c)
        if self.errors_left and args and self.chance(0.1):
            args.pop()
            self.errors_left -= 1
        fmt = '"' + "".join(convs) + self.pick(["", "\\n", "|"]) + '"'
        return fmt, args

    def call(self, ctx, d):
        index = self.r.randrange(len(self.funcs))
        name, nsc, narr = self.funcs[index]
        if ctx["nocall"]:
            return self.leaf(ctx, "any")
        if ctx["func"] is not None and index == ctx["func"]["index"]:
            depth = L("d - 1")
        elif ctx["func"] is not None and index > ctx["func"]["index"]:
            # calls go only to the function itself or to earlier ones, so every chain of
            # calls is bounded by the depths
            return self.leaf(ctx, "any")
        else:
            depth = L(self.pick(["1", "2", "3", "4"]))
        args = [depth]
        nargs = nsc if self.chance(0.8) else self.r.randint(0, nsc)
        for _ in range(nargs):
            args.append(self.expr(ctx, d + 1))
        text = name + "(" + PH + "".join(", " + PH for _ in args[1:])
        if nargs == nsc:
            for _ in range(narr):
                if self.chance(0.85):
                    # Z0 is never used but as an argument and in for-in: the call makes it
                    # an array
                    text += ", " + (self.pick(self.arrays(ctx)) if self.chance(0.85) else "Z0")
        return F(text + ")", *args)

    # ---- assignment targets
    def target(self, ctx, plain=False):
        r = self.r.random()
        if plain or r < 0.55:
            return L(self.pick(self.scalars(ctx)))
        if r < 0.8:
            return self.elem(ctx)
        if r < 0.95:
            return self.pick([L("$" + self.pick(["0", "1", "2", "3", "4", "NF"])),
                              F("$(" + PH + ")", self.small(ctx))])
        return L("NF")

    # ---- statements
    def simple(self, ctx):
        r = self.r.random()
        if r < 0.12:
            return S(F(PH + " = " + PH, self.target(ctx), self.expr(ctx)))
        if r < 0.2:
            # op= with a number, the shape counters and sums take
            t = self.target(ctx) if self.chance(0.9) else \
                L(self.pick(["NR", "FNR", "RSTART", "RLENGTH"]))
            op = self.pick(["+=", "-=", "*=", "/=", "%=", "^="])
            n = self.pick(NUMS[1:12])
            if op in ("%=", "/=") and self.errors_left and self.chance(0.3):
                n = self.pick(["0", '""', "u0"])
                self.errors_left -= 1
            if op == "^=":
                n = self.pick(["2", "0.5", "3"])
            return S(F(PH + " " + op + " " + n, t))
        if r < 0.27:
            # appending to a string
            # (of a value that holds no variable, so no string doubles on each turn; in a
            # loop or a function, which may run many times, only while the string is short)
            v = self.pick(self.scalars(ctx))
            st = F(v + " = " + v + " " + PH, self.appendable(ctx))
            if ctx["loops"] or ctx["func"] is not None:
                return S(F("if (length(" + v + ") < 200) " + PH, st))
            return S(st)
        if r < 0.34:
            # counting and summing by a numeric subscript
            arr = self.pick(self.arrays(ctx))
            sub = self.subscript(ctx)
            return self.pick([S(F(arr + "[" + PH + "]++", sub)),
                              S(F(arr + "[" + PH + "] += " + PH, sub, self.expr(ctx, 1)))])
        if r < 0.38:
            # a number turned into a string
            return S(F(self.pick(self.scalars(ctx)) + " = " + PH + ' ""', self.expr(ctx, 1, "num")))
        if r < 0.43:
            t = self.target(ctx)
            return S(self.pick([F(PH + "++", t), F(PH + "--", t), F("++" + PH, t)]))
        if r < 0.58:
            return self.printstat(ctx)
        if r < 0.64:
            fmt, args = self.format(ctx, 0)
            text = "printf " + fmt + "".join(", " + PH for _ in args)
            if self.chance(0.05):
                text += ' > "/dev/stderr"'
            return S(F(text, *args))
        if r < 0.69:
            return S(self.subgsub(ctx, 0))
        if r < 0.72:
            arr = self.pick(self.arrays(ctx))
            return S(F("split(" + PH + ", " + arr + self.pick(["", ', ","', ', ""', ", /[ab]/"]) + ")",
                       self.expr(ctx, 1)))
        if r < 0.75:
            arr = self.pick(self.arrays(ctx))
            if self.chance(0.25):
                return S(L("delete " + arr))
            return S(F("delete " + arr + "[" + PH + "]", self.subscript(ctx)))
        if r < 0.79 and self.funcs:
            return S(self.call(ctx, 0))
        if r < 0.82:
            # the record and its fields
            return self.pick([
                S(F("$0 = " + PH, self.expr(ctx, 1, "str"))),
                S(F("NF = " + PH, self.small(ctx))),
                S(F("$(NF + " + self.pick(["1", "2"]) + ") = " + PH, self.expr(ctx, 1))),
                S(L("$1 = $1")),
                S(L("NF++")),
                S(F("$3 = " + PH, self.expr(ctx, 1)))])
        if r < 0.85 and ctx["func"] is None and not ctx["getline_loop"]:
            f = self.pick(['"f1"', '"f2"'])
            return self.pick([S(L("getline < " + f)),
                              S(F("getline " + PH + " < " + f, self.target(ctx, plain=True))),
                              S(L("close(" + f + ")"))])
        if r < 0.87:
            v = self.pick(['CONVFMT = ' + self.pick(CONVFMTS), 'OFS = ' + self.pick(['"-"', '" "', '","', '""']),
                           'SUBSEP = ' + self.pick(['":"', '""', '"\\034"']),
                           'OFMT = "%.2f"', 'ORS = ' + self.pick(['"\\n"', '";\\n"'])])
            return S(L(v))
        if r < 0.89 and ctx["main"] and not ctx["func"]:
            return self.pick([S(L("getline")), S(F("getline " + PH, self.target(ctx, plain=True)))])
        if r < 0.9 and self.errors_left:
            self.errors_left -= 1
            return S(self.error(ctx))
        if r < 0.91 and ctx["func"] is not None:
            return S(F("return " + PH, self.expr(ctx))) if self.chance(0.8) else S(L("return"))
        if r < 0.92 and ctx["loops"]:
            return S(L(self.pick(["break", "continue"])))
        if r < 0.925 and ctx["main"] and ctx["func"] is None:
            return S(L("next"))
        if r < 0.928 and not ctx["end"]:
            return S(F("exit " + PH, self.small(ctx)))
        return S(F(PH + " = " + PH, L(self.pick(self.scalars(ctx))), self.expr(ctx)))

    def printstat(self, ctx):
        n = self.r.randint(0, 4)
        args = [self.expr(ctx, 1) for _ in range(n)]
        sep = self.pick([", ", ", ", " "])
        text = "print" + ("" if n == 0 else " " + sep.join(PH for _ in args))
        if self.chance(0.04):
            text += " > " + self.pick(['"/dev/stderr"', '"o1"'])
        return S(F(text, *args))

    def error(self, ctx):
        v = self.pick(self.scalars(ctx))
        return self.pick([
            F(v + " = " + PH + " / (" + v + " - " + v + ")", self.expr(ctx, 1)),
            F(v + " = " + PH + " % 0", self.expr(ctx, 1)),
            L(v + " /= u1"),
            L("print $(-1)"),
            F("$(" + PH + " - 1000) = 1", self.small(ctx)),
            L('printf "%d %s\\n", 1'),
            L("print " + self.pick(self.arrays(ctx))),
            L(v + ' = "abc"; print $' + v),
            L('getline < ""'),
            L("print log(-1), sqrt(-4), exp(1000)"),
            L("print atan2(1), sin(1, 2)"),
            L("print $(2^31)"),
            L("print 2 ^ 2000"),
            L('printf "%z\\n", 1'),
            L("nosuchfunction(1)"),
        ])

    def block(self, ctx, n=None, depth=0):
        if n is None:
            n = self.r.randint(1, 5 if depth else 9)
        out = []
        for _ in range(n):
            if depth < 3 and self.chance(0.3):
                out.append(self.compound(ctx, depth))
            else:
                out.append(self.simple(ctx))
        return out

    def body(self, ctx, depth):
        """A loop or branch body: a braced block, or now and then one unbraced statement."""
        if self.chance(0.3):
            return None, [self.simple(ctx)]
        return "{", self.block(ctx, depth=depth + 1)

    def compound(self, ctx, depth):
        r = self.r.random()
        if r < 0.3:
            cond = self.cond(ctx)
            brace, b1 = self.body(ctx, depth)
            if brace is None or self.chance(0.5):
                return S(F("if (" + PH + ")" + (" {" if brace else ""), cond), b1,
                         *([L("}")] if brace else []))
            b2 = self.block(ctx, depth=depth + 1)
            return S(F("if (" + PH + ") {", cond), b1, L("} else {"), b2, L("}"))
        if r < 0.6:
            lv = self.newloopvar(ctx)
            inner = dict(ctx, loopvars=ctx["loopvars"] + [lv], loops=True)
            bound = self.pick(["3", "5", "8", "2", "1", "0", "12"])
            head = self.pick([
                "for (%s = 0; %s < %s; %s++)" % (lv, lv, bound, lv),
                "for (%s = 1; %s <= %s; %s++)" % (lv, lv, bound, lv),
                "for (%s = %s; %s > 0; %s--)" % (lv, bound, lv, lv),
                "for (%s = 0; %s < %s; %s += 2)" % (lv, lv, bound, lv)])
            brace, b = self.body(inner, depth)
            if brace:
                return S(FIXED(head + " {"), b, L("}"))
            return S(FIXED(head), b)
        if r < 0.75:
            lv = self.newloopvar(ctx)
            inner = dict(ctx, loopvars=ctx["loopvars"] + [lv], loops=True)
            bound = self.pick(["3", "4", "6", "1"])
            b = [S(FIXED(lv + "++"), fixed=True)] + self.block(inner, depth=depth + 1)
            if self.chance(0.6):
                return S(FIXED("%s = 0; while (%s < %s) {" % (lv, lv, bound)), b, L("}"))
            return S(FIXED("%s = 0; do {" % lv), b, FIXED("} while (%s < %s)" % (lv, bound)))
        if r < 0.9:
            k = self.pick(self.scalars(ctx))
            arr = self.pick(self.arrays(ctx) + ["Z0"])
            inner = dict(ctx, loops=True)
            if self.chance(0.35):
                # one statement that creates no element
                st = self.pick([S(F("print " + k + ", " + arr + "[" + k + "]")),
                                S(L("n0 += " + arr + "[" + k + "]")),
                                S(L("if (length(s0) < 200) s0 = s0 " + k)),
                                S(L("delete " + arr + "[" + k + "]"))])
                return S(FIXED("for (%s in %s)" % (k, arr)), [st])
            b = [S(FIXED("if (++fuel > 1000) break"), fixed=True)] + self.block(inner, depth=depth + 1)
            return S(FIXED("for (%s in %s) {" % (k, arr)), b, L("}"))
        if ctx["func"] is None and not ctx["getline_loop"]:
            f = self.pick(['"f1"', '"f2"'])
            v = self.pick(self.scalars(ctx))
            inner = dict(ctx, getline_loop=True, loops=True)
            b = [S(FIXED("if (++fuel > 1000) break"), fixed=True)] + self.block(inner, depth=depth + 1)
            head = self.pick(["while ((getline %s < %s) > 0) {" % (v, f),
                              "while ((getline < %s) > 0) {" % f])
            return S(FIXED(head), b, L("}"), L("close(" + f + ")"))
        return self.simple(ctx)

    def newloopvar(self, ctx):
        pool = ctx["func"]["loopvars"] if ctx["func"] is not None else ["i0", "i1", "i2", "i3"]
        free = [v for v in pool if v not in ctx["loopvars"]]
        return free[0] if free else pool[-1] + "x"

    def cond(self, ctx):
        r = self.r.random()
        if r < 0.45:
            return self.comparison(ctx, 1)
        if r < 0.6:
            return L(self.pick(self.readable(ctx) + ["$1", "$2", "$0", "NF"]))
        if r < 0.7:
            return F("(" + PH + " ~ " + self.pick(REGEXES) + ")", self.leaf(ctx, "any"))
        return self.expr(ctx, 1)

    # ---- the program
    def function(self, index):
        name = "f%d" % index
        nsc = self.r.randint(0, 3)
        narr = self.r.randint(0, 1)
        scal = ["p%d" % i for i in range(nsc)]
        arrs = ["b%d" % i for i in range(narr)]
        locs = ["t0", "t1"]
        info = {"name": name, "index": index, "scalars": scal + locs, "arrays": arrs + ["la"],
                "loopvars": ["j0", "j1", "j2"]}
        self.funcs.append((name, nsc, narr))
        ctx = self.ctx(func=info)
        params = ", ".join(["d"] + scal + arrs)
        head = "function %s(%s,   t0, t1, j0, j1, j2, la) {" % (name, params)
        # the value returned when the depth or the fuel is spent calls nothing, or it would
        # recurse without end
        base = self.expr(dict(ctx, nocall=True), 1)
        body = [S(F("if (d <= 0 || ++fuel > 1000) return " + PH, base), fixed=True)]
        body += self.block(ctx, depth=1)
        if self.chance(0.4):
            body.append(S(F("return " + PH + " + " + name + "(d - 1" + ", 0" * nsc + ", la" * narr + ")",
                            self.expr(ctx, 1))))
        elif self.chance(0.7):
            body.append(S(F("return " + PH, self.expr(ctx))))
        return S(FIXED(head), body, L("}"))

    def ctx(self, func=None, main=False, end=False):
        return {"func": func, "main": main, "end": end, "loopvars": [], "loops": False,
                "getline_loop": False, "nocall": False}

    def input(self):
        fs = self.pick([None, None, None, ",", ":", "\t"])
        lines = []
        for _ in range(self.r.randint(0, 7)):
            nf = self.r.randint(0, 5)
            sep = fs if fs else self.pick([" ", " ", "  ", "\t"])
            words = [self.pick(WORDS) for _ in range(nf)]
            if fs is None:
                words = [w for w in words if w]
            line = sep.join(words)
            if fs is None and self.chance(0.1):
                line = " " + line + " "
            lines.append(line)
        data = "\n".join(lines) + ("\n" if lines and self.chance(0.9) else "")
        return fs, data.encode()

    def program(self):
        files = {}
        fs, data = self.input()
        files["in1"] = data
        files["f1"] = "\n".join(self.pick(WORDS) + " " + self.pick(WORDS)
                                for _ in range(self.r.randint(0, 4))).encode() + b"\n"
        files["f2"] = "".join("%d %s\n" % (self.r.randint(-5, 99), self.pick(WORDS))
                              for _ in range(self.r.randint(1, 3))).encode()
        body = []
        for i in range(self.r.randint(0, 3)):
            body.append(self.function(i))
        begin = []
        if fs is not None:
            begin.append(S(L('FS = "%s"' % ("\\t" if fs == "\t" else fs))))
        begin += self.block(self.ctx())
        body.append(S(FIXED("BEGIN {"), begin, L("}")))
        for _ in range(self.r.randint(0, 3)):
            pat = self.pick(["", "NR == 2 ", "NR % 2 ", "/a/ ", "$1 > 3 ", "NF > 2 ",
                             "NR == 1, NR == 3 ", "!A2[$1]++ ", "$2 ~ /[0-9]/ ", "length($0) > 4 ",
                             "$1 == $2 ", "NR > 1 && $1 "])
            body.append(S(FIXED(pat + "{"), self.block(self.ctx(main=True)), L("}")))
        if self.chance(0.7):
            body.append(S(FIXED("END {"), self.block(self.ctx(end=True)), L("}")))
        args = []
        if self.chance(0.2):
            args.append("cv=" + self.pick(["3", "abc", "1e2", " 7 "]))
        args.append("in1")
        return Program(body, files, args)


def generate(seed):
    return Gen(seed).program()


if __name__ == "__main__":
    import sys
    p = generate(int(sys.argv[1]) if len(sys.argv) > 1 else 1)
    sys.stdout.write(p.render())
