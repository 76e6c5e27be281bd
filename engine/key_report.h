// The run's key report: what the report channel (report_channel.h) tells
// after a run that completed, in the lines of report_wire.h. Its parts are
// gathered while the run goes, only when the channel is on:
//   - the count of base records whose key was found (JoinCounts::matched),
//     the others, and the master records not stored because their key was
//     there already;
//   - the first keys of a kind, in file order (FirstKeys): the master
//     load's first stored keys and its duplicates, the join pass's
//     unmatched base keys. Only the first records of each kind are looked
//     at, so gathering costs a run nothing once they are seen, however many
//     more come;
//   - the near misses of the unmatched keys (near_miss.h), searched in one
//     pass over the master keys once the join has ended, and only when a key
//     went unmatched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "key_list.h"
#include "master_index.h"

namespace tabweld {

// The examples of each kind the report gives at most.
inline constexpr size_t kReportExamples = 20;
// The unmatched base records (and duplicate master records) whose keys are
// looked at: their distinct keys are the ones searched for near misses.
inline constexpr size_t kReportLookedAt = 1000;
// The master keys the report names when a key went unmatched, so that a
// reader sees what the master's keys look like.
inline constexpr size_t kReportMasterKeys = 5;

// The distinct keys of the first `records` records offered, at most `keys`
// of them, in the order offered.
class FirstKeys {
public:
    FirstKeys(size_t records, size_t keys) : records_(records), keys_(keys) {}
    // True once no more records are looked at.
    bool done() const { return offered_ >= records_ || list_.size() >= keys_; }
    // Looks at one record's key. Throws std::bad_alloc.
    void offer(const std::vector<std::string_view>& fields);
    const KeyList& keys() const { return list_; }

private:
    size_t records_;
    size_t keys_;
    size_t offered_ = 0;
    KeyList list_;
    std::unordered_set<std::string> seen_;  // the keys in list_, joined
};

// What the master load gathers for the report.
struct MasterKeyReport {
    FirstKeys stored{kReportMasterKeys, kReportMasterKeys};
    FirstKeys duplicates{kReportLookedAt, kReportExamples};
};

// The counts of the report.
struct KeyCounts {
    uint64_t matched = 0;
    uint64_t unmatched = 0;
    uint64_t duplicates = 0;
};

// The report's lines, with the near misses of `unmatched` looked for among
// the index's keys when there are unmatched records. Throws std::bad_alloc.
std::string keyReportText(const KeyCounts& counts, const MasterKeyReport& master, const FirstKeys& unmatched,
                          const MasterIndex& index);

}  // namespace tabweld
