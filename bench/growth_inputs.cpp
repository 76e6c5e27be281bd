// The growth runs' own inputs: their records, and the sizes, kept bytes and
// output bytes counted while they are written.
#include "growth_inputs.h"

#include <cstdio>
#include <random>
#include <string_view>

#include "record_writer.h"

namespace tabweld::bench {
namespace {

constexpr uint64_t kLargeValueRecords = 400;

// The value of the large values master's record i: 1,000 to 59,999 bytes,
// spread over the records by a multiplier prime to the span.
size_t largeValueBytes(uint64_t i) { return 1000 + static_cast<size_t>((i * 7919) % 59000); }

std::string decimal(uint64_t n) { return std::to_string(n); }

GeneratedFile finish(const std::string& path, RecordWriter& w) {
    w.close();
    GeneratedFile file;
    file.path = path;
    file.bytes = w.bytes();
    file.records = w.records;
    file.keptBytes = w.keptBytes;
    file.storedRecords = w.storedRecords;
    return file;
}

}  // namespace

GeneratedFile writeExpansionMaster(const std::string& path, uint64_t records) {
    RecordWriter w(path);
    char maker[32], note[32];
    for (uint64_t i = 0; i < records; ++i) {
        const std::string number = decimal(i), key = RecordWriter::key(i), price = decimal(i % 9999);
        std::snprintf(maker, sizeof maker, "maker%05llu", static_cast<unsigned long long>(i % 99999));
        std::snprintf(note, sizeof note, "note-%llu", static_cast<unsigned long long>(i * 7));
        const std::string_view makerText(maker), noteText(note);
        w.add({number, key, price, makerText, noteText},
              2 * key.size() + number.size() + price.size() + makerText.size() + noteText.size());
    }
    return finish(path, w);
}

GeneratedFile writeCodes(const std::string& path, uint64_t records, uint64_t keySpace) {
    RecordWriter w(path);
    std::mt19937_64 random(11);
    for (uint64_t i = 0; i < records; ++i) w.add({RecordWriter::key(random() % keySpace)}, 0);
    return finish(path, w);
}

GeneratedFile writeLargeValuesMaster(const std::string& path) {
    RecordWriter w(path);
    for (uint64_t i = 0; i < kLargeValueRecords; ++i) {
        const std::string key = RecordWriter::key(i);
        w.add({key, std::string(largeValueBytes(i), 'v')}, key.size() + largeValueBytes(i));
    }
    return finish(path, w);
}

GeneratedFile writeLargeValuesBase(const std::string& path, uint64_t records) {
    RecordWriter w(path);
    std::mt19937_64 random(13);
    uint64_t output = 0;
    for (uint64_t i = 0; i < records; ++i) {
        const uint64_t id = random() % kLargeValueRecords;
        const std::string key = RecordWriter::key(id), number = decimal(i);
        w.add({key, number}, 0);
        // B1, M2, B2: the key, the master's value and the record number,
        // two commas and CR LF; no field needs quoting, none is changed.
        output += key.size() + largeValueBytes(id) + number.size() + 4;
    }
    GeneratedFile file = finish(path, w);
    file.outputBytes = output;
    return file;
}

GeneratedFile writeShortKeys(const std::string& path, uint64_t records) {
    RecordWriter w(path);
    char key[16];
    for (uint64_t i = 0; i < records; ++i) {
        // Distinct below 10^9 records: 7919 is prime to 10^9.
        std::snprintf(key, sizeof key, "%09llu", static_cast<unsigned long long>((i * 7919 + 13) % 1000000000));
        w.add({key}, 9);
    }
    return finish(path, w);
}

GeneratedFile writeShortKeyBase(const std::string& path) {
    RecordWriter w(path);
    w.add({"000000013", "x"}, 0);
    GeneratedFile file = finish(path, w);
    file.outputBytes = file.bytes;  // B1 and B2: the record as it is
    return file;
}

GeneratedFile writeLongFieldBase(const std::string& path, uint64_t records) {
    RecordWriter w(path);
    std::string field(kLongFieldBytes, 'k');
    char number[24];
    for (uint64_t i = 0; i < records; ++i) {
        std::snprintf(number, sizeof number, "%07llu", static_cast<unsigned long long>(i));
        field.replace(0, 7, number);
        w.add({field, std::string_view(number)}, 0);
    }
    return finish(path, w);
}

GeneratedFile writeSmallMaster(const std::string& path) {
    RecordWriter w(path);
    for (uint64_t i = 0; i < 1000; ++i) {
        const std::string key = RecordWriter::key(i);
        w.add({key, "v"}, key.size() + 1);
    }
    return finish(path, w);
}

}  // namespace tabweld::bench
