// The progress line on a terminal, end to end: drawn on standard error
// while a long run's join goes on when standard output and standard error
// are a terminal, erased before the counts and the END line; never drawn
// when either goes to a pipe. The run is held in its join phase by a base
// fed through standard input (slow_run.h) until the progress channel has
// shown the reporter's ticks for well over the second after which the line
// is drawn, or until the terminal has shown the line: no timing assumption
// about the machine. On a narrow terminal the line is cut so that it never
// wraps; a stop request (SIGINT, as Ctrl+C sends) blanks it before the
// engine ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel_pipe.h"
#include "console_text.h"
#include "sample_files.h"
#include "scratch_dir.h"
#include "slow_run.h"

namespace tabweld::testing {
namespace {

// Channel lines of the join phase to wait for after its first: the
// reporter writes at most one per tick of a quarter second, so the sixth
// comes more than a second after the phase began.
constexpr int kTicks = 6;

// Feeds base records until the channel has shown kTicks join lines after
// the phase's first one, then `tail`, and ends the run: its exit status.
int holdInJoinThenFinish(SlowRun& run, const std::string& tail = "") {
    std::optional<std::string> line;
    do {
        line = run.channel.nextLine();
    } while (line && !line->starts_with("join "));
    EXPECT_EQ(line, std::optional<std::string>("join 0 -"));
    const std::string records = manyBaseRecords(200);
    for (int seen = 0; line && seen < kTicks; ++seen) {
        EXPECT_TRUE(run.feed(records));
        line = run.channel.nextLine();
    }
    EXPECT_TRUE(line.has_value()) << "the channel ended early";
    EXPECT_TRUE(run.feed(tail));
    return run.finish();
}

class TerminalLineTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(dir_.path("MAST.CSV"), kMaster); }
    std::vector<std::string> args() const {
        return {"/dev/stdin", dir_.path("MAST.CSV"), dir_.path("OUT.CSV"), kKeys, kItems};
    }
    ScratchDir dir_;
};

struct EncodingCase {
    const char* lang;
    std::string phase;  // the join's phase text as drawn
    std::string counts;  // the first count label as printed
};

TEST_F(TerminalLineTest, DrawnDuringTheJoinAndErasedBeforeTheCounts) {
    const EncodingCase cases[] = {{"LANG=C.UTF-8", "結合中", "入力件数"},
                                  {"LANG=ja_JP.SJIS", cp932("結合中"), cp932("入力件数")}};
    for (const EncodingCase& c : cases) {
        SlowRun run(args(), Stream::kTerminal, Stream::kTerminal, {c.lang, "LC_ALL=", "LC_CTYPE="});
        EXPECT_EQ(holdInJoinThenFinish(run), 0) << c.lang;
        const std::string& text = run.terminalText();
        // START first, the line drawn after it (in place: a carriage return
        // before each drawing), and blanked out before the counts.
        ASSERT_TRUE(text.starts_with("[TABWELD]START:")) << text;
        const size_t drawn = text.find("\r" + c.phase + "  ");
        ASSERT_NE(drawn, std::string::npos) << c.lang << ": " << text;
        EXPECT_NE(text.find(" MB/s", drawn), std::string::npos) << c.lang;
        const size_t counts = text.find(c.counts);
        ASSERT_NE(counts, std::string::npos) << c.lang;
        EXPECT_LT(drawn, counts);
        const size_t lastDrawn = text.rfind("\r" + c.phase);
        const std::string erase = text.substr(lastDrawn, counts - lastDrawn);
        // The last drawing, then: carriage return, blanks, carriage return.
        const size_t blanks = erase.find("\r", 1);
        ASSERT_NE(blanks, std::string::npos) << c.lang;
        EXPECT_EQ(erase.back(), '\r');
        EXPECT_EQ(erase.find_first_not_of(' ', blanks + 1), erase.size() - 1) << c.lang;
        EXPECT_GE(erase.size() - blanks - 2, 20u) << c.lang;
        // Nothing drawn after the erasing: the console text as without it.
        EXPECT_EQ(text.find('\r', counts), std::string::npos);
        EXPECT_TRUE(maskTimestamps(text.substr(counts)).ends_with(kEndLine)) << c.lang;
    }
}

// A failure's message during the join (a last line without its line end:
// the base is no CSV file): the line is erased before it and not drawn
// again over it, since the message ends without a line feed.
TEST_F(TerminalLineTest, ErasedBeforeAFailureMessage) {
    SlowRun run(args(), Stream::kTerminal, Stream::kTerminal, {"LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE="});
    EXPECT_EQ(holdInJoinThenFinish(run, "A01,no line end"), 255);
    const std::string& text = run.terminalText();
    const std::string message = "ベースファイルがＣＳＶファイルではありません";
    ASSERT_TRUE(text.ends_with(message)) << text;
    const size_t lastDrawn = text.rfind("\r結合中");
    ASSERT_NE(lastDrawn, std::string::npos) << text;
    const std::string between = text.substr(lastDrawn + 1, text.size() - message.size() - lastDrawn - 1);
    // The last drawing, its blanking and the message: nothing else.
    const size_t blanks = between.find('\r');
    ASSERT_NE(blanks, std::string::npos) << text;
    EXPECT_EQ(between.back(), '\r');
    EXPECT_EQ(between.find_first_not_of(' ', blanks + 1), between.size() - 1);
}

// The columns a drawing takes: in UTF-8 a character of three bytes or more
// (the phase texts' kanji and kana) two, in CP932 a lead byte and its trail
// byte two; anything else one. The engine's lines hold nothing else.
size_t columnsOf(std::string_view text, bool utf8) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (utf8 && c >= 0xE0) {
            columns += 2;
            i += 3;
        } else if (!utf8 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) {
            columns += 2;
            i += 2;
        } else {
            columns += 1;
            i += 1;
        }
    }
    return columns;
}

// What the line wrote between carriage returns: its drawings and its
// blankings (console text, which ends in a line feed, left out).
std::vector<std::string> linePieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = text.find('\r');
    while (start != std::string::npos) {
        const size_t next = text.find('\r', start + 1);
        if (next == std::string::npos) break;
        const std::string piece = text.substr(start + 1, next - start - 1);
        if (piece.find('\n') == std::string::npos) pieces.push_back(piece);
        start = next;
    }
    return pieces;
}

struct NarrowCase {
    const char* lang;
    bool utf8;
    unsigned short width;
    std::string join;    // the join's drawing as cut to the width, up to its numbers ...
    std::string master;  // ... and the master's, should the master load last that long
    size_t columns;      // the columns every drawing takes
};

// Every drawing takes the terminal's width less three columns (room for the
// "^C" a terminal echoes after it), cut at a whole character: a full-width
// character that would take the last column left is left out.
TEST_F(TerminalLineTest, NeverWiderThanTheTerminal) {
    const NarrowCase cases[] = {
        {"LANG=C.UTF-8", true, 20, "結合中  ", "マスタ読込中  ", 17},
        {"LANG=ja_JP.SJIS", false, 20, cp932("結合中  "), cp932("マスタ読込中  "), 17},
        {"LANG=C.UTF-8", true, 8, "結合", "マス", 4},
        {"LANG=ja_JP.SJIS", false, 8, cp932("結合"), cp932("マス"), 4},
    };
    for (const NarrowCase& c : cases) {
        const std::string name = std::string(c.lang) + " width " + std::to_string(c.width);
        SlowRun run(args(), Stream::kTerminal, Stream::kTerminal, {c.lang, "LC_ALL=", "LC_CTYPE="}, c.width);
        EXPECT_EQ(holdInJoinThenFinish(run), 0) << name;
        size_t drawings = 0;
        for (const std::string& piece : linePieces(run.terminalText())) {
            if (piece.find_first_not_of(' ') == std::string::npos) {
                EXPECT_LT(piece.size(), c.width) << name << ": blanks";
                continue;
            }
            ++drawings;
            EXPECT_TRUE(piece.starts_with(c.join) || piece.starts_with(c.master)) << name << ": " << piece;
            EXPECT_EQ(columnsOf(piece, c.utf8), c.columns) << name << ": " << piece;
        }
        EXPECT_GT(drawings, 0u) << name << ": " << run.terminalText();
    }
}

// Ctrl+C while the line is drawn: the last bytes on the terminal blank the
// last drawing (carriage return, its columns in blanks, carriage return),
// and the engine ends by the signal, its unfinished output removed.
TEST_F(TerminalLineTest, StopRequestBlanksTheLine) {
    const struct {
        const char* lang;
        bool utf8;
        std::string phase;
    } cases[] = {{"LANG=C.UTF-8", true, "結合中"}, {"LANG=ja_JP.SJIS", false, cp932("結合中")}};
    for (const auto& c : cases) {
        SlowRun run(args(), Stream::kTerminal, Stream::kTerminal, {c.lang, "LC_ALL=", "LC_CTYPE="}, 80);
        ASSERT_TRUE(run.feed(manyBaseRecords(200))) << c.lang;
        // Held in the join (its input open) until the line has been drawn.
        ASSERT_TRUE(run.waitForTerminal("\r" + c.phase)) << c.lang;
        EXPECT_EQ(run.stop(SIGINT), -SIGINT) << c.lang;
        const std::string& text = run.terminalText();
        const size_t lastDrawn = text.rfind("\r" + c.phase);
        ASSERT_NE(lastDrawn, std::string::npos) << c.lang;
        const size_t drawnEnd = text.find('\r', lastDrawn + 1);
        ASSERT_NE(drawnEnd, std::string::npos) << c.lang << ": " << text;
        const std::string drawn = text.substr(lastDrawn + 1, drawnEnd - lastDrawn - 1);
        EXPECT_EQ(text.substr(drawnEnd), "\r" + std::string(columnsOf(drawn, c.utf8), ' ') + "\r") << c.lang;
        EXPECT_NE(::access(dir_.path("OUT.CSV").c_str(), F_OK), 0) << c.lang;
    }
}

struct PipedCase {
    const char* name;
    Stream output;
    Stream error;
};

TEST_F(TerminalLineTest, NeverDrawnWhenEitherStreamIsAPipe) {
    const PipedCase cases[] = {{"OutputPiped", Stream::kPipe, Stream::kTerminal},
                               {"ErrorPiped", Stream::kTerminal, Stream::kPipe},
                               {"BothPiped", Stream::kPipe, Stream::kPipe}};
    for (const PipedCase& c : cases) {
        SlowRun run(args(), c.output, c.error, {"LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE="});
        EXPECT_EQ(holdInJoinThenFinish(run), 0) << c.name;
        const std::string& console = c.output == Stream::kPipe ? run.outputText() : run.terminalText();
        const std::string& error = c.error == Stream::kPipe ? run.errorText() : run.terminalText();
        EXPECT_TRUE(maskTimestamps(console).starts_with(kStartLine)) << c.name;
        EXPECT_TRUE(maskTimestamps(console).ends_with(kEndLine)) << c.name;
        EXPECT_EQ(console.find('\r'), std::string::npos) << c.name;
        if (c.output != c.error) {
            EXPECT_EQ(error, "") << c.name;
        }
    }
}

// A channel whose reader goes away during the run: the run ends as it
// would have, the terminal line (on the same run) unaffected.
TEST_F(TerminalLineTest, ReaderGoneDuringTheRunChangesNothing) {
    SlowRun run(args(), Stream::kPipe, Stream::kPipe, {"LANG=C"});
    std::optional<std::string> line;
    do {
        line = run.channel.nextLine();
    } while (line && !line->starts_with("join "));
    ASSERT_TRUE(line.has_value());
    run.channel.closeReadEnd();
    const std::string records = manyBaseRecords(20000);
    ASSERT_TRUE(run.feed(records));
    EXPECT_EQ(run.finish(), 0);
    // 20000 records keyed A01, B02 and C09 in turn: C09 has no master.
    const unsigned long long joined = 20000 - 20000 / 3;
    EXPECT_EQ(maskTimestamps(run.outputText()), completedRun(20000, 4, joined));
    EXPECT_EQ(run.errorText(), "");
}

}  // namespace
}  // namespace tabweld::testing
