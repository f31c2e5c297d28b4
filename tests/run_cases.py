#!/usr/bin/env python3
"""End-to-end case runner: runs our awk binary over a table of cases.

Usage: run_cases.py AWK CASEFILE...

A case file holds cases, each opened by a line "=== name". Inside a case:

  args: ARGS              command-line arguments, split as a POSIX shell would (shlex)
  --- args                the same, over several lines (a multi-line program in quotes)
  status: N               expected exit status (default 0)
  env: NAME=VALUE         extra environment variable (repeatable)
  --- stdin               standard input (default: empty)
  --- stdout              expected standard output, compared exactly
  --- stderr              expected standard error, compared exactly ("exact" may follow,
                          with the same meaning); without this section standard error
                          must be empty
  --- stderr contains     each non-empty line must occur in standard error: only for
                          messages that hold a varying path or number
  --- file NAME           a fixture file written into the case's working directory
  --- check               a shell command run afterwards in the working directory;
                          it must exit 0 (for files the program wrote)

Section bodies run to the next "---" or "===" line. A body ends with a newline unless the
section line says "noeol"; "py" makes the body one Python string literal (for NUL bytes and
other unprintable text). Lines before the first case and lines starting with "#" between
sections are comments.

Each case runs in a fresh temporary directory, with a folder first on PATH whose "awk" is
the binary under test, so no command a case starts can reach another awk. The binary itself
is started from that folder under the name "awk", so every message begins "awk: ".

SKIP_CASES, when set, lists case names (separated by "|") that are counted as skipped and
not run.
"""
import ast
import os
import shlex
import subprocess
import sys
import tempfile

TIMEOUT = 30


class Case:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.args = []
        self.status = 0
        self.env = {}
        self.stdin = b""
        self.stdout = b""
        self.stderr = None
        self.stderr_contains = False
        self.files = {}
        self.checks = []


def body_bytes(lines, mods):
    if "py" in mods:
        value = ast.literal_eval("\n".join(lines))
        return value.encode("latin-1") if isinstance(value, str) else value
    text = "\n".join(lines)
    if lines and "noeol" not in mods:
        text += "\n"
    return text.encode("utf-8", "surrogateescape")


def parse(path):
    cases = []
    case = None
    section = None
    body = []

    def close_section():
        nonlocal section, body
        if case is None or section is None:
            section, body = None, []
            return
        kind, mods = section[0], section[1:]
        data = body_bytes(body, mods)
        if kind == "args":
            case.args = shlex.split(data.decode("utf-8", "surrogateescape"))
        elif kind == "stdin":
            case.stdin = data
        elif kind == "stdout":
            case.stdout = data
        elif kind == "stderr":
            case.stderr = data
            case.stderr_contains = "contains" in mods
        elif kind == "file":
            case.files[mods[0]] = body_bytes(body, mods[1:])
        elif kind == "check":
            case.checks.append(data.decode())
        else:
            raise SystemExit(f"{path}: unknown section {kind}")
        section, body = None, []

    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for n, line in enumerate(lines, 1):
        if line.startswith("=== "):
            close_section()
            case = Case(line[4:].strip(), f"{path}:{n}")
            cases.append(case)
        elif case is None:
            continue
        elif line.startswith("--- "):
            close_section()
            section = line[4:].split()
        elif section is not None:
            body.append(line)
        elif line.startswith("args:"):
            case.args = shlex.split(line[5:])
        elif line.startswith("status:"):
            case.status = int(line[7:])
        elif line.startswith("env:"):
            k, _, v = line[4:].strip().partition("=")
            case.env[k] = v
        elif line.strip() == "" or line.startswith("#"):
            continue
        else:
            raise SystemExit(f"{path}:{n}: unexpected line: {line}")
    close_section()
    return cases


def run_case(awk, bindir, case):
    with tempfile.TemporaryDirectory() as work:
        for name, data in case.files.items():
            full = os.path.join(work, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
        env = dict(os.environ)
        env["PATH"] = bindir + os.pathsep + env.get("PATH", "")
        env["LC_ALL"] = "C"
        env.update(case.env)
        try:
            p = subprocess.run(["awk"] + case.args, executable=os.path.join(bindir, "awk"),
                               input=case.stdin, capture_output=True, cwd=work, env=env,
                               timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return [f"timed out after {TIMEOUT}s"]
        problems = []
        if p.returncode != case.status:
            problems.append(f"exit status {p.returncode}, expected {case.status}")
        if p.stdout != case.stdout:
            problems.append(f"stdout:\n  got      {p.stdout!r}\n  expected {case.stdout!r}")
        if case.stderr is None:
            if p.stderr:
                problems.append(f"unexpected stderr: {p.stderr!r}")
        elif case.stderr_contains:
            for want in case.stderr.split(b"\n"):
                if want and want not in p.stderr:
                    problems.append(f"stderr lacks {want!r}; got {p.stderr!r}")
        elif p.stderr != case.stderr:
            problems.append(f"stderr:\n  got      {p.stderr!r}\n  expected {case.stderr!r}")
        for check in case.checks:
            c = subprocess.run(["sh", "-c", check], cwd=work, env=env, capture_output=True)
            if c.returncode != 0:
                problems.append(f"check failed: {check.strip()}\n  {c.stdout!r} {c.stderr!r}")
        return problems


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    awk = os.path.abspath(sys.argv[1])
    passed = failed = skipped = 0
    skip = set(filter(None, os.environ.get("SKIP_CASES", "").split("|")))
    with tempfile.TemporaryDirectory() as bindir:
        os.symlink(awk, os.path.join(bindir, "awk"))
        for path in sys.argv[2:]:
            for case in parse(path):
                if case.name in skip:
                    skipped += 1
                    continue
                problems = run_case(awk, bindir, case)
                if problems:
                    failed += 1
                    print(f"FAIL {case.name} ({case.where})")
                    for p in problems:
                        print("  " + p)
                else:
                    passed += 1
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
