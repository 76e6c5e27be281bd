// EngineReports, the Win32 hand-off of an engine process's reports to a
// window's thread: they reach the handlers in order, the end last, through
// the message posted to the window, never inside start(); the reports of a
// process that was ended, or that a newer start replaced, are dropped even
// when they were already waiting. echo_arguments.exe plays the engine, and
// progress_engine.exe one that writes to its report channel.
#include "engine_reports.h"

#include "scratch_folder.h"
#include "wide_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tabweld::gui::win32::testing {
namespace {

constexpr UINT reportMessage = WM_APP + 30;

// A message-only window whose reports message goes to `reports`.
class ReportWindow {
public:
    ReportWindow() {
        WNDCLASSW type{};
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"TabweldEngineReportsTest";
        RegisterClassW(&type);
        window_ = CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                                nullptr);
    }
    ~ReportWindow() { DestroyWindow(window_); }
    HWND window() const { return window_; }
    void attach(EngineReports* reports) { SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reports)); }

    // Handles the thread's messages until `done` holds (two minutes at
    // most); whether it did.
    template <typename Done>
    bool deliverUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            deliverQueued();
        }
        return true;
    }
    void deliverQueued() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == reportMessage) {
            if (auto* reports = reinterpret_cast<EngineReports*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                reports->deliver();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
};

struct Recorded {
    std::string output;
    std::vector<std::string> order;  // "output" and "end", as they came
    int code = -1;
    EngineHandlers handlers() {
        return {[this](std::string_view bytes) {
                    output.append(bytes);
                    if (order.empty() || order.back() != "output") order.push_back("output");
                },
                {},
                {},
                [this](const ProcessEnd& end) {
                    order.push_back("end");
                    code = end.code;
                }};
    }
    bool ended() const { return !order.empty() && order.back() == "end"; }
};

EngineLaunch echo(const std::string& argument) {
    return {utf8Text(besideThisProgram(L"echo_arguments.exe")), {argument}, {}};
}

class EngineReportsTest : public ::testing::Test {
protected:
    EngineReportsTest() { window.attach(&reports); }
    ~EngineReportsTest() override { window.attach(nullptr); }
    ReportWindow window;
    EngineReports reports{window.window(), reportMessage};
};

TEST_F(EngineReportsTest, ReportsComeInOrderThroughTheWindow) {
    Recorded recorded;
    ASSERT_TRUE(reports.start(echo("first"), recorded.handlers()));
    EXPECT_TRUE(recorded.order.empty()) << "never inside start()";
    ASSERT_TRUE(window.deliverUntil([&] { return recorded.ended(); }));
    EXPECT_EQ(recorded.order, (std::vector<std::string>{"output", "end"}));
    EXPECT_EQ(recorded.output.substr(0, 6), std::string("first", 6));
    EXPECT_EQ(recorded.code, 0);
}

// The process has ended and its reports wait when it is ended: none of them
// reaches the handlers.
TEST_F(EngineReportsTest, EndedProcessReportsNothingMore) {
    Recorded recorded;
    ASSERT_TRUE(reports.start(echo("late"), recorded.handlers()));
    ASSERT_NE(reports.process(), nullptr);
    reports.process()->endWithin(60000);
    reports.end();
    EXPECT_EQ(reports.process(), nullptr);
    window.deliverQueued();
    EXPECT_TRUE(recorded.order.empty());
}

TEST_F(EngineReportsTest, NewerStartDropsTheOlderReports) {
    Recorded older;
    Recorded newer;
    ASSERT_TRUE(reports.start(echo("older"), older.handlers()));
    reports.process()->endWithin(60000);
    ASSERT_TRUE(reports.start(echo("newer"), newer.handlers()));
    ASSERT_TRUE(window.deliverUntil([&] { return newer.ended(); }));
    EXPECT_TRUE(older.order.empty());
    EXPECT_EQ(newer.output.substr(0, 6), std::string("newer", 6));
}

// The channels' bytes reach their own handlers, in order, before the end:
// progress_engine.exe writes its arguments to the report channel.
TEST_F(EngineReportsTest, ChannelBytesReachTheirHandlersBeforeTheEnd) {
    std::string progress;
    std::string report;
    std::vector<std::string> order;
    EngineHandlers handlers{
        {},
        [&](std::string_view bytes) { progress.append(bytes); },
        [&](std::string_view bytes) {
            report.append(bytes);
            if (order.empty() || order.back() != "report") order.push_back("report");
        },
        [&](const ProcessEnd&) { order.push_back("end"); }};
    EngineLaunch launch{utf8Text(besideThisProgram(L"progress_engine.exe")),
                        {"--report", "matched 4", "unmatched 0"},
                        {}};
    launch.progress = true;
    launch.report = true;
    ASSERT_TRUE(reports.start(launch, handlers));
    ASSERT_TRUE(window.deliverUntil([&] { return !order.empty() && order.back() == "end"; }));
    EXPECT_EQ(order, (std::vector<std::string>{"report", "end"}));
    EXPECT_EQ(report, "matched 4\nunmatched 0\n");
    EXPECT_EQ(progress, "");
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
