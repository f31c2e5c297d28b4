#!/bin/sh
# shebang_test.sh: an executable script whose first line is "#!AWK -f" runs as "AWK -f script",
# taking the script's own arguments as options, assignments and input files; one that needs
# another option too starts with "#!/usr/bin/env -S awk --csv -f".
#   shebang_test.sh AWK
set -u
case "$1" in /*) awk_bin=$1 ;; *) awk_bin=$(pwd)/$1 ;; esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
fails=0
checks=0

check() {   # check NAME EXPECTED-STATUS EXPECTED-OUTPUT-FILE COMMAND...
    name=$1 want_status=$2 want=$3
    shift 3
    checks=$((checks + 1))
    "$@" > got 2> err
    status=$?
    if [ "$status" -ne "$want_status" ] || ! cmp -s got "$want"; then
        echo "FAIL $name: status $status (expected $want_status)"
        echo "--- got"; cat got; echo "--- expected"; cat "$want"; echo "--- stderr"; cat err
        fails=$((fails + 1))
    else
        echo "ok   $name"
    fi
}

printf '#!%s -f\n' "$awk_bin" > total.awk
cat >> total.awk <<'PROGRAM'
# total.awk: sum column col of every record, times scale
BEGIN {
    printf "operands:"
    for (i = 1; i < ARGC; i++)
        printf " %s", ARGV[i]
    print ""
}
{ sum += $col * scale }
END {
    print FILENAME, NR, sum
    exit (sum > 100 ? 3 : 0)
}
PROGRAM
chmod +x total.awk
printf '1 10\n2 20\n' > a.txt
printf '3 30\n' > b.txt

# Options after the script name still count as options; assignments run between files.
cat > want1 <<'OUT'
operands: col=2 a.txt col=1 b.txt
b.txt 3 66
OUT
check "options, assignments and files" 0 want1 ./total.awk -v scale=2 col=2 a.txt col=1 b.txt
check "same as awk -f" 0 want1 "$awk_bin" -f total.awk -v scale=2 col=2 a.txt col=1 b.txt

# Standard input as "-", and the exit status of the script is the status of the run.
cat > want2 <<'OUT'
operands: scale=10 col=2 -
- 3 600
OUT
cat a.txt b.txt > all.txt
check "stdin and exit status" 3 want2 sh -c './total.awk scale=10 col=2 - < all.txt'

# The script can be found through PATH like any command.
mkdir bin && mv total.awk bin/
cat > want3 <<'OUT'
operands: scale=1 col=1 a.txt
a.txt 2 3
OUT
check "found on PATH" 0 want3 env PATH="$tmp/bin:$PATH" total.awk scale=1 col=1 a.txt

# A script for --csv: the kernel passes everything after the interpreter's path as one
# argument, so "#!AWK --csv -f" would hand awk the single option "--csv -f"; env -S splits it.
if env -S true 2>/dev/null; then
    mkdir awkbin && ln -s "$awk_bin" awkbin/awk
    cat > second.awk <<'PROGRAM'
#!/usr/bin/env -S awk --csv -f
# second.awk: the second column of a CSV file, one value a line
{ print NR ": " $2 }
PROGRAM
    chmod +x second.awk
    printf 'id,name\r\n1,"Smith, J."\r\n2,"two\nlines"\r\n' > people.csv
    cat > want4 <<'OUT'
1: name
2: Smith, J.
3: two
lines
OUT
    check "#!/usr/bin/env -S awk --csv -f" 0 want4 env PATH="$tmp/awkbin:$PATH" ./second.awk people.csv
else
    echo "skip #!/usr/bin/env -S awk --csv -f: this env has no -S"
fi

echo "$((checks - fails)) passed, $fails failed"
[ "$fails" -eq 0 ]
