// Fuzz target: the block-parallel master load and join pass, with tiny
// blocks and several threads, so that records straddle block boundaries and
// blocks finish out of order.
//
// Input: byte 0: bit 0 the left join, bits 1-2 the number of threads
// (1 to 4), bits 3-5 the block size; the rest as for the run target: join keys
// text, output items text, master file and base file separated by "|||" (the
// files expanded, input_expander.h). Inputs whose texts are rejected are
// passed over.
//
// The master and the base are read from memory files. The output,
// the counts, the pass's result and its message are compared with the plain
// model (tests/support/join_model.h).
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console_capture.h"
#include "input_expander.h"
#include "join_input.h"
#include "join_model.h"
#include "join_pass.h"
#include "master_load.h"
#include "output_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr size_t kBlockSizes[] = {1, 2, 3, 16, 100, 4096, 65536, size_t{1} << 20};

int memoryFile(const char* name, std::string_view bytes) {
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    check(fd >= 0);
    check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    check(::lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

std::string contents(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(size), '\0');
    check(::pread(fd, bytes.data(), bytes.size(), 0) == size);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool leftJoin = (data[0] & 1) != 0;
    const unsigned threads = 1 + ((data[0] >> 1) & 3);
    tabweld_fuzz::JoinInput in =
        tabweld_fuzz::splitJoinInput(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    in.master = tabweld_fuzz::expandInput(in.master);
    in.base = tabweld_fuzz::expandInput(in.base);
    // At most about 256 blocks per base file, to keep a run fast.
    const size_t blockBytes = std::max(kBlockSizes[(data[0] >> 3) & 7], in.base.size() / 256 + 1);

    const tabweld::testing::ExpectedRun e =
        tabweld::testing::modelRun(in.keysText, in.itemsText, in.master, in.base, leftJoin);
    if (!e.started) return 0;
    tabweld::JoinRequest request;
    check(tabweld::parseJoinKeys(in.keysText, &request) == 0);
    check(tabweld::parseOutputItems(in.itemsText, &request) == 0);

    tabweld::MasterIndex index;
    uint64_t masterCount = 0;
    std::string console;
    const int masterFd = memoryFile("master", in.master);
    // The master load runs with the same threads and blocks as the pass.
    const size_t masterBlockBytes = std::max(kBlockSizes[(data[0] >> 3) & 7], in.master.size() / 256 + 1);
    const int loaded = tabweld::testing::captureStdout(
        [&] {
            return tabweld::loadMaster(masterFd, request, index, &masterCount, threads, in.master.size(),
                                       masterBlockBytes);
        },
        &console);
    ::close(masterFd);
    check(masterCount == e.masterCount);
    const bool masterNotCsv = e.message == tabweld::messageBytes(tabweld::Message::kMasterNotCsv);
    check((loaded != 0) == masterNotCsv);
    if (masterNotCsv) {
        check(console == e.message);
        return 0;
    }
    check(console.empty());

    const int baseFd = memoryFile("base", in.base);
    const int outputFd = ::memfd_create("output", MFD_CLOEXEC);
    check(outputFd >= 0);
    tabweld::JoinCounts counts;
    int passed = 0;
    {
        tabweld::OutputWriter output(::dup(outputFd));
        const tabweld::JoinPassInput input{.baseFd = baseFd,
                                           .request = request,
                                           .index = index,
                                           .leftJoin = leftJoin,
                                           .threads = threads,
                                           .blockBytes = blockBytes};
        passed = tabweld::testing::captureStdout([&] { return tabweld::joinPass(input, output, &counts); },
                                                 &console);
        check(output.finish());
    }
    check(contents(outputFd) == e.output);
    check(counts.input == e.inputCount);
    check(counts.output == e.outputCount);
    check((passed == 0) == (e.status == 0));
    check(passed == 0 ? console.empty() : console == e.message);
    ::close(baseFd);
    ::close(outputFd);
    return 0;
}
