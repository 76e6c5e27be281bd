// Running the engine from the dialog, through the real TABWELD.exe beside
// this test program: the sample join, inner and left, gives byte for byte
// the output of the Linux engine on the same files (written by the Linux
// build's tests before these run: TABWELD_SAMPLE_JOINS names their folder,
// TABWELD_EXAMPLES the samples'); files named in Hangul load and run; a
// missing engine is reported; "中止" on a run that lasts leaves no output
// and says the run was stopped.
#include "dialog_fixture.h"

#include "resource.h"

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
// long as the test wants. The dialog opens the path too (to read its
// header), so several readers come one after another: a few instances of
// the pipe always wait for a reader, and each one taken is replaced at
// once, so that no reader finds every instance busy and fails to open it.
class StalledPipe {
public:
    StalledPipe(std::wstring name, std::string data) : name_(std::move(name)), data_(std::move(data)) {
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        for (Waiting& w : waiting_) listen(w);
        server_ = std::thread([this] { serve(); });
    }
    ~StalledPipe() {
        SetEvent(stop_);
        server_.join();
        for (Waiting& w : waiting_) {
            if (w.pipe != INVALID_HANDLE_VALUE) {
                CancelIoEx(w.pipe, &w.overlapped);
                CloseHandle(w.pipe);
            }
            if (w.overlapped.hEvent) CloseHandle(w.overlapped.hEvent);
        }
        for (HANDLE pipe : served_) CloseHandle(pipe);
        CloseHandle(stop_);
    }
    StalledPipe(const StalledPipe&) = delete;
    StalledPipe& operator=(const StalledPipe&) = delete;

private:
    // One instance of the pipe waiting for its reader.
    struct Waiting {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        OVERLAPPED overlapped{};
        bool connected = false;  // a reader came before the wait began
    };

    void listen(Waiting& w) {
        if (!w.overlapped.hEvent) w.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ResetEvent(w.overlapped.hEvent);
        w.pipe = CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                  PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, nullptr);
        w.connected = false;
        if (w.pipe == INVALID_HANDLE_VALUE) return;
        if (!ConnectNamedPipe(w.pipe, &w.overlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_CONNECTED) {
                w.connected = true;
                SetEvent(w.overlapped.hEvent);
            } else if (error != ERROR_IO_PENDING) {
                CloseHandle(w.pipe);
                w.pipe = INVALID_HANDLE_VALUE;
            }
        }
    }

    // Gives each reader that connects the data, keeps its instance open
    // (the reader then waits for more) and puts a new instance in its place.
    void serve() {
        for (;;) {
            HANDLE events[kWaiting + 1];
            events[0] = stop_;
            for (size_t i = 0; i < kWaiting; ++i) events[i + 1] = waiting_[i].overlapped.hEvent;
            const DWORD which = WaitForMultipleObjects(kWaiting + 1, events, FALSE, INFINITE);
            if (which == WAIT_OBJECT_0 || which >= WAIT_OBJECT_0 + kWaiting + 1) return;
            Waiting& w = waiting_[which - WAIT_OBJECT_0 - 1];
            if (w.pipe == INVALID_HANDLE_VALUE) return;
            OVERLAPPED write{};
            write.hEvent = w.overlapped.hEvent;
            ResetEvent(write.hEvent);
            DWORD written = 0;
            if (WriteFile(w.pipe, data_.data(), static_cast<DWORD>(data_.size()), nullptr, &write) ||
                GetLastError() == ERROR_IO_PENDING)
                GetOverlappedResult(w.pipe, &write, &written, TRUE);
            served_.push_back(w.pipe);
            w.pipe = INVALID_HANDLE_VALUE;
            listen(w);
        }
    }

    static constexpr size_t kWaiting = 4;
    std::wstring name_;
    std::string data_;
    HANDLE stop_ = nullptr;
    Waiting waiting_[kWaiting];
    std::vector<HANDLE> served_;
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
    EXPECT_TRUE(windowText(GetDlgItem(progress, IDC_RUN_REMAINING)).starts_with(L"残り時間　"));
    EXPECT_TRUE(sameClass(GetDlgItem(progress, IDC_RUN_BAR), PROGRESS_CLASSW));
    EXPECT_EQ(windowText(GetDlgItem(progress, IDCANCEL)), L"中止");
    // On the work area, beside the dialog, never over 実行 or 終了.
    RECT at{};
    GetWindowRect(progress, &at);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog(), MONITOR_DEFAULTTONEAREST), &monitor);
    RECT common{};
    IntersectRect(&common, &at, &monitor.rcWork);
    EXPECT_EQ(common, at) << "the progress window reaches off the work area";
    for (int id : {IDC_RUN, IDCANCEL}) {
        RECT button{};
        GetWindowRect(control(id), &button);
        EXPECT_FALSE(IntersectRect(&common, &at, &button)) << "the progress window covers " << id;
    }
    SendMessageW(GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0);

    ASSERT_TRUE(deliverUntil(dialog(), [&] { return !controller().running(); }));
    std::wstring shown;
    for (const Prompt& p : prompts_.shown) {
        if (p.kind == PromptKind::EngineOutput) shown = p.text;
    }
    EXPECT_TRUE(shown.starts_with(L"[TABWELD]START:")) << shown;
    EXPECT_NE(shown.find(L"TABWELDの実行を中止しました。\n書きかけの出力ファイルを削除しました。"), std::wstring::npos)
        << shown;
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

// The close box (Alt+F4, the taskbar's Close) during a run asks whether to
// stop it: No keeps the run; Yes stops it as 中止 does and the dialog
// closes once the engine has ended, without its output.
TEST_F(StalledRunTest, CloseDuringARunAsksThenStopsAndCloses) {
    ASSERT_NO_FATAL_FAILURE(startStalledRun());
    const std::wstring question = L"実行中です。中止して終了しますか？";
    prompts_.answers = {MessageAnswer::No};
    SendMessageW(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    deliverQueued(dialog());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, question);
    EXPECT_EQ(prompts_.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompts_.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(controller().running());
    EXPECT_EQ(closed_, 0);

    prompts_.answers = {MessageAnswer::Yes};
    SendMessageW(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(deliverUntil(nullptr, [&] { return closed_ == 1; }));
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[1].text, question);
    EXPECT_FALSE(fileExists(out)) << "no partial output is left";
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
