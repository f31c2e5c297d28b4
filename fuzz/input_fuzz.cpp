// input_fuzz.cpp: one test case is a header line and the input data after it. The header's
// first byte is a mode byte: bit 0 turns on --csv, bit 1 --utf8, bit 2 --posix (the digits '0'
// to '7' are the eight combinations). Its next byte selects the record separator (newline, paragraph mode, or
// the byte after it) and the rest of the header is the field separator (empty: the default
// blank splitting); under --csv both are read but not used. The data is read as standard
// input by a program that splits every record, assigns fields beyond the end and NF,
// rebuilds the record, with OFS "," too, splits it with split() and reads some records with
// getline var; it also cuts, searches, maps and pads the record's text, and matches and
// substitutes with "." and a negated class, which --utf8 counts in characters.

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>
#include <fcntl.h>

#include "main.h"

static const char *program =
    "{ n += NF; for (i = 1; i <= NF; i++) s = s $i; t = $0; $2 = \"x\"; u = $0; "
    "$(NF + 2) = \"y\"; NF = 1; v = $0 $1; m += split(t, parts); "
    "OFS = \",\"; $0 = t; $1 = $1; w = $0; OFS = \" \"; if (NR % 5 == 0) getline line; "
    "q = substr(t, 2, 3) index(t, $1) toupper(t) tolower(w) sprintf(\"%-7.3s|%c|%3c\", t, t, NF + 200); "
    "k += match(t, /[^ ]./) + RLENGTH + gsub(/.|x*/, \"<&>\", q) + length(q) + split(t, chars, \"\") }\n"
    "END { print NR, n, length(s), length(t), length(u), length(v), m, length(w), length(line), k }\n";

constexpr unsigned MODE_CSV = 1;    // bit 0 of the mode byte
constexpr unsigned MODE_UTF8 = 2;   // bit 1
constexpr unsigned MODE_POSIX = 4;  // bit 2

int main(int argc, char **argv) {
    if (argc != 2)
        return 1;
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0)
        return 1;
    std::string header;
    char c;
    while (header.size() < 200 && read(fd, &c, 1) == 1 && c != '\n')
        header += c;
    dup2(fd, 0);                        // the data after the header is standard input
    close(fd);

    unsigned modes = header.empty() ? 0 : static_cast<unsigned char>(header[0]);
    if (!header.empty())
        header.erase(0, 1);
    std::string rs = "RS=\\n", fs = "FS= ";
    if (!header.empty()) {
        int mode = static_cast<unsigned char>(header[0]) % 3;
        if (mode == 1)
            rs = "RS=";
        else if (mode == 2 && header.size() > 1)
            rs = std::string("RS=") + header[1];
        std::string fstext = header.substr(mode == 2 && header.size() > 1 ? 2 : 1);
        if (!fstext.empty())
            fs = "FS=" + fstext;
    }
    std::vector<char *> args = {const_cast<char *>("awk"), const_cast<char *>("-safe")};
    if (modes & MODE_CSV)
        args.push_back(const_cast<char *>("--csv"));
    if (modes & MODE_UTF8)
        args.push_back(const_cast<char *>("--utf8"));
    if (modes & MODE_POSIX)
        args.push_back(const_cast<char *>("--posix"));
    for (char *a : {const_cast<char *>("-v"), rs.data(), const_cast<char *>("-v"), fs.data(),
                    const_cast<char *>(program)})
        args.push_back(a);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    return awk_main(n, args.data());
}
