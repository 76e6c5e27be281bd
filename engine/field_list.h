// FieldList: the fields of the record being processed, as views into its text.
//
// splitRecord cuts a record into fields with nextField, taking off the CR LF
// that ends the last field, and can stop after the highest column a caller
// needs. The views point into the record text and are valid as long as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tabweld {

class FieldList {
public:
    // Replaces the list by the first maxFields fields of record (all of them
    // by default). Reuses its storage: no allocation once warmed up.
    void splitRecord(std::string_view record, size_t maxFields = static_cast<size_t>(-1));

    // The field with the 1-based column number, or nullptr when the record
    // has fewer fields (or fewer were split).
    const std::string_view* fieldAt(size_t column) const {
        return column - 1 < fields_.size() ? &fields_[column - 1] : nullptr;
    }

    size_t size() const { return fields_.size(); }

    // Empties the list.
    void freeFieldList() { fields_.clear(); }
    // Adds a field found by a scan of its own (scanPlainRecord).
    void addField(std::string_view field) {
        fields_.emplace_back();
        storeView(&fields_.back(), field);
    }

private:
    // Stores a view with one 16-byte store, made in registers, where SSE2
    // and the layout of libstdc++'s string_view (length, then pointer) are
    // known. A field is mostly read right after it was added, as one 16-byte
    // load; the processor passes a stored value on to such a load only from
    // one store that covers it, and makes the load wait for the cache
    // otherwise.
    static void storeView(std::string_view* to, std::string_view view) {
#if defined(__SSE2__) && defined(__GLIBCXX__)
        static_assert(sizeof(__m128i) == sizeof(std::string_view));
        const __m128i both = _mm_set_epi64x(static_cast<long long>(reinterpret_cast<uintptr_t>(view.data())),
                                            static_cast<long long>(view.size()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), both);
#else
        *to = view;
#endif
    }

    std::vector<std::string_view> fields_;
};

}  // namespace tabweld
