// Plain record scan: 32 bytes at a time, one compare per byte class, the
// separators before the record's LF taken from a bit mask.
#include "plain_record.h"

#include <algorithm>
#include <cstdint>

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

    // The separators flagged in `mask` (bit i: byte i of the chunk at p).
    void separators(const char* p, uint32_t mask) {
        while (mask != 0 && wanted != 0) {
            separator(p + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
};

// The masks of one chunk: line ends (LF, NUL) and separators (",", quote).
struct Masks {
    uint32_t ends;
    uint32_t separators;
};

// One chunk width of the scan: Chunk::kBytes bytes at a time, masks from
// Chunk::masks. The rest (fewer bytes than a chunk) is scanned byte by byte.
template <typename Chunk>
size_t scan(std::string_view bytes, size_t maxFields, FieldList* fields, bool* needsSplit) {
    const char* const begin = bytes.data();
    const char* const end = begin + std::min(bytes.size(), kMaxRecordBytes);
    fields->freeFieldList();
    Splitter split{fields, begin, maxFields};
    const char* p = begin;
    const char* lineEnd = nullptr;  // the first LF or NUL
    // The block was read in on another core: its bytes are asked for a
    // kilobyte ahead: the scan then waits on them far less than with the
    // processor's own prefetching alone. Once per record, not per 32 bytes:
    // the lines a long record's prefetches skip, the processor's own
    // prefetching follows, and a prefetch per turn saved nothing measurable
    // on short records nor on long ones.
    __builtin_prefetch(begin + 1024);
    while (Chunk::kBytes != 0 && end - p >= static_cast<std::ptrdiff_t>(Chunk::kBytes)) {
        const Masks m = Chunk::masks(p, split.wanted != 0);
        if (split.wanted != 0) {
            // Only the separators before the line's end belong to it.
            split.separators(p, m.ends != 0 ? m.separators & ((m.ends & (0u - m.ends)) - 1) : m.separators);
        }
        if (m.ends != 0) {
            lineEnd = p + __builtin_ctz(m.ends);
            break;
        }
        p += Chunk::kBytes;
    }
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
    if (split.wanted != 0) {
        fields->addField(std::string_view(split.fieldStart, static_cast<size_t>(lineEnd - 1 - split.fieldStart)));
    }
    *needsSplit = split.quoted;
    return static_cast<size_t>(lineEnd - begin) + 1;
}

#ifdef __SSE2__
// 32 bytes at a time as two SSE2 registers (SSE2 is part of x86-64): one
// loop turn and one pass over the masks per 32 bytes.
struct Chunk {
    static constexpr size_t kBytes = 32;
    static Masks masks(const char* p, bool withSeparators) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i nul = _mm_setzero_si128();
        Masks m;
        m.ends = join(_mm_or_si128(_mm_cmpeq_epi8(low, lf), _mm_cmpeq_epi8(low, nul)),
                      _mm_or_si128(_mm_cmpeq_epi8(high, lf), _mm_cmpeq_epi8(high, nul)));
        m.separators = 0;
        if (withSeparators) {
            const __m128i comma = _mm_set1_epi8(',');
            const __m128i quote = _mm_set1_epi8('"');
            m.separators = join(_mm_or_si128(_mm_cmpeq_epi8(low, comma), _mm_cmpeq_epi8(low, quote)),
                                _mm_or_si128(_mm_cmpeq_epi8(high, comma), _mm_cmpeq_epi8(high, quote)));
        }
        return m;
    }
    static uint32_t join(__m128i low, __m128i high) {
        return static_cast<uint32_t>(_mm_movemask_epi8(low)) |
               (static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16);
    }
};
#else
// Elsewhere byte by byte.
struct Chunk {
    static constexpr size_t kBytes = 0;
    static Masks masks(const char*, bool) { return {}; }
};
#endif

}  // namespace

size_t scanPlainRecord(std::string_view bytes, size_t maxFields, FieldList* fields, bool* needsSplit) {
    return scan<Chunk>(bytes, maxFields, fields, needsSplit);
}

}  // namespace tabweld
