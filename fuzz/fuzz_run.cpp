// Fuzz target: a whole run of the engine (runTabweld) over arbitrary base and
// master bytes, join keys and output items texts, inner or left join.
//
// Input: byte 0 bit 0 chooses the left join; the rest is split at "|||" into
// the join keys text, the output items text, the master file and the base
// file (the two files expanded, input_expander.h).
//
// The run is compared with the plain model (tests/support/join_model.h): the
// exit status, the console text (timestamps masked) and the output file byte
// for byte.
// Besides, on every run the output holds exactly outputCount records, and a
// completed left join writes one record per base record read.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console_capture.h"
#include "input_expander.h"
#include "join_input.h"
#include "join_model.h"
#include "run_driver.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Paths {
    std::string base, master, output;
};

const Paths& paths() {
    static const Paths p = [] {
        char dir[] = "/tmp/tabweld-fuzz-run-XXXXXX";
        check(::mkdtemp(dir) != nullptr);
        const std::string d = dir;
        return Paths{d + "/base.csv", d + "/master.csv", d + "/out.csv"};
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool leftJoin = (data[0] & 1) != 0;
    tabweld_fuzz::JoinInput in =
        tabweld_fuzz::splitJoinInput(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    in.master = tabweld_fuzz::expandInput(in.master);
    in.base = tabweld_fuzz::expandInput(in.base);

    const Paths& p = paths();
    writeFile(p.master, in.master);
    writeFile(p.base, in.base);
    ::unlink(p.output.c_str());

    std::vector<std::string> args = {"TABWELD", p.base, p.master, p.output, in.keysText, in.itemsText};
    if (leftJoin) args.push_back("-l");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string console;
    const int status = tabweld::testing::captureStdout(
        [&] { return tabweld::runTabweld(static_cast<int>(args.size()), argv.data()); }, &console);
    const tabweld::testing::ExpectedRun e =
        tabweld::testing::modelRun(in.keysText, in.itemsText, in.master, in.base, leftJoin);

    check(status == e.status);
    std::string_view rest = console;
    if (e.started) check(takeLogLine(&rest, "START"));
    if (e.status == 0) {
        check(rest.starts_with(e.message));
        rest.remove_prefix(e.message.size());
        check(takeLogLine(&rest, "END  "));
        check(rest.empty());
    } else {
        check(rest == e.message);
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
