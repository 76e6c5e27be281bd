// Micro-benchmarks of the engine's hot parts: record reader, field splitter,
// the join's one-pass record scan, key building and the master index. Figures in bytes or items per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv_generator.h"
#include "field_list.h"
#include "join_key.h"
#include "output_record.h"
#include "master_index.h"
#include "master_index_access.h"
#include "plain_record.h"
#include "record_reader.h"

namespace {

using tabweld::bench::KeyKind;
using tabweld::bench::TableShape;
using tabweld::testing::findRecord;
using tabweld::testing::insertRecord;

// A generated base table of 200,000 records, 8 columns, in a temporary file.
const std::string& baseFile() {
    // The static is set up on the first call, so the benchmarks share one file and main can find
    // its name again.
    static const std::string path = [] {
        char templ[] = "/tmp/tabweld-micro-XXXXXX";
        // mkstemp creates the file and puts its unique name into templ; writeTable then reopens it
        // by that name, so the descriptor is not needed.
        const int fd = mkstemp(templ);
        close(fd);
        TableShape shape;
        shape.records = 200000;
        shape.columns = 8;
        // Ids are drawn modulo keySpace, so it must not be zero. With 200,000 draws from 100,000
        // ids, an id turns up twice on average. A record averages 73 bytes: an 8-byte key, seven
        // fields averaging 8, seven commas and CR LF.
        shape.keySpace = 100000;
        tabweld::bench::writeTable(templ, shape);
        return std::string(templ);
    }();
    return path;
}

// Copies the whole table into memory, so that the benchmarks working on records time no file
// reading.
std::vector<std::string> records() {
    std::vector<std::string> out;
    const int fd = open(baseFile().c_str(), O_RDONLY);
    tabweld::RecordReader reader(fd);
    std::string_view record;
    while (reader.readRecord(&record) == tabweld::RecordReader::Result::kRecord) out.emplace_back(record);
    close(fd);
    return out;
}

void BM_ReadRecord(benchmark::State& state) {
    int64_t bytes = 0;
    for (auto _ : state) {
        // Reading uses up the descriptor, so each iteration opens the file anew; opening and
        // closing are part of the time.
        const int fd = open(baseFile().c_str(), O_RDONLY);
        tabweld::RecordReader reader(fd);
        std::string_view record;
        while (reader.readRecord(&record) == tabweld::RecordReader::Result::kRecord) {
            bytes += static_cast<int64_t>(record.size());
        }
        close(fd);
    }
    // The library divides this by the time of the whole run, so it has to be the total over all
    // iterations, not the bytes of one pass.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadRecord)->Unit(benchmark::kMillisecond);

void BM_SplitRecord(benchmark::State& state) {
    const std::vector<std::string> all = records();
    tabweld::FieldList fields;
    // The limit of fields to split: 3 stops early in the table's 8 columns, 8 takes them all.
    const size_t limit = static_cast<size_t>(state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& r : all) {
            fields.splitRecord(r, limit);
            // Using a field keeps the compiler from dropping the split as work without a result.
            benchmark::DoNotOptimize(fields.fieldAt(1));
            bytes += static_cast<int64_t>(r.size());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SplitRecord)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

// The join's one-pass scan (record end and fields up to the limit) over the
// whole table in memory: what BM_ReadRecord and BM_SplitRecord do in two.
void BM_ScanPlainRecords(benchmark::State& state) {
    std::string bytes;
    // The records are joined with nothing in between, so the scan relies on each bringing its own
    // line end.
    for (const std::string& r : records()) bytes += r;
    const size_t limit = static_cast<size_t>(state.range(0));
    tabweld::FieldList fields;
    int64_t scanned = 0;
    for (auto _ : state) {
        std::string_view rest = bytes;
        bool needsSplit = false;
        // A length of zero ends the pass; otherwise the view moves past the record, and bytes
        // itself stays whole for the next iteration.
        while (const size_t length = tabweld::scanPlainRecord(rest, limit, &fields, &needsSplit)) {
            benchmark::DoNotOptimize(fields.fieldAt(1));
            rest.remove_prefix(length);
        }
        // Bytes left over when the scan stops early are not counted, so they cannot inflate the
        // rate.
        scanned += static_cast<int64_t>(bytes.size() - rest.size());
    }
    state.SetBytesProcessed(scanned);
}
BENCHMARK(BM_ScanPlainRecords)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_BuildKey(benchmark::State& state) {
    const std::vector<std::string> all = records();
    const std::vector<int32_t> columns = state.range(0) == 1 ? std::vector<int32_t>{1} : std::vector<int32_t>{1, 2};
    tabweld::FieldList fields;
    std::string scratch;
    std::vector<tabweld::FieldList> split(1);
    int64_t items = 0;
    for (auto _ : state) {
        for (const std::string& r : all) {
            // The split is timed too, but with the same limit for one and two key columns, so the
            // difference between the two results comes from building the key.
            fields.splitRecord(r, 2);
            benchmark::DoNotOptimize(tabweld::buildKey(columns, fields, scratch));
            ++items;
        }
    }
    state.SetItemsProcessed(items);
}
BENCHMARK(BM_BuildKey)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

std::vector<std::string> keys(size_t n, bool numeric) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) {
        std::string key = numeric ? "" : "K";
        // Numeric keys run upwards from 100000 and keep six digits for n up to 900000. The others
        // jump about: i = 1 gives K654435747, i = 2 gives K308871487. They are distinct for n up
        // to 1000000007, a prime that does not divide the multiplier.
        key += std::to_string(numeric ? 100000 + i : i * 2654435761u % 1000000007u);
        out.push_back(std::move(key));
    }
    return out;
}

// Arguments: records, numeric keys, whether the final count is expected (as
// the master load judges it from the file's size) or the table just doubles.
void BM_IndexInsert(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::vector<std::string> all = keys(n, state.range(1) != 0);
    const std::vector<std::string_view> values = {"value"};
    for (auto _ : state) {
        // Every iteration fills a new index, as a second round on the same one would meet keys it
        // already holds. Building and destroying the index are timed with the inserts.
        tabweld::MasterIndex index;
        if (state.range(2) != 0) index.expectRecords(n);
        for (const std::string& k : all) insertRecord(index, k, values);
        benchmark::DoNotOptimize(index.recordCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// The last two sets differ only in the expected count, so comparing them shows what announcing it
// in advance saves.
BENCHMARK(BM_IndexInsert)
    ->Args({200000, 0, 0})
    ->Args({200000, 1, 0})
    ->Args({2000000, 0, 0})
    ->Args({2000000, 0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_IndexFind(benchmark::State& state) {
    const std::vector<std::string> all = keys(static_cast<size_t>(state.range(0)), false);
    const std::vector<std::string_view> values = {"value"};
    tabweld::MasterIndex index;
    for (const std::string& k : all) insertRecord(index, k, values);
    tabweld::MasterValues found(nullptr);
    uint64_t probe = 0;
    for (auto _ : state) {
        // A linear congruential step picks the next key at little cost. Its low bits repeat after
        // short periods, so the top 31 are used, enough to reach all 2,000,000 keys. The probes
        // are taken from the inserted keys, so misses are not measured.
        probe = probe * 6364136223846793005ull + 1442695040888963407ull;
        benchmark::DoNotOptimize(findRecord(index, all[(probe >> 33) % all.size()], &found));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_IndexFind)->Arg(200000)->Arg(2000000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The benchmarks open the file by name again and again, so it can go only after they have all
    // run.
    std::remove(baseFile().c_str());
    return 0;
}
