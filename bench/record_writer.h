// A buffered writer of generated CSV records that counts, as it writes, what
// the benchmarks set memory against: records, the records a master index
// stores (the first of each key) and the bytes it keeps (keys and values).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tabweld::bench {

class RecordWriter {
public:
    explicit RecordWriter(const std::string& path);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // "K" and seven digits, and "K" and eight digits (a 9-byte key).
    static std::string key(uint64_t i);
    static std::string nineByteKey(uint64_t i);

    // A record of fields joined by commas and ended by CR LF; `kept` of its
    // bytes count as kept, and it is stored unless its key came before.
    void add(std::initializer_list<std::string_view> fields, uint64_t kept, bool stored = true);
    uint64_t bytes() const { return written_ + buffer_.size(); }
    // Writes what is buffered and closes the file (also on destruction).
    void close();

    uint64_t records = 0;
    uint64_t storedRecords = 0;
    uint64_t keptBytes = 0;

private:
    void flush();
    std::FILE* f_;
    std::string buffer_;
    uint64_t written_ = 0;
};

}  // namespace tabweld::bench
