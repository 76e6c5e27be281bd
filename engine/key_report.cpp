// The run's key report: the first keys of a kind, and the lines written
// once the run has completed.
#include "key_report.h"

#include "near_miss.h"
#include "report_wire.h"

namespace tabweld {

void FirstKeys::offer(const std::vector<std::string_view>& fields) {
    // offered_ counts records, repeated keys included: with limits of 1000 records and 20 keys, a
    // thousand records of one key end the looking with a single key listed.
    if (done()) return;
    ++offered_;
    // Joined without a separator, as KeyList::joined gives it: the fields "ab", "c" and "a", "bc"
    // make one key, and the list keeps the fields that came first.
    std::string joined;
    for (std::string_view field : fields) joined.append(field);
    if (seen_.insert(std::move(joined)).second) list_.add(fields);
}

namespace {

// A key's line, unless it would be longer than a reader takes.
void addExample(std::string* text, std::string_view word, const std::vector<std::string_view>& key) {
    std::string line = report_wire::exampleLine(word, key);
    if (line.size() <= report_wire::kLongestLine) text->append(line);
}

void addExamples(std::string* text, std::string_view word, const KeyList& keys) {
    // A key whose line is too long still uses up its place: with 25 keys and one such among the
    // first 20, 19 lines are written.
    for (size_t i = 0; i < keys.size() && i < kReportExamples; ++i) addExample(text, word, keys.key(i));
}

}  // namespace

std::string keyReportText(const KeyCounts& counts, const MasterKeyReport& master, const FirstKeys& unmatched,
                          const MasterIndex& index) {
    using namespace report_wire;
    std::string text = countLine(kMatchedWord, counts.matched);
    text += countLine(kUnmatchedWord, counts.unmatched);
    text += countLine(kDuplicatesWord, counts.duplicates);
    addExamples(&text, kDuplicateWord, master.duplicates.keys());
    if (counts.unmatched == 0) return text;
    addExamples(&text, kUnmatchedWord, unmatched.keys());
    NearMissSearch search(unmatched.keys());
    // The result of offer goes straight back to forEachKey, which ends its walk over the master
    // records at the first false.
    index.forEachKey([&](std::string_view key) { return search.offer(key); });
    for (const NearMiss& miss : search.found(kReportExamples)) {
        const std::vector<std::string_view> masterKey(miss.masterFields.begin(), miss.masterFields.end());
        std::string line = nearLine(miss.kind, unmatched.keys().key(miss.baseKey), masterKey);
        if (line.size() <= kLongestLine) text += line;
    }
    addExamples(&text, kMasterWord, master.stored.keys());
    return text;
}

}  // namespace tabweld
