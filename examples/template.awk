# template.awk: fill the {{name}} placeholders of a template from a file of settings.
#
# The settings file holds name=value lines; blank lines and lines starting with # are
# skipped; the name is the text before the first "=", the value the text after it, both
# without the blanks around them.  Values are copied exactly as written: "&" and
# backslashes in them are not special, because the substitution uses index and substr
# rather than sub.  A placeholder without a setting is left as it is and reported on
# standard error.
#   awk -f template.awk -v vars=settings.txt template.txt

BEGIN {
    if (vars == "") {
        print "template.awk: name the settings file with -v vars=FILE" > "/dev/stderr"
        exit 2
    }
    while ((status = (getline line < vars)) > 0) {
        if (line ~ /^[ \t]*(#|$)/)
            continue
        eq = index(line, "=")
        if (eq == 0)
            continue
        name = substr(line, 1, eq - 1)
        gsub(/^[ \t]+|[ \t]+$/, "", name)
        v = substr(line, eq + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", v)
        value[name] = v
    }
    if (status < 0) {
        print "template.awk: cannot read " vars > "/dev/stderr"
        exit 2
    }
    close(vars)
}

{
    out = ""
    rest = $0
    while ((i = index(rest, "{{")) > 0) {
        j = index(substr(rest, i + 2), "}}")    # the name runs from i+2 for j-1 bytes
        if (j == 0)
            break
        name = substr(rest, i + 2, j - 1)
        if (name in value)
            out = out substr(rest, 1, i - 1) value[name]
        else {
            out = out substr(rest, 1, i + j + 2)
            printf "template.awk: %s:%d: no setting for %s\n", FILENAME, FNR, name > "/dev/stderr"
        }
        rest = substr(rest, i + j + 3)
    }
    print out rest
}
