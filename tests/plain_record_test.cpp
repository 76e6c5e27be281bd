// The one-pass scan of plain records, checked against RecordReader
// followed by FieldList::splitRecord: same length, same fields, for every
// limit of columns; and every record that is not plain left to the reader.
#include "plain_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "field_list.h"
#include "fields_text.h"
#include "record_reader.h"

namespace tabweld {
namespace {

using testing::bracketed;

// What the scan must agree with: the record the reader takes off `bytes`
// (a final piece) and its fields split up to maxFields.
struct Expected {
    size_t length = 0;
    std::string fields;
};
Expected byReader(const std::string& bytes, size_t maxFields) {
    RecordReader reader(bytes, true);
    std::string_view record;
    Expected e;
    if (reader.readRecord(&record) != RecordReader::Result::kRecord) return e;
    FieldList fields;
    fields.splitRecord(record, maxFields);
    e.length = reader.readOffset();
    e.fields = bracketed(fields);
    return e;
}

// Scans and, where the scan leaves the split to its caller, splits as the
// join does.
Expected byScan(const std::string& bytes, size_t maxFields, bool* plain) {
    FieldList fields;
    bool needsSplit = false;
    Expected e;
    e.length = scanPlainRecord(bytes, maxFields, &fields, &needsSplit);
    *plain = e.length != 0;
    if (e.length != 0 && needsSplit) fields.splitRecord(std::string_view(bytes).substr(0, e.length), maxFields);
    e.fields = bracketed(fields);
    return e;
}

struct ScanCase {
    const char* name;
    std::string bytes;
    bool plain;  // the scan takes it itself
};

std::string longField(size_t n) { return std::string(n, 'x'); }

const ScanCase kCases[] = {
    {"Simple", "a,b,c\r\nnext\r\n", true},
    {"EmptyRecord", "\r\nnext\r\n", true},
    {"TrailingComma", "a,b,\r\n", true},
    {"OnlyCommas", ",,\r\n", true},
    {"SeparatorsAcrossSixteenBytes", "0123456789abcde,0123456789abcdef,x,y\r\n", true},
    {"LineEndOnSixteenByteBorder", "0123456789abcd\r\nz\r\n", true},
    {"LineEndOnThirtyTwoByteBorder", "0123456789abcdef0123456789abcd\r\nz\r\n", true},
    {"SeparatorAfterLineEndInChunk", "0123456789,1234\r\n,,,,\"\r\n", true},
    {"LongRecord", longField(100) + "," + longField(70) + "\r\n", true},
    {"QuotedComma", "\"x,y\",z\r\n", true},
    {"QuoteAfterManyFields", "a,b,c,d,\"e,f\"\r\n", true},
    {"QuoteNeverClosed", "\"abc,def\r\n", true},
    {"CrAloneInField", "a\rb,c\r\n", true},
    {"BareLfJoinsNextLine", "a,b\nc,d\r\n", false},
    {"BareLfFirst", "\na\r\n", false},
    {"NulInLine", std::string("a,\0b\r\n", 6), false},
    {"NulAfterSixteen", std::string("0123456789abcdefg,\0\r\n", 21), false},
    {"NoLineEnd", "a,b,c", false},
    {"LongestRecord", longField(63997) + "\r\n", true},
    {"OneByteTooLong", longField(63998) + "\r\n", false},
};

class PlainRecordTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PlainRecordTest, AgreesWithReaderAndSplitter) {
    const ScanCase& c = GetParam();
    for (size_t maxFields : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{1000}}) {
        SCOPED_TRACE("limit " + std::to_string(maxFields));
        bool plain = false;
        const Expected scanned = byScan(c.bytes, maxFields, &plain);
        EXPECT_EQ(plain, c.plain);
        if (!plain) continue;
        const Expected read = byReader(c.bytes, maxFields);
        EXPECT_EQ(scanned.length, read.length);
        EXPECT_EQ(scanned.fields, read.fields);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlainRecordTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random records of the bytes that matter, at every alignment: whatever the
// scan takes must be what the reader and splitter make of it.
// Random records of the bytes that matter, at every length and position
// around the 32-byte chunks: whatever the scan takes must be what the reader
// and splitter make of it.
TEST(PlainRecordTest, RandomRecordsAgree) {
    const char alphabet[] = {'a', ',', '"', '\r', '\n', 'b', ',', 'c', '\r', '\n'};
    std::mt19937 random(7);
    size_t plainSeen = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string bytes;
        const size_t n = random() % 100;
        for (size_t k = 0; k < n; ++k) bytes += alphabet[random() % sizeof alphabet];
        bytes += "\r\n";
        const size_t maxFields = 1 + random() % 6;
        bool plain = false;
        const Expected scanned = byScan(bytes, maxFields, &plain);
        if (!plain) continue;
        ++plainSeen;
        const Expected read = byReader(bytes, maxFields);
        ASSERT_EQ(scanned.length, read.length) << ::testing::PrintToString(bytes);
        ASSERT_EQ(scanned.fields, read.fields) << ::testing::PrintToString(bytes);
    }
    EXPECT_GT(plainSeen, 1000u);  // the comparison was not vacuous
}

}  // namespace
}  // namespace tabweld
