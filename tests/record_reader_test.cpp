// Reading logical records: line joining, limits, NUL bytes, end of input.
#include "record_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "memory_file.h"

namespace tabweld {
namespace {

// Runs the reader until it stops and lists what it yielded: each record's
// text, then "<end>", "<not csv>", "<read error>" or "<need more>".
std::vector<std::string> readAll(RecordReader& reader) {
    std::vector<std::string> out;
    for (;;) {
        std::string_view record;
        switch (reader.readRecord(&record)) {
            case RecordReader::Result::kRecord:
                out.emplace_back(record);
                continue;
            case RecordReader::Result::kEndOfInput:
                out.push_back("<end>");
                return out;
            case RecordReader::Result::kNotCsv:
                out.push_back("<not csv>");
                return out;
            case RecordReader::Result::kReadError:
                out.push_back("<read error>");
                return out;
            case RecordReader::Result::kNeedMore:
                out.push_back("<need more>");
                return out;
        }
    }
}

std::vector<std::string> readAll(int fd) {
    RecordReader reader(fd, 4096);
    return readAll(reader);
}

// Reads the bytes from memory in two pieces cut at `cut`: the first piece is
// not final, so the record that reaches its end is taken up again, whole,
// together with the second piece.
std::vector<std::string> readInTwoPieces(const std::string& bytes, size_t cut) {
    RecordReader first(std::string_view(bytes).substr(0, cut), false);
    std::vector<std::string> out = readAll(first);
    if (out.back() != "<need more>") return out;
    out.pop_back();
    const std::string rest = bytes.substr(first.recordStart());
    RecordReader second(rest, true);
    const std::vector<std::string> tail = readAll(second);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

std::vector<std::string> readFromFile(const std::string& bytes) {
    const testing::MemoryFile file(bytes);
    return readAll(file.fd());
}

// The same through a pipe written in small pieces, so reads return short.
std::vector<std::string> readFromPipe(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        for (size_t i = 0; i < bytes.size(); i += 7) {
            const size_t n = std::min<size_t>(7, bytes.size() - i);
            if (write(fds[1], bytes.data() + i, n) != static_cast<ssize_t>(n)) break;
        }
        close(fds[1]);
    });
    std::vector<std::string> out = readAll(fds[0]);
    writer.join();
    close(fds[0]);
    return out;
}

using Records = std::vector<std::string>;

struct ReaderCase {
    std::string name;
    std::string bytes;
    Records yields;
};

// Names the case in test listings.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

const std::string kMaxLine(RecordReader::kMaxRecordBytes - 2, 'x');  // plus CR LF: 63999 bytes

std::vector<ReaderCase> readerCases() {
    return {
        {"TwoRecords", "a,b\r\nc,d\r\n", {"a,b\r\n", "c,d\r\n", "<end>"}},
        {"LastLineWithoutLineEnd", "a,b\r\nc,d", {"a,b\r\n", "<not csv>"}},
        {"CrOnlyLineEnds", "a,b\rc,d\r", {"<not csv>"}},
        {"BareLfFileIsOneRecord", "h1,h2\n1,2\n", {"h1,h2\n1,2\n", "<end>"}},
        {"JoinedLastLineNeedsNoLineEnd", "x\na,b", {"x\na,b", "<end>"}},
        {"JoinedLastLineEndingInComma", "x\na,", {"x\na,", "<end>"}},
        {"EmptyFile", "", {"<end>"}},
        {"BareLfInsideQuotesJoins", "\"a\nb\",c\r\nd\r\n", {"\"a\nb\",c\r\n", "d\r\n", "<end>"}},
        {"LoneLfStartsJoinedRecord", "\na\r\n", {"\na\r\n", "<end>"}},
        {"EmptyLineIsARecord", "\r\n\r\n", {"\r\n", "\r\n", "<end>"}},
        {"NulInFirstLine", "a\0b\r\n", {"<not csv>"}},
        {"NulAfterEarlierRecords", "ok\r\na\0b\r\n", {"ok\r\n", "<not csv>"}},
        // A NUL ends a joined line's text; the rest of that line is dropped,
        // and the record ends there because it no longer ends in a bare LF.
        {"NulInJoinedLine", std::string("a\nb\0junk\r\nc\r\n", 13), {"a\nb", "c\r\n", "<end>"}},
        {"NulAtStartOfJoinedLine", std::string("a\n\0junk\nb\r\n", 11), {"a\nb\r\n", "<end>"}},
        {"RecordOfExactly63999Bytes", kMaxLine + "\r\n" + "z\r\n", {kMaxLine + "\r\n", "z\r\n", "<end>"}},
        {"FirstLineOf64000Bytes", kMaxLine + "y\r\n", {"<not csv>"}},
        {"JoinedRecordOfExactly63999Bytes",
         "ab\n" + kMaxLine.substr(3) + "\r\n",
         {"ab\n" + kMaxLine.substr(3) + "\r\n", "<end>"}},
        {"JoinedRecordBeyond63999Bytes", "ab\n" + kMaxLine.substr(2) + "\r\n", {"<not csv>"}},
        {"JoinedRecordAtLimitThenEndOfInput", "a\n" + std::string(63997, 'y'),
         {"a\n" + std::string(63997, 'y'), "<end>"}},
    };
}

class RecordReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RecordReaderTest, FromRegularFile) { EXPECT_EQ(readFromFile(GetParam().bytes), GetParam().yields); }

TEST_P(RecordReaderTest, FromPipeInShortReads) { EXPECT_EQ(readFromPipe(GetParam().bytes), GetParam().yields); }

TEST_P(RecordReaderTest, FromMemory) {
    RecordReader reader(GetParam().bytes, true);
    EXPECT_EQ(readAll(reader), GetParam().yields);
}

TEST_P(RecordReaderTest, FromMemoryInTwoPiecesCutAnywhere) {
    const std::string& bytes = GetParam().bytes;
    const size_t step = bytes.size() > 200 ? 997 : 1;  // every cut of the short cases
    for (size_t cut = 0; cut <= bytes.size(); cut += step) {
        ASSERT_EQ(readInTwoPieces(bytes, cut), GetParam().yields) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecordReaderTest, ::testing::ValuesIn(readerCases()),
                         [](const auto& info) { return info.param.name; });

TEST(RecordReaderTest, ManyRecordsAcrossBlockBoundaries) {
    std::string bytes;
    Records expected;
    for (int i = 0; i < 5000; ++i) {
        std::string record = std::to_string(i) + ",v" + std::string(i % 37, 'q');
        record += (i % 5 == 0) ? "\nmore\r\n" : "\r\n";
        bytes += record;
        expected.push_back(record);
    }
    expected.push_back("<end>");
    EXPECT_EQ(readFromFile(bytes), expected);
    EXPECT_EQ(readFromPipe(bytes), expected);
}

TEST(RecordReaderTest, ReadErrorIsNotEndOfInput) {
    const int fd = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readAll(fd), Records{"<read error>"});
    close(fd);
}

}  // namespace
}  // namespace tabweld
