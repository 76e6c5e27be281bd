// RecordWriter: record assembly, counting and buffered writing.
#include "record_writer.h"

#include <stdexcept>

namespace tabweld::bench {

RecordWriter::RecordWriter(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {
    if (f_ == nullptr) throw std::runtime_error("cannot create " + path);
}

RecordWriter::~RecordWriter() { close(); }

std::string RecordWriter::key(uint64_t i) {
    char text[32];
    // Seven digits is a minimum width: 42 gives K0000042, 8 bytes, but from 10,000,000 on the key
    // grows to 9 bytes.
    std::snprintf(text, sizeof text, "K%07llu", static_cast<unsigned long long>(i));
    return text;
}

std::string RecordWriter::nineByteKey(uint64_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "K%08llu", static_cast<unsigned long long>(i));
    return text;
}

void RecordWriter::add(std::initializer_list<std::string_view> fields, uint64_t kept, bool stored) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) buffer_ += ',';
        first = false;
        // Fields go in unquoted, so one holding a comma would read as two.
        buffer_ += field;
    }
    buffer_ += "\r\n";
    ++records;
    if (stored) ++storedRecords;
    keptBytes += kept;
    // Checked only after a whole record, so the buffer can pass 4 MiB by up to one record.
    if (buffer_.size() >= (size_t{1} << 22)) flush();
}

void RecordWriter::close() {
    // Makes a second call harmless, as when the destructor follows an explicit close.
    if (f_ == nullptr) return;
    flush();
    std::fclose(f_);
    f_ = nullptr;
}

void RecordWriter::flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), f_);
    // Added before the clear, so that bytes() gives the same total across a flush.
    written_ += buffer_.size();
    buffer_.clear();
}

}  // namespace tabweld::bench
