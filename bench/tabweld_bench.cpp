// make bench: generates the benchmark inputs, times TABWELD, `wc -l` of the
// base, cat and the peers installed from Debian (GNU sort + join, sqlite3,
// Miller) on the same files in the same run, and prints median wall time,
// CPU time over wall time (how busy the cores were), peak memory, MB/s and
// each row's ratio to `wc -l` of the base: a user-space scan of the same
// bytes, the floor a join that reads every base byte can approach. The
// cases: typical inner and left joins, a master of 2,000,000 records,
// 6-digit numeric keys, a wide base, a two-column key, and the expansion
// (codes joined to five master columns: output about five times the base).
// The runs of the engine, `wc -l` and cat (and, for every case after the
// typical one, the typical join, for the time per input byte) alternate, so
// that the ratios hold on a machine whose speed drifts.
//
// Then the growth runs: every case again at one and two times its base, and
// three joins timed there only (large master values, a master of millions
// of short keys read from a pipe, at one and two times the master, and base
// keys of 12 MB), each printed with its wall time, peak memory against its
// bound, time per MB of the grown input and of the output, and the ratio of
// the two times (above 2.3 marked not linear).
//
// Then the memory shapes: masters whose first records mislead a guess from
// the file's size (also millions of 9-byte keys), one key throughout, a
// hole, 40,000 M items over two and five columns, items naming 999 columns
// of a two-column master, and output records of 30 MB against two sizes of
// base. Every peak is set against 1.3 x (the master bytes kept + 10 bytes
// per record stored) + 32 MiB. The typical inner join is also timed with its
// progress channel on (TABWELD_PROGRESS_FD, a pipe drained by cat) and off,
// and with its report channel (TABWELD_REPORT_FD), in the same turns; the
// 2,000,000-record master with its report channel, and with a base whose
// keys are all quoted, so that the report's near-miss search runs at its
// largest. Figures only; nothing here passes or fails.
//
//   tabweld_bench ENGINE [--runs N] [--peer-runs N] [--dir DIR] [--quick] [--windows TABWELD.exe]
//                [--only TEXT]
//
// --quick divides the sizes by ten. --only runs just the cases and growth
// runs whose name holds TEXT (all the growth runs and nothing else when
// "growth" is given, the memory shapes only when "memory" is): for quick
// comparisons while working.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "csv_generator.h"
#include "growth_inputs.h"
#include "growth_table.h"
#include "measurement.h"
#include "record_writer.h"

namespace fs = std::filesystem;
using tabweld::bench::GeneratedFile;
using tabweld::bench::GrowthRun;
using tabweld::bench::GrowthSize;
using tabweld::bench::interleavedMedians;
using tabweld::bench::KeyKind;
using tabweld::bench::Measure;
using tabweld::bench::median;
using tabweld::bench::RecordWriter;
using tabweld::bench::writeCodes;
using tabweld::bench::writeExpansionMaster;
using tabweld::bench::writeLargeValuesBase;
using tabweld::bench::writeLargeValuesMaster;
using tabweld::bench::writeLongFieldBase;
using tabweld::bench::writeShortKeyBase;
using tabweld::bench::writeShortKeys;
using tabweld::bench::writeSmallMaster;
using tabweld::bench::TableShape;
using tabweld::bench::TableStats;
using tabweld::bench::writeTable;

namespace {

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quote(const fs::path& p) { return std::string("'") + p.string() + "'"; }

struct Files {
    fs::path base, master;
    TableStats baseStats, masterStats;
    // The base at twice its records, for the growth runs: the same shape
    // and seed, so that it begins with the records of the base.
    fs::path doubleBase;
    uint64_t doubleBaseBytes = 0;
};

struct Case {
    std::string name;
    const Files* files;
    std::string keys, items;
    bool left;
    bool peers;
    uint64_t keptMasterBytes;  // master key bytes plus the bytes of its M item columns
    uint64_t storedMasterRecords;  // every record: the generated keys are distinct
};

struct MemoryShape {
    std::string name;
    fs::path master;
    uint64_t records = 0;
    uint64_t stored = 0;
    uint64_t keptBytes = 0;
    std::string items;
    int expectedStatus = 0;  // 255: the master is no CSV file (a hole)
    fs::path base;
    uint64_t baseRecords = 0;
    std::string output;  // a file, or /dev/null for gigabytes of output
};

void printRow(const std::string& name, const std::string& command, const Measure& m, double inputMiB,
              double wcSeconds) {
    std::printf("| %-26s | %-16s | %8.3f | %8.2f | %9.1f | %7.0f | %7.2f |%s\n", name.c_str(), command.c_str(),
                m.seconds, m.cpuSeconds / m.seconds, m.peakMiB, inputMiB / m.seconds, m.seconds / wcSeconds,
                m.ok ? "" : " (failed)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE [--runs N] [--peer-runs N] [--dir DIR] [--quick] [--windows TABWELD.exe] [--only TEXT]\n", argv[0]);
        return 2;
    }
    tabweld::bench::setMeasuringProgram(fs::read_symlink("/proc/self/exe").string());
    if (std::string(argv[1]) == "--measure" && argc == 3) {
        const Measure m = tabweld::bench::measure(argv[2]);
        std::printf("%f %f %f %d\n", m.seconds, m.cpuSeconds, m.peakMiB, m.status);
        return 0;
    }
    const std::string engine = fs::absolute(argv[1]).string();
    int runs = 7;
    int peerRuns = 3;
    // The Windows engine, timed under Wine on the typical case.
    std::string windowsEngine;
    bool quick = false;
    std::string only;
    auto wanted = [&](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
    // The growth run of a join: also all of them when "growth" is given.
    auto growthWanted = [&](const std::string& name) { return only == "growth" || wanted(name); };
    fs::path dir;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--peer-runs" && i + 1 < argc) peerRuns = std::atoi(argv[++i]);
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--windows" && i + 1 < argc) windowsEngine = fs::absolute(argv[++i]).string();
        else if (a == "--quick") quick = true;
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
    }
    // A median needs a run at least.
    runs = std::max(runs, 1);
    peerRuns = std::max(peerRuns, 1);
    const bool ownDir = dir.empty();
    if (ownDir) {
        char templ[] = "/tmp/tabweld-bench-XXXXXX";
        dir = mkdtemp(templ);
    }
    fs::create_directories(dir);
    const uint64_t scale = quick ? 10 : 1;

    // The files of cases that are run, only; the doubled base only for
    // cases whose growth run is.
    auto makeFiles = [&](const std::string& name, TableShape base, TableShape master,
                         std::initializer_list<const char*> caseNames) {
        Files f;
        const bool growth = std::any_of(caseNames.begin(), caseNames.end(), growthWanted);
        if (!growth && std::none_of(caseNames.begin(), caseNames.end(), wanted)) return f;
        f.base = dir / (name + "_base.csv");
        f.master = dir / (name + "_master.csv");
        std::fprintf(stderr, "generating %s ...\n", name.c_str());
        f.baseStats = writeTable(f.base.string(), base);
        f.masterStats = writeTable(f.master.string(), master);
        if (growth) {
            f.doubleBase = dir / (name + "_base2x.csv");
            base.records *= 2;
            f.doubleBaseBytes = writeTable(f.doubleBase.string(), base).bytes;
        }
        return f;
    };
    auto baseShape = [&](uint64_t records, int columns, uint64_t masterRecords, KeyKind kind) {
        TableShape s;
        s.records = records / scale;
        s.columns = columns;
        s.keyColumn = 1;
        s.keyKind = kind;
        s.keySpace = masterRecords / scale * 10 / 7;  // 70 % of base records match
        s.seed = 11;
        return s;
    };
    auto masterShape = [&](uint64_t records, KeyKind kind) {
        TableShape s;
        s.records = records / scale;
        s.columns = 6;
        s.keyColumn = 2;
        s.keyKind = kind;
        s.master = true;
        s.headerPrefix = 'm';
        s.minFieldBytes = 3;
        s.maxFieldBytes = 10;
        s.seed = 29;
        return s;
    };

    const char* const kTypicalInner = "typical, inner";
    const char* const kTypicalLeft = "typical, left";
    const char* const kBigMaster = "master 2,000,000, inner";
    const char* const kNumeric = "6-digit numeric keys";
    const char* const kWide = "wide: 60 columns, 20 items";
    const char* const kTwoKey = "two-column key";
    const Files typical = makeFiles("typical", baseShape(2000000, 8, 200000, KeyKind::kAlphanumeric),
                                    masterShape(200000, KeyKind::kAlphanumeric), {kTypicalInner, kTypicalLeft});
    const Files bigMaster = makeFiles("bigmaster", baseShape(2000000, 8, 2000000, KeyKind::kAlphanumeric),
                                      masterShape(2000000, KeyKind::kAlphanumeric), {kBigMaster});
    const Files numeric = makeFiles("numeric6", baseShape(2000000, 8, 200000, KeyKind::kNumeric6),
                                    masterShape(200000, KeyKind::kNumeric6), {kNumeric});
    const Files wide = makeFiles("wide", baseShape(300000, 60, 200000, KeyKind::kAlphanumeric),
                                 masterShape(200000, KeyKind::kAlphanumeric), {kWide});
    const Files twoKey = makeFiles("twokey", baseShape(2000000, 8, 200000, KeyKind::kTwoColumn),
                                   masterShape(200000, KeyKind::kTwoColumn), {kTwoKey});

    // The expansion: codes drawn from the keys of a master of five columns,
    // joined to all five, so that the output is about five times the base.
    const char* const kExpansion = "expansion to 5 columns";
    Files expansion;
    GeneratedFile expansionMaster;
    if (wanted(kExpansion) || growthWanted(kExpansion)) {
        std::fprintf(stderr, "generating expansion ...\n");
        const uint64_t masterRecords = 100000 / scale;
        expansionMaster = writeExpansionMaster((dir / "expansion_master.csv").string(), masterRecords);
        const GeneratedFile codes = writeCodes((dir / "expansion_base.csv").string(), 1500000 / scale, masterRecords);
        expansion.base = codes.path;
        expansion.master = expansionMaster.path;
        expansion.baseStats.records = codes.records;
        expansion.baseStats.bytes = codes.bytes;
        expansion.masterStats.records = expansionMaster.records;
        expansion.masterStats.bytes = expansionMaster.bytes;
        if (growthWanted(kExpansion)) {
            const GeneratedFile doubleCodes =
                writeCodes((dir / "expansion_base2x.csv").string(), 3000000 / scale, masterRecords);
            expansion.doubleBase = doubleCodes.path;
            expansion.doubleBaseBytes = doubleCodes.bytes;
        }
    }

    // The joins timed in the growth runs only, each base (for the piped
    // master: master) at one and two times.
    const char* const kLargeValues = "large master values";
    const char* const kPipedMaster = "piped master of short keys";
    const char* const kLongKeys = "long base keys";
    GeneratedFile largeValuesMaster;
    GeneratedFile largeValuesBases[2];
    if (growthWanted(kLargeValues)) {
        std::fprintf(stderr, "generating large master values ...\n");
        largeValuesMaster = writeLargeValuesMaster((dir / "large_values_master.csv").string());
        for (uint64_t times : {1, 2}) {
            largeValuesBases[times - 1] = writeLargeValuesBase(
                (dir / ("large_values_base" + std::to_string(times) + "x.csv")).string(), times * 400000 / scale);
        }
    }
    GeneratedFile shortKeyBase;
    GeneratedFile shortKeyMasters[2];
    if (growthWanted(kPipedMaster)) {
        std::fprintf(stderr, "generating short keys ...\n");
        shortKeyBase = writeShortKeyBase((dir / "short_key_base.csv").string());
        for (uint64_t times : {1, 2}) {
            shortKeyMasters[times - 1] = writeShortKeys(
                (dir / ("short_keys" + std::to_string(times) + "x.csv")).string(), times * 3000000 / scale);
        }
    }
    GeneratedFile longKeysMaster;
    GeneratedFile longKeyBases[2];
    if (growthWanted(kLongKeys)) {
        std::fprintf(stderr, "generating long base keys ...\n");
        longKeysMaster = writeSmallMaster((dir / "long_keys_master.csv").string());
        for (uint64_t times : {1, 2}) {
            longKeyBases[times - 1] = writeLongFieldBase(
                (dir / ("long_keys_base" + std::to_string(times) + "x.csv")).string(), times * 500 / scale);
        }
    }
    // The generated files are written back to disk before anything is timed:
    // otherwise the kernel writes them back (about a gigabyte) in the middle
    // of the runs, on the same two cores, half a minute after they were made.
    ::sync();

    auto kept = [](const Files& f, std::initializer_list<int> mColumns) {
        uint64_t bytes = f.masterStats.keyBytes;
        if (f.masterStats.columnBytes.empty()) return bytes;  // a case not run
        for (int c : mColumns) bytes += f.masterStats.columnBytes[static_cast<size_t>(c - 1)];
        return bytes;
    };
    auto stored = [](const Files& f) { return f.masterStats.records; };
    // The peak memory a join is set against.
    auto boundMiB = [](uint64_t keptMasterBytes, uint64_t storedMasterRecords) {
        return 1.3 * static_cast<double>(keptMasterBytes + 10 * storedMasterRecords) / 1048576.0 + 32.0;
    };
    const std::string wideItems =
        "[B1,B3,B6,B9,B12,B15,B18,B21,B24,B27,B30,B33,B36,B39,B42,B45,B48,B60,M3,M6]";
    const std::vector<Case> cases = {
        {kTypicalInner, &typical, "(1)(2)", "[B1,B2,M3,B3]", false, true, kept(typical, {3}), stored(typical)},
        {kTypicalLeft, &typical, "(1)(2)", "[B1,B2,M3,B3]", true, false, kept(typical, {3}), stored(typical)},
        {kBigMaster, &bigMaster, "(1)(2)", "[B1,B2,M3,B3]", false, false, kept(bigMaster, {3}), stored(bigMaster)},
        {kNumeric, &numeric, "(1)(2)", "[B1,B2,M3,B3]", false, false, kept(numeric, {3}), stored(numeric)},
        {kWide, &wide, "(1)(2)", wideItems, false, false, kept(wide, {3, 6}), stored(wide)},
        {kTwoKey, &twoKey, "(1,2)(2,3)", "[B1,B2,M4,B3]", false, false, kept(twoKey, {4}), stored(twoKey)},
        {kExpansion, &expansion, "(1)(2)", "[B1,M3,M4,M5,M1,M2]", false, false, expansionMaster.keptBytes,
         expansionMaster.storedRecords},
    };

    std::printf("Runs: median of %d (engine, wc -l and cat, in turn), %d (peers). Inputs in %s.\n\n", runs, peerRuns,
                dir.c_str());
    std::printf("| %-26s | %-16s | %8s | %8s | %9s | %7s | %7s |\n", "case", "command", "wall s", "cpu/wall",
                "peak MiB", "MB/s", "x wc -l");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(18, '-').c_str(),
                std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), std::string(9, '-').c_str());

    const fs::path out = dir / "out.csv";
    // Each later case's runs alternate with runs of the typical case too, so
    // that its time per input byte compares with typical's in the same turns.
    std::string typicalCommand;
    double typicalBytes = 0;
    std::vector<std::string> notes;
    for (const Case& c : cases) {
        if (!wanted(c.name)) continue;
        const Files& f = *c.files;
        const double inputBytes = static_cast<double>(f.baseStats.bytes + f.masterStats.bytes);
        const double inputMiB = inputBytes / 1e6;
        const std::string engineCommand = quote(engine) + " " + quote(f.base) + " " + quote(f.master) + " " +
                                          quote(out) + " '" + c.keys + "' '" + c.items + "'" +
                                          (c.left ? " -L" : "") + " >/dev/null";
        std::vector<std::string> commands = {engineCommand,
                                             std::string("LC_ALL=C wc -l ") + quote(f.base) + " >/dev/null",
                                             std::string("cat ") + quote(f.base) + " " + quote(f.master) + " >/dev/null"};
        if (!typicalCommand.empty()) commands.push_back(typicalCommand);
        // The join again with descriptor 3 a pipe that cat drains (as the
        // dialog reads it): not named, then named by each channel's variable,
        // so that the runs differ in the channel alone. The typical join
        // with the progress and the report channel, the 2,000,000-record
        // master with the report channel.
        std::vector<const char*> channels;
        if (c.name == kTypicalInner) channels = {"TABWELD_PROGRESS_FD", "TABWELD_REPORT_FD"};
        if (c.name == kBigMaster) channels = {"TABWELD_REPORT_FD"};
        const size_t quietAt = commands.size();
        auto onPipe = [&](const std::string& variable, const fs::path& base) {
            return "{ " + variable + quote(engine) + " " + quote(base) + " " + quote(f.master) + " " + quote(out) +
                   " '" + c.keys + "' '" + c.items + "' 3>&1 >/dev/null; } | cat >/dev/null";
        };
        if (!channels.empty()) {
            commands.push_back(onPipe("", f.base));
            for (const char* variable : channels) commands.push_back(onPipe(std::string(variable) + "=3 ", f.base));
        }
        const std::vector<Measure> measured = interleavedMedians(commands, runs);
        const Measure& tabweld = measured[0];
        const Measure& wc = measured[1];
        const Measure& cat = measured[2];
        printRow(c.name, "TABWELD", tabweld, inputMiB, wc.seconds);
        printRow("", "wc -l (base)", wc, static_cast<double>(f.baseStats.bytes) / 1e6, wc.seconds);
        printRow("", "cat", cat, inputMiB, wc.seconds);
        if (!channels.empty()) {
            const Measure& quiet = measured[quietAt];
            printRow("", "TABWELD, fd 3", quiet, inputMiB, wc.seconds);
            for (size_t i = 0; i < channels.size(); ++i) {
                const Measure& with = measured[quietAt + 1 + i];
                const std::string variable = channels[i];
                const bool progress = variable == "TABWELD_PROGRESS_FD";
                printRow("", progress ? "TABWELD+progress" : "TABWELD+report", with, inputMiB, wc.seconds);
                char line[240];
                std::snprintf(line, sizeof line,
                              "%s: with the %s channel (%s=3, a pipe drained by cat) %.3f s against %.3f s "
                              "without it on the same pipe: %.3f x; peak %.1f MiB against %.1f MiB",
                              c.name.c_str(), progress ? "progress" : "report", variable.c_str(), with.seconds,
                              quiet.seconds, with.seconds / quiet.seconds, with.peakMiB, quiet.peakMiB);
                notes.emplace_back(line);
            }
        }
        // The near-miss search at its largest: every base key quoted, so
        // that no key matches and every key looked at is near a master key,
        // against the 2,000,000-record master; with the report channel and
        // without it.
        if (c.name == kBigMaster) {
            const fs::path quoted = dir / "bigmaster_base_quoted.csv";
            tabweld::bench::writeFirstFieldQuoted(f.base.string(), quoted.string());
            const std::vector<Measure> near =
                interleavedMedians({onPipe("", quoted), onPipe("TABWELD_REPORT_FD=3 ", quoted)}, runs);
            printRow("", "quoted base", near[0], inputMiB, wc.seconds);
            printRow("", "quoted+report", near[1], inputMiB, wc.seconds);
            char line[240];
            std::snprintf(line, sizeof line,
                          "%s, every base key quoted (nothing matches): the report with its near-miss search "
                          "%.3f s against %.3f s without it: %.3f x; peak %.1f MiB against %.1f MiB",
                          c.name.c_str(), near[1].seconds, near[0].seconds, near[1].seconds / near[0].seconds,
                          near[1].peakMiB, near[0].peakMiB);
            notes.emplace_back(line);
        }

        double perByteAgainstTypical = 0;  // unknown when typical was not run
        if (c.name == kTypicalInner) {
            typicalCommand = engineCommand;
            typicalBytes = inputBytes;
            perByteAgainstTypical = 1;
        } else if (!typicalCommand.empty()) {
            perByteAgainstTypical = (tabweld.seconds / inputBytes) / (measured[3].seconds / typicalBytes);
        }
        const double limitMiB = boundMiB(c.keptMasterBytes, c.storedMasterRecords);
        char perByte[64] = "time per input byte against typical not measured";
        if (perByteAgainstTypical > 0) {
            std::snprintf(perByte, sizeof perByte, "time per input byte %.2f x typical", perByteAgainstTypical);
        }
        char note[320];
        std::snprintf(note, sizeof note,
                      "%s: %.2f x wc -l of the base; CPU time / wall time %.2f on %u cores; %s; "
                      "peak %.1f MiB against 1.3 x (kept master bytes + 10 per record) + 32 MiB = %.1f MiB",
                      c.name.c_str(), tabweld.seconds / wc.seconds, tabweld.cpuSeconds / tabweld.seconds,
                      std::thread::hardware_concurrency(), perByte, tabweld.peakMiB, limitMiB);
        notes.emplace_back(note);

        if (!c.peers) continue;
        if (!windowsEngine.empty() && have("/usr/lib/wine/wine64")) {
            // A Wine prefix of its own, started once before the timing: the
            // figure is the engine's plus Wine's own overhead per run.
            const std::string wine = "WINEPREFIX=" + quote(dir / "wine") + " WINEDEBUG=-all /usr/lib/wine/wine64";
            if (std::system((wine + " wineboot --init >/dev/null 2>&1").c_str()) != 0) {
                std::printf("(wineboot failed: the first run includes the prefix set-up)\n");
            }
            const std::string windowsCommand = wine + " " + quote(windowsEngine) + " " + quote(f.base) + " " +
                                               quote(f.master) + " " + quote(out) + " '" + c.keys + "' '" + c.items +
                                               "'" + (c.left ? " -L" : "") + " >/dev/null";
            const Measure wm = median(windowsCommand, peerRuns);
            printRow("", "TABWELD.exe/Wine", wm, inputMiB, wc.seconds);
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s: TABWELD.exe under Wine takes %.2f x the time of the Linux build (Wine's start and "
                          "system call translation included)",
                          c.name.c_str(), wm.seconds / tabweld.seconds);
            notes.emplace_back(line);
        }
        struct Peer {
            const char* name;
            const char* program;
            std::string command;
        };
        const std::string b = quote(f.base), m = quote(f.master), o = quote(out);
        const std::string sortDir = quote(dir);
        const std::vector<Peer> peers = {
            {"sort + join", "join",
             std::string("export LC_ALL=C; sort -T ") + sortDir + " -t, -k2,2 " + m + " > " + quote(dir / "m.sorted") +
                 " && sort -T " + sortDir + " -t, -k1,1 " + b + " > " + quote(dir / "b.sorted") +
                 " && join -t, -1 1 -2 2 -o 1.1,1.2,2.3,1.3 " + quote(dir / "b.sorted") + " " +
                 quote(dir / "m.sorted") + " > " + o},
            {"sqlite3", "sqlite3",
             std::string("printf '%s\\n' '.mode csv' '.import ") + f.base.string() + " b' '.import " + f.master.string() +
                 " m' 'create index mi on m(m2);' '.output " + out.string() +
                 "' 'select c1,c2,m3,c3 from b join m on b.c1 = m.m2;' | sqlite3 :memory:"},
            {"Miller join", "mlr",
             std::string("mlr --csv join -j c1 -l m2 -r c1 -f ") + m + " then cut -o -f c1,c2,m3,c3 " + b + " > " + o},
        };
        for (const Peer& p : peers) {
            if (!have(p.program)) {
                std::printf("| %-26s | %-16s | not installed |\n", "", p.name);
                continue;
            }
            const Measure pm = median(p.command, peerRuns);
            printRow("", p.name, pm, inputMiB, wc.seconds);
            char line[160];
            std::snprintf(line, sizeof line, "%s: TABWELD is %.1f x faster than %s, with %.2f x its peak memory",
                          c.name.c_str(), pm.seconds / tabweld.seconds, p.name, tabweld.peakMiB / pm.peakMiB);
            notes.emplace_back(line);
        }
    }
    std::printf("\n");
    for (const std::string& n : notes) std::printf("- %s\n", n.c_str());

    // Growth runs: every case of the table above, then the joins timed here
    // only.
    auto joinCommand = [&](const std::string& base, const std::string& master, const std::string& output,
                           const std::string& keys, const std::string& items, bool left) {
        return quote(engine) + " " + quote(base) + " " + quote(master) + " " + quote(output) + " '" + keys + "' '" +
               items + "'" + (left ? " -L" : "") + " >/dev/null";
    };
    const std::string growthOutputs[2] = {(dir / "growth_1x.csv").string(), (dir / "growth_2x.csv").string()};
    std::vector<GrowthRun> growthRuns;
    for (const Case& c : cases) {
        if (!growthWanted(c.name)) continue;
        const Files& f = *c.files;
        const double bound = boundMiB(c.keptMasterBytes, c.storedMasterRecords);
        GrowthRun run{c.name, false, {}, {}, {}};
        run.once = {joinCommand(f.base, f.master, growthOutputs[0], c.keys, c.items, c.left), f.baseStats.bytes,
                    growthOutputs[0], 0, bound};
        run.twice = {joinCommand(f.doubleBase, f.master, growthOutputs[1], c.keys, c.items, c.left),
                     f.doubleBaseBytes, growthOutputs[1], 0, bound};
        growthRuns.push_back(run);
    }
    if (growthWanted(kLargeValues)) {
        // Gigabytes of output, thrown away: its bytes are computed.
        GrowthRun run{kLargeValues, false, {}, {}, {}};
        const double bound = boundMiB(largeValuesMaster.keptBytes, largeValuesMaster.storedRecords);
        GrowthSize* sizes[2] = {&run.once, &run.twice};
        for (int i = 0; i < 2; ++i) {
            const GeneratedFile& base = largeValuesBases[i];
            *sizes[i] = {joinCommand(base.path, largeValuesMaster.path, "/dev/null", "(1)(1)", "[B1,M2,B2]", false),
                         base.bytes, "", base.outputBytes, bound};
        }
        growthRuns.push_back(run);
    }
    if (growthWanted(kPipedMaster)) {
        GrowthRun run{kPipedMaster, true, {}, {}, "the master, read from a pipe (cat), doubles; base MB is the master's"};
        GrowthSize* sizes[2] = {&run.once, &run.twice};
        for (int i = 0; i < 2; ++i) {
            const GeneratedFile& master = shortKeyMasters[i];
            *sizes[i] = {"cat " + quote(master.path) + " | " +
                             joinCommand(shortKeyBase.path, "/dev/stdin", "/dev/null", "(1)(1)", "[B1,B2]", false),
                         master.bytes, "", shortKeyBase.outputBytes, boundMiB(master.keptBytes, master.storedRecords)};
        }
        growthRuns.push_back(run);
    }
    if (growthWanted(kLongKeys)) {
        // Column 1 named 200 times: every base key is 200 long fields. The
        // engine holds such a key while its record is worked on, in each
        // block in flight (its join threads, the cores up to 8, plus 2; at
        // least 4), twice: that is added to the bound.
        std::string keys = "(1";
        for (int i = 1; i < 200; ++i) keys += ",1";
        keys += ")(1)";
        const uint64_t threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        const uint64_t blocksInFlight = std::max<uint64_t>(threads + 2, 4);
        const uint64_t largestKey = 200 * tabweld::bench::kLongFieldBytes;
        const double bound = boundMiB(longKeysMaster.keptBytes, longKeysMaster.storedRecords) +
                             static_cast<double>(blocksInFlight * 2 * largestKey) / 1048576.0;
        char note[200];
        std::snprintf(note, sizeof note,
                      "keys of %.0f MB, none found (-L: every record written); the bound adds %llu blocks in flight "
                      "x 2 x the largest base key",
                      static_cast<double>(largestKey) / 1e6, static_cast<unsigned long long>(blocksInFlight));
        GrowthRun run{kLongKeys, false, {}, {}, note};
        GrowthSize* sizes[2] = {&run.once, &run.twice};
        for (int i = 0; i < 2; ++i) {
            const GeneratedFile& base = longKeyBases[i];
            *sizes[i] = {joinCommand(base.path, longKeysMaster.path, growthOutputs[i], keys, "[B2,M2]", true),
                         base.bytes, growthOutputs[i], 0, bound};
        }
        growthRuns.push_back(run);
    }
    tabweld::bench::printGrowthTable(growthRuns, runs);

    // Memory shapes: masters against a base of 1,000 records that all match.
    if (!only.empty() && only != "memory") {
        if (ownDir) fs::remove_all(dir);
        return 0;
    }
    std::fprintf(stderr, "generating the memory shapes ...\n");
    // The bases: `records` records of key(i), or of key(0) only when
    // `firstKeyOnly`, all of them found in the master.
    struct ShapeBase {
        fs::path path;
        uint64_t records;
    };
    auto writeBase = [&](const std::string& file, uint64_t records, auto keyOf, bool firstKeyOnly) {
        const fs::path path = dir / file;
        RecordWriter base(path);
        for (uint64_t i = 0; i < records; ++i) base.add({keyOf(firstKeyOnly ? 0 : i), "b"}, 0);
        return ShapeBase{path, records};
    };
    const ShapeBase shapeBase = writeBase("shape_base.csv", 1000, RecordWriter::key, false);
    const ShapeBase nineByteBase = writeBase("shape_base9.csv", 1000, RecordWriter::nineByteKey, false);
    const std::string value(20, 'v');
    const std::string filler(1000, 'f');
    constexpr uint64_t kLead = 5000;  // records that differ from the rest
    const uint64_t shapeBytes = (uint64_t{200} << 20) / scale;
    std::vector<MemoryShape> shapes;
    // A row: the master written by `write` into `file`, joined with `base`
    // into `output` (the output file, or /dev/null). holeBytes: the file is
    // made that long with a hole of zero bytes, which makes it no CSV file.
    auto addShape = [&](const std::string& name, const std::string& file, const std::string& items, auto write,
                        uint64_t holeBytes = 0, const ShapeBase& base = {}, const std::string& output = {}) {
        MemoryShape shape{name, dir / file, 0, 0, 0, items, holeBytes != 0 ? 255 : 0,
                          base.path.empty() ? shapeBase.path : base.path,
                          base.path.empty() ? shapeBase.records : base.records,
                          output.empty() ? out.string() : output};
        RecordWriter w(shape.master);
        write(w);
        w.close();
        if (holeBytes != 0) fs::resize_file(shape.master, holeBytes);
        shape.records = w.records;
        shape.stored = w.storedRecords;
        shape.keptBytes = w.keptBytes;
        shapes.push_back(shape);
    };
    addShape("short first, then long", "shortfirst.csv", "[B1,M2]", [&](RecordWriter& w) {
        for (uint64_t i = 0; w.bytes() < shapeBytes; ++i) {
            const std::string k = RecordWriter::key(i);
            if (i < kLead) {
                w.add({k, "v"}, k.size() + 1);
            } else {
                w.add({k, value, filler}, k.size() + value.size());
            }
        }
    });
    addShape("long first, then short", "longfirst.csv", "[B1,M2]", [&](RecordWriter& w) {
        for (uint64_t i = 0; w.bytes() < shapeBytes / 2; ++i) {
            const std::string k = RecordWriter::key(i);
            if (i < kLead) {
                w.add({k, value, filler}, k.size() + value.size());
            } else {
                w.add({k, value}, k.size() + value.size());
            }
        }
    });
    // Millions of records of a 9-byte key and a 1-byte value after the long
    // ones: what the index adds to each record weighs most here.
    addShape(
        "long first, 9-byte keys", "longfirst9.csv", "[B1,M2]",
        [&](RecordWriter& w) {
            for (uint64_t i = 0; i < 15300000 / scale; ++i) {
                const std::string k = RecordWriter::nineByteKey(i);
                if (i < kLead) {
                    w.add({k, value, filler}, k.size() + value.size());
                } else {
                    w.add({k, "v"}, k.size() + 1);
                }
            }
        },
        0, nineByteBase);
    addShape("one key throughout", "onekey.csv", "[B1,M2]", [&](RecordWriter& w) {
        const std::string k = RecordWriter::key(0);
        w.add({k, value}, k.size() + value.size());
        for (uint64_t i = 1; w.bytes() < shapeBytes; ++i) w.add({k, RecordWriter::key(i)}, 0, false);
    });
    addShape(
        "5,000 records, hole", "sparse.csv", "[B1,M2]",
        [&](RecordWriter& w) {
            for (uint64_t i = 0; i < kLead; ++i) {
                const std::string k = RecordWriter::key(i);
                w.add({k, value}, k.size() + value.size());
            }
        },
        (uint64_t{10} << 30) / scale);
    std::string manyItems = "[B1";
    for (int i = 0; i < 20000; ++i) manyItems += ",M3,M2";
    manyItems += "]";
    addShape("40,000 M items", "manyitems.csv", manyItems, [&](RecordWriter& w) {
        for (uint64_t i = 0; i < 200000 / scale; ++i) {
            const std::string k = RecordWriter::key(i);
            w.add({k, "a", "b"}, k.size() + 2);
        }
    });
    // Output records of 1.4 MB: 1.4 GB of output, thrown away.
    std::string fiveColumnItems = "[B1";
    for (int i = 0; i < 8000; ++i) fiveColumnItems += ",M2,M3,M4,M5,M6";
    fiveColumnItems += "]";
    addShape(
        "40,000 M items, 5 columns", "fivecolumns.csv", fiveColumnItems,
        [&](RecordWriter& w) {
            const std::string a(35, 'a'), b(35, 'b'), c(35, 'c'), d(35, 'd'), e(35, 'e');
            for (uint64_t i = 0; i < 200000 / scale; ++i) {
                const std::string k = RecordWriter::key(i);
                w.add({k, a, b, c, d, e}, k.size() + 5 * a.size());
            }
        },
        0, {}, "/dev/null");
    // 997 of the columns named lie beyond every record's last field. M1 is
    // the key's column: kept once as the key and once as a value.
    std::string upToM999 = "[M1";
    for (int c = 2; c <= 999; ++c) upToM999 += ",M" + std::to_string(c);
    upToM999 += "]";
    addShape("M1 to M999, 2 columns", "twocolumns.csv", upToM999, [&](RecordWriter& w) {
        for (uint64_t i = 0; i < 200000 / scale; ++i) {
            const std::string k = RecordWriter::key(i);
            w.add({k, "vvvv"}, 2 * k.size() + 4);
        }
    });
    // Every output record is 30 MB, far more than a block's output may hold;
    // against a base ten times as large, memory stays the same.
    std::string hugeItems = "[B1";
    for (int i = 0; i < 500; ++i) hugeItems += ",M2";
    hugeItems += "]";
    auto oneHugeRecord = [&](RecordWriter& w) {
        const std::string k = RecordWriter::key(0);
        w.add({k, std::string(60000, 'h')}, k.size() + 60000);
    };
    for (uint64_t records : {uint64_t{1000}, uint64_t{10000}}) {
        const ShapeBase base = writeBase("shape_base_key0_" + std::to_string(records / scale) + ".csv",
                                         records / scale, RecordWriter::key, true);
        addShape("60 KB record, M2 x 500", "onehuge" + std::to_string(records) + ".csv", hugeItems, oneHugeRecord,
                 0, base, "/dev/null");
    }

    std::printf("\nMemory shapes (bases whose records are all matched):\n\n");
    std::printf("| %-26s | %10s | %6s | %8s | %9s | %9s |\n", "master", "records", "base", "wall s", "peak MiB",
                "bound MiB");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(12, '-').c_str(),
                std::string(8, '-').c_str(), std::string(10, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str());
    for (const MemoryShape& shape : shapes) {
        const double boundMiB =
            1.3 * static_cast<double>(shape.keptBytes + 10 * shape.stored) / 1048576.0 + 32.0;
        // An address-space limit 1 GiB above the bound: an engine that would
        // take gigabytes fails early (and is shown failed) instead of filling
        // the machine.
        const auto limitKiB = static_cast<unsigned long long>(boundMiB * 1024.0) + (1ull << 20);
        const std::string command = "ulimit -v " + std::to_string(limitKiB) + "; " + quote(engine) + " " +
                                    quote(shape.base) + " " + quote(shape.master) + " " + quote(shape.output) +
                                    " '(1)(1)' '" + shape.items + "' >/dev/null";
        const Measure m = median(command, runs, shape.expectedStatus);
        std::printf("| %-26s | %10llu | %6llu | %8.3f | %9.1f | %9.1f |%s%s\n", shape.name.c_str(),
                    static_cast<unsigned long long>(shape.records),
                    static_cast<unsigned long long>(shape.baseRecords), m.seconds, m.peakMiB, boundMiB,
                    m.ok ? "" : " (failed)", m.peakMiB > boundMiB ? " (above the bound)" : "");
    }
    if (ownDir) fs::remove_all(dir);
    return 0;
}
