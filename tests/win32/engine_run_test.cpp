// Running the engine from the dialog, through the real TABWELD.exe beside
// this test program: the sample join, inner and left, gives byte for byte
// the output of the Linux engine on the same files (written by the Linux
// build's tests before these run: TABWELD_SAMPLE_JOINS names their folder,
// TABWELD_EXAMPLES the samples'); files named in Hangul load and run; a
// missing engine is reported; "中止" on a run that lasts leaves no output
// and says the run was stopped.
#include "dialog_fixture.h"

#include "resource.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace tabweld::gui::win32::testing {
namespace {

class EngineRunTest : public MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        examples = linuxFolder("TABWELD_EXAMPLES");
        joins = linuxFolder("TABWELD_SAMPLE_JOINS");
        ASSERT_FALSE(examples.empty() || joins.empty())
            << "TABWELD_EXAMPLES and TABWELD_SAMPLE_JOINS name the Linux side's folders (ctest sets them)";
    }

    // Clicks "実行" and waits until the run's output has been shown; the
    // text shown.
    std::wstring run() {
        prompts_.shown.clear();
        click(IDC_RUN);
        EXPECT_TRUE(deliverUntil(dialog(), [&] { return !controller().running(); }));
        for (const Prompt& p : prompts_.shown) {
            if (p.kind == PromptKind::EngineOutput) return p.text;
        }
        return {};
    }

    ScratchFolder folder;
    std::wstring examples;
    std::wstring joins;
};

TEST_F(EngineRunTest, SampleJoinGivesTheLinuxEnginesOutput) {
    type(IDC_BASE_PATH, examples + L"\\BASE.CSV");
    type(IDC_MASTER_PATH, examples + L"\\MAST.CSV");
    const std::wstring out = folder.path(L"joined out.csv");
    type(IDC_OUTPUT_PATH, out);
    ASSERT_EQ(cell(IDC_MASTER_COLUMNS, 3, 2), L"maker");
    chooseSampleJoin();
    EXPECT_EQ(text(IDC_COMMAND_LINE), L"TABWELD \"" + examples + L"\\BASE.CSV\" \"" + examples + L"\\MAST.CSV\" \"" +
                                          out + L"\" \"(1)(2)\" \"[B1,B2,M3,M4,B3]\"");

    const std::wstring shown = run();
    EXPECT_TRUE(shown.starts_with(L"[TABWELD]START:")) << shown;
    EXPECT_NE(shown.find(L"入力件数  ：[00000005]\nマスタ件数：[00000004]\n出力件数  ：[00000004]"), std::wstring::npos)
        << shown;
    EXPECT_NE(shown.find(L"[TABWELD]END  :"), std::wstring::npos) << shown;
    EXPECT_EQ(prompts_.takeMessages(), std::vector<std::wstring>{}) << "no question for a new output file";
    EXPECT_EQ(readBytes(out), readBytes(joins + L"\\inner.csv"));
    EXPECT_FALSE(readBytes(out).empty());
    EXPECT_TRUE(IsWindowEnabled(dialog())) << "the dialog takes input again";

    // The left join over the output now there: asked, answered Yes.
    click(IDC_ALL_BASE);
    prompts_.answers = {MessageAnswer::Yes};
    const std::wstring again = run();
    ASSERT_GE(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[0].text, L"出力ファイルが存在します。\n\n上書きしますか？");
    EXPECT_NE(again.find(L"出力件数  ：[00000005]"), std::wstring::npos) << again;
    EXPECT_EQ(readBytes(out), readBytes(joins + L"\\left.csv"));
}

// Files named in Hangul, which code page 932 cannot spell, load and run.
TEST_F(EngineRunTest, HangulFileNamesLoadAndRun) {
    const std::wstring base = folder.write(L"기본 파일.csv", readBytes(examples + L"\\BASE.CSV"));
    const std::wstring master = folder.write(L"마스터.csv", readBytes(examples + L"\\MAST.CSV"));
    const std::wstring out = folder.path(L"결과.csv");
    type(IDC_BASE_PATH, base);
    type(IDC_MASTER_PATH, master);
    type(IDC_OUTPUT_PATH, out);
    ASSERT_EQ(rowCount(IDC_BASE_COLUMNS), 3);
    chooseSampleJoin();
    const std::wstring shown = run();
    EXPECT_NE(shown.find(L"[TABWELD]END  :"), std::wstring::npos) << shown;
    EXPECT_EQ(readBytes(out), readBytes(joins + L"\\inner.csv"));
}

TEST_F(EngineRunTest, MissingEngineIsReported) {
    ASSERT_NO_FATAL_FAILURE(reopen(folder.utf8(L"TABWELDGUI.exe")));
    click(IDC_RUN);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, L"プログラムが存在しないため実行できません。\n" + folder.path(L"TABWELD.exe"));
    EXPECT_EQ(prompts_.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(controller().running());
}

// A named pipe that gives a header line and a record to every reader, then
// nothing more while it lives: a base file the engine waits on for as
// long as the test wants.
class StalledPipe {
public:
    StalledPipe(std::wstring name, std::string data) : name_(std::move(name)), data_(std::move(data)) {
        server_ = std::thread([this] {
            while (!stopping_) {
                HANDLE pipe = CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                               PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, nullptr);
                if (pipe == INVALID_HANDLE_VALUE) return;
                if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
                    CloseHandle(pipe);
                    return;
                }
                DWORD written = 0;
                if (!stopping_) WriteFile(pipe, data_.data(), static_cast<DWORD>(data_.size()), &written, nullptr);
                pipes_.push_back(pipe);
            }
        });
    }
    ~StalledPipe() {
        stopping_ = true;
        // A last client lets the server's wait for one end.
        HANDLE client = CreateFileW(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        server_.join();
        if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
        for (HANDLE pipe : pipes_) CloseHandle(pipe);
    }

private:
    std::wstring name_;
    std::string data_;
    std::atomic<bool> stopping_{false};
    std::vector<HANDLE> pipes_;
    std::thread server_;
};

// A run that lasts: keys and items chosen on a base file, then the base box
// names a stalled pipe (whose columns are the same) and "実行" is clicked;
// returns once the engine has created its output and waits on the pipe.
class StalledRunTest : public EngineRunTest {
protected:
    void startStalledRun() {
        type(IDC_BASE_PATH, folder.write(L"base.csv", "code,name,qty\r\n"));
        type(IDC_MASTER_PATH, examples + L"\\MAST.CSV");
        type(IDC_OUTPUT_PATH, out);
        chooseSampleJoin();
        stalled = std::make_unique<StalledPipe>(pipe, "code,name,qty\r\nA01,Pen,3\r\n");
        type(IDC_BASE_PATH, pipe);
        prompts_.shown.clear();
        controller().setRunTimings({0, 3000});
        click(IDC_RUN);
        ASSERT_TRUE(controller().running());
        EXPECT_FALSE(IsWindowEnabled(dialog())) << "no input while the run is on";
        ASSERT_TRUE(deliverUntil(dialog(), [&] { return dialog_->view()->progressWindow() && fileExists(out); }));
    }

    const std::wstring out = folder.path(L"out.csv");
    const std::wstring pipe = L"\\\\.\\pipe\\tabweld-test-" + std::to_wstring(GetCurrentProcessId());
    std::unique_ptr<StalledPipe> stalled;
};

TEST_F(StalledRunTest, StopLeavesNoOutputAndSaysTheRunWasStopped) {
    ASSERT_NO_FATAL_FAILURE(startStalledRun());
    HWND progress = dialog_->view()->progressWindow();
    EXPECT_EQ(GetWindow(progress, GW_OWNER), dialog());
    EXPECT_EQ(windowText(GetDlgItem(progress, IDC_RUN_TEXT)), L"TABWELDを実行しています。");
    EXPECT_TRUE(windowText(GetDlgItem(progress, IDC_RUN_ELAPSED)).starts_with(L"経過時間　0:"));
    EXPECT_EQ(windowText(GetDlgItem(progress, IDCANCEL)), L"中止");
    SendMessageW(GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0);

    ASSERT_TRUE(deliverUntil(dialog(), [&] { return !controller().running(); }));
    std::wstring shown;
    for (const Prompt& p : prompts_.shown) {
        if (p.kind == PromptKind::EngineOutput) shown = p.text;
    }
    EXPECT_TRUE(shown.starts_with(L"[TABWELD]START:")) << shown;
    EXPECT_NE(shown.find(L"TABWELDの実行を中止しました。"), std::wstring::npos) << shown;
    EXPECT_FALSE(fileExists(out)) << "no partial output is left";
    EXPECT_EQ(dialog_->view()->progressWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialog()));
}

// The end of the Windows session during a run: the engine is ended before
// the program is, its output removed, and the dialog closes without
// showing anything more.
TEST_F(StalledRunTest, EndOfTheSessionEndsTheRunAndCloses) {
    ASSERT_NO_FATAL_FAILURE(startStalledRun());
    EXPECT_EQ(SendMessageW(dialog(), WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(dialog(), WM_ENDSESSION, TRUE, 0);
    deliverQueued(nullptr);
    EXPECT_EQ(closed_, 1);
    EXPECT_FALSE(fileExists(out)) << "no partial output is left";
    for (const Prompt& p : prompts_.shown) EXPECT_NE(p.kind, PromptKind::EngineOutput);
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
