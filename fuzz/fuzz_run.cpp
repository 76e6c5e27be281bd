// Fuzz target: a whole run of the engine over arbitrary base and master bytes,
// join keys and output items texts, inner or left join.
//
// Input: byte 0 bit 0 chooses the left join; the rest is split at "|||" into
// the join keys text, the output items text, the master file and the base
// file (the two files expanded, input_expander.h).
//
// The run is compared with a plain model (record_model.h, a std::map keeping
// the first master record of each key): the exit status, the console text
// (timestamps masked) and the output file byte for byte. Besides, on every
// completed run the output holds exactly outputCount records, and a left join
// writes one record per base record read.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "input_expander.h"
#include "join_spec.h"
#include "messages.h"
#include "record_model.h"
#include "run_driver.h"

namespace {

using tabweld::Message;

void check(bool condition) {
    if (!condition) std::abort();
}

struct Paths {
    std::string dir, base, master, output;
};

const Paths& paths() {
    static const Paths p = [] {
        char dir[] = "/tmp/tabweld-fuzz-run-XXXXXX";
        check(::mkdtemp(dir) != nullptr);
        const std::string d = dir;
        return Paths{d, d + "/base.csv", d + "/master.csv", d + "/out.csv"};
    }();
    return p;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good());
}

bool readFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Runs the engine with its standard output caught in a memory file.
int runCaptured(std::vector<std::string> args, std::string* console) {
    static const int capture = ::memfd_create("tabweld-console", MFD_CLOEXEC);
    check(capture >= 0);
    check(::ftruncate(capture, 0) == 0 && ::lseek(capture, 0, SEEK_SET) == 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(capture, STDOUT_FILENO);
    const int status = tabweld::runTabweld(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    const off_t size = ::lseek(capture, 0, SEEK_END);
    console->resize(static_cast<size_t>(size));
    check(::pread(capture, console->data(), console->size(), 0) == size);
    return status;
}

// Cuts a log line "[TABWELD]<label>:YYYY/MM/DD hh:mm:ss\n" off the front.
bool takeLogLine(std::string_view* text, std::string_view label) {
    const std::string head = "[TABWELD]" + std::string(label) + ":";
    const std::string_view pattern = "dddd/dd/dd dd:dd:dd\n";
    if (!text->starts_with(head) || text->size() < head.size() + pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = (*text)[head.size() + i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    text->remove_prefix(head.size() + pattern.size());
    return true;
}

std::string countLine(Message label, uint64_t count) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "[%08llu]\n", static_cast<unsigned long long>(count));
    return tabweld::messageBytes(label) + digits;
}

std::string buildKey(const std::vector<int32_t>& columns, const std::vector<std::string>& fields) {
    std::string key;
    for (int32_t c : columns) {
        if (static_cast<size_t>(c) <= fields.size()) key += fields[static_cast<size_t>(c) - 1];
    }
    return key;
}

struct Expected {
    int status = 0;
    std::string console;  // after the START line, when there is one
    bool started = false;
    std::string output;
    uint64_t inputCount = 0, outputCount = 0, masterCount = 0;
};

Expected model(std::string_view keysText, std::string_view itemsText, const std::string& master,
               const std::string& base, bool leftJoin) {
    Expected e;
    tabweld::JoinSpec spec;
    if (tabweld::parseJoinKeys(keysText, &spec) != 0) {
        e.status = 255;
        e.console = tabweld::messageBytes(Message::kJoinKeysWrong);
        return e;
    }
    if (tabweld::parseOutputItems(itemsText, &spec) != 0) {
        e.status = 255;
        e.console = tabweld::messageBytes(Message::kOutputItemsWrong);
        return e;
    }
    e.started = true;

    std::map<std::string, std::vector<std::string>> index;
    const tabweld_fuzz::ModelRecords masterRecords = tabweld_fuzz::modelReadRecords(master);
    for (const std::string& record : masterRecords.records) {
        const std::vector<std::string> fields = tabweld_fuzz::modelSplit(record);
        std::vector<std::string> values;
        for (const tabweld::OutputItem& item : spec.outputItemTable) {
            if (item.tag != 'M') continue;
            values.push_back(item.column <= fields.size() ? fields[item.column - 1] : std::string());
        }
        index.emplace(buildKey(spec.masterKeyColumns, fields), std::move(values));
    }
    e.masterCount = masterRecords.records.size();
    if (masterRecords.notCsv) {
        e.status = 255;
        e.console = tabweld::messageBytes(Message::kMasterNotCsv);
        return e;
    }

    const tabweld_fuzz::ModelRecords baseRecords = tabweld_fuzz::modelReadRecords(base);
    for (const std::string& record : baseRecords.records) {
        ++e.inputCount;
        const std::vector<std::string> fields = tabweld_fuzz::modelSplit(record);
        const auto found = index.find(buildKey(spec.baseKeyColumns, fields));
        if (found == index.end() && !leftJoin) continue;
        size_t nextValue = 0;
        for (size_t i = 0; i < spec.outputItemTable.size(); ++i) {
            const tabweld::OutputItem& item = spec.outputItemTable[i];
            if (i > 0) e.output += ',';
            if (item.tag == 'B') {
                if (item.column <= fields.size()) e.output += fields[item.column - 1];
            } else if (found != index.end()) {
                e.output += found->second[nextValue++];
            }
        }
        e.output += "\r\n";
        ++e.outputCount;
    }
    if (baseRecords.notCsv) {
        e.status = 255;
        e.console = tabweld::messageBytes(Message::kBaseNotCsv);
        return e;
    }
    e.console = countLine(Message::kInputCountLabel, e.inputCount) +
                countLine(Message::kMasterCountLabel, e.masterCount) +
                countLine(Message::kOutputCountLabel, e.outputCount);
    return e;
}

// Splits text at the first `count` occurrences of "|||".
std::vector<std::string_view> splitParts(std::string_view text, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() < count) {
        const size_t at = text.find("|||");
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 3);
    }
    parts.push_back(text);
    while (parts.size() < count + 1) parts.push_back({});
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool leftJoin = (data[0] & 1) != 0;
    const std::vector<std::string_view> parts =
        splitParts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 3);
    // A command line argument ends at its first NUL byte.
    const std::string keysText(parts[0].substr(0, parts[0].find('\0')));
    const std::string itemsText(parts[1].substr(0, parts[1].find('\0')));
    const std::string master = tabweld_fuzz::expandInput(parts[2]);
    const std::string base = tabweld_fuzz::expandInput(parts[3]);

    const Paths& p = paths();
    writeFile(p.master, master);
    writeFile(p.base, base);
    ::unlink(p.output.c_str());

    std::vector<std::string> args = {"TABWELD", p.base, p.master, p.output, keysText, itemsText};
    if (leftJoin) args.push_back("-l");
    std::string console;
    const int status = runCaptured(args, &console);
    const Expected e = model(keysText, itemsText, master, base, leftJoin);

    check(status == e.status);
    std::string_view rest = console;
    if (e.started) check(takeLogLine(&rest, "START"));
    if (e.status == 0) {
        check(rest.starts_with(e.console));
        rest.remove_prefix(e.console.size());
        check(takeLogLine(&rest, "END  "));
        check(rest.empty());
    } else {
        check(rest == e.console);
    }

    std::string output;
    const bool created = readFile(p.output, &output);
    check(created == e.started);
    if (!created) return 0;
    check(output == e.output);

    // The output file on its own: records end in CR LF, which no field holds.
    uint64_t records = 0;
    for (size_t at = 0; (at = output.find("\r\n", at)) != std::string::npos; at += 2) ++records;
    check(records == e.outputCount);
    if (e.status == 0 && leftJoin) check(e.outputCount == e.inputCount);
    return 0;
}
