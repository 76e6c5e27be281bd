// Plain record scan: 16 bytes at a time, one compare per byte class, the
// separators before the record's LF taken from a bit mask.
#include "plain_record.h"

#include <algorithm>

#include "record_end.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tabweld {
namespace {

// The scan's state: where the next field starts and how many are still
// wanted (0 once splitting is over: done, or a quote met).
struct Splitter {
    FieldList* fields;
    const char* fieldStart;
    size_t wanted;
    bool quoted = false;

    // A "," or a quote at p.
    void separator(const char* p) {
        if (*p == '"') {
            quoted = true;
            wanted = 0;
            return;
        }
        fields->addField(std::string_view(fieldStart, static_cast<size_t>(p - fieldStart)));
        fieldStart = p + 1;
        --wanted;
    }
};

}  // namespace

size_t scanPlainRecord(std::string_view bytes, size_t maxFields, FieldList* fields, bool* needsSplit) {
    const char* const begin = bytes.data();
    const char* const end = begin + std::min(bytes.size(), kMaxRecordBytes);
    fields->freeFieldList();
    Splitter split{fields, begin, maxFields};
    const char* p = begin;
    const char* lineEnd = nullptr;  // the first LF or NUL
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, nul))));
        if (split.wanted != 0) {
            unsigned separators = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, comma), _mm_cmpeq_epi8(chunk, quote))));
            // Only the separators before the line's end belong to it.
            if (ends != 0) separators &= (ends & (0u - ends)) - 1;
            while (separators != 0 && split.wanted != 0) {
                split.separator(p + __builtin_ctz(separators));
                separators &= separators - 1;
            }
        }
        if (ends != 0) {
            lineEnd = p + __builtin_ctz(ends);
            break;
        }
        p += 16;
    }
#endif
    if (lineEnd == nullptr) {
        for (; p != end; ++p) {
            if (*p == '\n' || *p == '\0') {
                lineEnd = p;
                break;
            }
            if (split.wanted != 0 && (*p == ',' || *p == '"')) split.separator(p);
        }
    }
    // Not plain: no line end within reach, a NUL, or an LF without CR.
    if (lineEnd == nullptr || *lineEnd == '\0' || lineEnd == begin || lineEnd[-1] != '\r') return 0;
    // The field that runs to the record's end loses its CR LF.
    if (split.wanted != 0) fields->addField(std::string_view(split.fieldStart, static_cast<size_t>(lineEnd - 1 - split.fieldStart)));
    *needsSplit = split.quoted;
    return static_cast<size_t>(lineEnd - begin) + 1;
}

}  // namespace tabweld
