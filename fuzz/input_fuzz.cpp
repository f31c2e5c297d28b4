// input_fuzz.cpp: one test case is a header line and the input data after it. The header's
// first byte selects the record separator (newline, paragraph mode, or the header's second
// byte) and the rest of the header is the field separator (empty: the default blank
// splitting). The data is read as standard input by a program that splits every record,
// assigns fields beyond the end and NF, and rebuilds the record.

#include <cstdio>
#include <string>
#include <unistd.h>
#include <fcntl.h>

#include "main.h"

static const char *program =
    "{ n += NF; for (i = 1; i <= NF; i++) s = s $i; t = $0; $2 = \"x\"; u = $0; "
    "$(NF + 2) = \"y\"; NF = 1; v = $0 $1 }\n"
    "END { print NR, n, length(s), length(t), length(u), length(v) }\n";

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
    char *args[] = {
        const_cast<char *>("awk"), const_cast<char *>("-safe"),
        const_cast<char *>("-v"), rs.data(), const_cast<char *>("-v"), fs.data(),
        const_cast<char *>(program), nullptr,
    };
    return awk_main(7, args);
}
