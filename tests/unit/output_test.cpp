// output_test.cpp: putbytes keeps the stream's own buffering: a line buffered stream still
// writes at each newline, a fully buffered one holds its bytes until its buffer is full, and
// every byte arrives once, in order, across the end of the buffer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "io.h"

namespace {

// A stream writing into a pipe whose other end the test reads without waiting.
struct PipeStream {
    FILE *fp = nullptr;
    int rfd = -1;
    char buf[256];
    explicit PipeStream(int mode) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        rfd = fds[0];
        fcntl(rfd, F_SETFL, O_NONBLOCK);
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        fp = fdopen(fds[1], "w");
        setvbuf(fp, buf, mode, sizeof buf);
    }
    ~PipeStream() {
        if (fp != nullptr)
            fclose(fp);
        close(rfd);
    }
    std::string arrived() {
        std::string got;
        char b[4096];
        ssize_t n;
        while ((n = read(rfd, b, sizeof b)) > 0)
            got.append(b, static_cast<size_t>(n));
        return got;
    }
};

struct BlockOut {
    FILE *saved = blockout;
    explicit BlockOut(FILE *fp) { blockout = fp; }
    ~BlockOut() { blockout = saved; }
};

TEST(Output, LineBufferedStreamWritesAtEachNewline) {
    PipeStream p(_IOLBF);
    putbytes("ab", 2, p.fp);
    EXPECT_EQ(p.arrived(), "");
    putbytes("c\n", 2, p.fp);
    putbytes("d", 1, p.fp);
    EXPECT_EQ(p.arrived(), "abc\n");
    putbytes("", 0, p.fp);
    putbytes("\n", 1, p.fp);
    EXPECT_EQ(p.arrived(), "d\n");
}

TEST(Output, FullyBufferedStreamHoldsBytesUntilItsBufferFills) {
    PipeStream p(_IOFBF);
    BlockOut b(p.fp);
    putbytes("", 0, p.fp);     // before the buffer exists
    std::string sent, got;
    for (int i = 0; i < 30; i++) {  // pieces of 1 to 30 bytes, some across the buffer's end
        std::string piece(static_cast<size_t>(i + 1), static_cast<char>('a' + i % 26));
        piece.back() = '\n';
        putbytes(piece.data(), piece.size(), p.fp);
        sent += piece;
        got += p.arrived();
        EXPECT_LE(sent.size() - got.size(), sizeof p.buf);   // no more than a buffer held back
    }
    EXPECT_LT(got.size(), sent.size());
    EXPECT_EQ(sent.compare(0, got.size(), got), 0);
    fflush(p.fp);
    got += p.arrived();
    EXPECT_EQ(got, sent);
    EXPECT_FALSE(writefailed(p.fp));
}

TEST(Output, RoomInTheBufferOnlyForTheFullyBufferedStream) {
    PipeStream line(_IOLBF), block(_IOFBF);
    BlockOut b(block.fp);
    putbytes("a", 1, line.fp);
    EXPECT_EQ(putroom(line.fp, 4), nullptr);
    putbytes("a", 1, block.fp);
    char *room = putroom(block.fp, 24);
    ASSERT_NE(room, nullptr);
    memcpy(room, "123\0xyz", 8);  // bytes past those counted stay out of the output
    putdone(block.fp, 3);
    putbytes("b", 1, block.fp);
    EXPECT_EQ(putroom(block.fp, sizeof block.buf), nullptr);
    fflush(block.fp);
    EXPECT_EQ(block.arrived(), "a123b");
}

} // namespace
