// Near misses: why a base key found no master key although one looks the
// same. A base key and a master key are near by a kind when, normalized
// field by field in that one way, they are equal:
//   quotes  a pair of double quotes around a field is taken off;
//   spaces  half-width and full-width spaces at a field's start and end;
//   width   full-width ASCII letters, digits and signs (and the full-width
//           space) read as their half-width forms;
//   zeros   the leading zeros of a field of ASCII digits alone ("007" is
//           "7", "000" is "0");
//   case    ASCII letters read in upper case.
// Keys are bytes of code page 932, or of UTF-8 where both keys are valid
// UTF-8: a character's bytes are never taken apart (a Shift-JIS second byte
// that happens to be an ASCII letter stays as it is).
//
// The master keys the join compares have lost their field boundaries (the
// fields are joined with nothing between them), so a master key is split
// to fit the base key: near means some split of it into as many fields
// makes each pair of fields equal once normalized.
//
// NearMissSearch looks for the master keys near a list of unmatched base
// keys in one pass over the master keys. Every normalization only drops or
// folds characters, so a near pair is always equal under one coarse fold of
// the whole key (quotes, spaces and zeros dropped, widths and letter case
// folded): the search keeps the base keys by that fold, and a master key
// costs the hash of its fold (read in one pass over an ASCII key) and a bit
// of a small filter; the exact test runs only where the folds agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "key_list.h"
#include "report_wire.h"

namespace tabweld {

using report_wire::NearKind;

// The kinds in the order a pair is tried: the first that makes the keys
// equal names the near miss.
inline constexpr NearKind kNearKinds[] = {NearKind::kQuotes, NearKind::kSpaces, NearKind::kWidth,
                                          NearKind::kZeros, NearKind::kCase};

// True when the base key's fields and the master key (its fields joined)
// are near by `kind`; then *masterFields holds the master key split as it
// fits, views into masterKey.
bool nearBy(NearKind kind, const std::vector<std::string_view>& baseFields, std::string_view masterKey,
            std::vector<std::string_view>* masterFields);

// The first kind by which the keys are near, or none.
std::optional<NearKind> nearKindOf(const std::vector<std::string_view>& baseFields, std::string_view masterKey,
                                   std::vector<std::string_view>* masterFields);

// One near miss found.
struct NearMiss {
    size_t baseKey = 0;  // its index in the searched list
    NearKind kind = NearKind::kQuotes;
    std::vector<std::string> masterFields;
};

class NearMissSearch {
public:
    // Searches for the keys of `unmatched` (which must outlive the search:
    // the search keeps views of their fields).
    explicit NearMissSearch(const KeyList& unmatched);

    // Looks at one master key: each base key not yet explained that is near
    // it takes it. Returns false once every base key is explained, so the
    // caller may stop.
    bool offer(std::string_view masterKey);

    // The near misses found, by the base keys' order, at most `wanted`.
    std::vector<NearMiss> found(size_t wanted) const;

private:
    // Base keys of one fold beyond this many are not searched: a fold that
    // many keys share (keys of zeros and spaces) would test every one of
    // them against each master key of that fold.
    static constexpr size_t kKeysPerFold = 8;

    std::vector<std::vector<std::string_view>> fields_;  // per base key
    std::unordered_map<std::string, std::vector<uint32_t>> byFold_;
    // A bit per hash of a searched fold (foldHash): a master key whose fold
    // sets no bit here is near no base key. Most master keys are ASCII and
    // are hashed as they are read, without their fold being made.
    static constexpr int kFilterBits = 16;
    std::vector<uint64_t> filter_ = std::vector<uint64_t>((size_t{1} << kFilterBits) / 64);
    std::vector<std::optional<NearMiss>> found_;  // per base key
    size_t searched_ = 0;   // base keys in byFold_
    size_t explained_ = 0;  // of those, with a near miss
    std::string fold_;      // scratch for a master key's fold
    std::vector<std::string_view> split_;
};

}  // namespace tabweld
