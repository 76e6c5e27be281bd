// FakeView: the dialog's view as plain data, for testing the controller
// without a screen. It keeps what the controller showed (path texts, rows,
// the command line, the option, the columns' other file), keeps a selection
// and a focus mark per list as a list view would, records every prompt in
// order, and answers Yes/No boxes and file dialogs from a script. The
// engine run is not started: the test reports its output and its end, and
// fires its timers, by calling the controller itself.
#pragma once

#include "dialog_view.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tabweld::gui::test {

enum class PromptKind { Message, EngineOutput, FileDialog, About };

struct Prompt {
    PromptKind kind;
    std::string text;     // a message's or the output's text; a file dialog's filter
    std::string caption;  // a message's or the output's caption; a file dialog's start folder
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool running = false;  // shown while the view was in its running state
    // What the dialog showed behind the prompt.
    std::string commandLine;
    std::array<std::string, 3> otherFile;
};

class FakeView final : public DialogView {
public:
    // What the view shows.
    std::array<std::string, 3> pathTexts;
    std::array<bool, 3> pathEnabled{true, true, true};
    std::array<std::vector<ListRow>, 3> rows;
    // How often each list was refilled whole, and how many rows each
    // append added.
    std::array<int, 3> refills{};
    std::array<std::vector<std::size_t>, 3> appends;
    // The other file each list was last said to show (empty: its own), and
    // the texts it was given for it.
    std::array<std::string, 3> otherFile;
    std::array<OtherFileTexts, 3> otherFileTexts;
    std::string commandLineText;
    bool leftJoin = false;
    int leftJoinSets = 0;
    // A list view's selection, focus mark and which list has the keyboard focus.
    std::array<std::set<int>, 3> selection;
    std::array<int, 3> focusMark{-1, -1, -1};
    std::optional<ColumnList> keyboardFocus;

    // Prompts in the order shown, and the scripted answers.
    std::vector<Prompt> prompts;
    std::deque<MessageAnswer> answers;               // for Yes/No boxes; none left: No
    std::deque<std::optional<std::string>> files;     // for file dialogs; none left: cancel
    int unscripted = 0;                               // boxes and dialogs answered without script
    // Whether each path box could be edited while a file dialog was open.
    std::vector<std::array<bool, 3>> enabledDuringFileDialogs;
    // Run while a file dialog is open (what the user may do meanwhile).
    std::function<void()> duringFileDialog;
    // Run while a Yes/No box is open (what the event loop delivers meanwhile).
    std::function<void()> duringQuestion;

    std::string clipboard;
    bool clipboardWorks = true;
    bool closed = false;

    // The engine run.
    bool running = false;
    bool startSucceeds = true;
    std::vector<EngineLaunch> launches;
    int askedToEnd = 0;
    bool askSucceeds = true;  // whether the engine can be asked to end
    int killed = 0;
    // endEngineNow: how often, with which grace, and whether the engine
    // "had to be ended at once".
    std::vector<int> endedNow;
    bool endingNowKills = false;
    std::vector<std::pair<RunTimer, int>> timers;  // started, in order
    bool progressShown = false;
    int progressShows = 0;
    // What the progress window was told to show, in order; and how often
    // it was told while no window was shown.
    std::vector<ProgressDisplay> progressStates;
    int progressStatesUnshown = 0;

    // Makes exactly `rowsSelected` the selection of `list`.
    void select(ColumnList list, std::vector<int> rowsSelected) {
        selection[at(list)] = std::set<int>(rowsSelected.begin(), rowsSelected.end());
    }
    // The texts of the prompts so far, and forget them.
    std::vector<std::string> takeTexts() {
        std::vector<std::string> texts;
        for (const Prompt& prompt : prompts) texts.push_back(prompt.text);
        prompts.clear();
        return texts;
    }
    // The marks (second column) of every row of a list.
    std::vector<std::string> marks(ColumnList list) const {
        std::vector<std::string> result;
        for (const ListRow& row : rows[at(list)]) result.push_back(row.mark);
        return result;
    }

    // The path boxes and the lists keep what they are given, as the
    // controls would; a list's selection goes with a refill or an append.
    void setPathText(PathBox box, const std::string& text) override { pathTexts[at(box)] = text; }
    void setPathEnabled(PathBox box, bool enabled) override { pathEnabled[at(box)] = enabled; }
    void showRows(ColumnList list, const std::vector<ListRow>& shown) override {
        rows[at(list)] = shown;
        ++refills[at(list)];
        selection[at(list)].clear();
        focusMark[at(list)] = -1;
    }
    void appendRows(ColumnList list, const std::vector<ListRow>& added) override {
        rows[at(list)].insert(rows[at(list)].end(), added.begin(), added.end());
        appends[at(list)].push_back(added.size());
        selection[at(list)].clear();
    }
    std::vector<int> selectedRows(ColumnList list) const override {
        return std::vector<int>(selection[at(list)].begin(), selection[at(list)].end());
    }
    void selectAllRows(ColumnList list) override {
        keyboardFocus = list;
        const int count = static_cast<int>(rows[at(list)].size());
        for (int row = 0; row < count; ++row) selection[at(list)].insert(row);
        if (count > 0) focusMark[at(list)] = count - 1;
    }
    void deselectAllRows(ColumnList list) override {
        if (selection[at(list)].count(focusMark[at(list)])) focusMark[at(list)] = -1;
        selection[at(list)].clear();
    }
    void selectRow(ColumnList list, int row) override { selection[at(list)].insert(row); }
    void setColumnsOfOtherFile(ColumnList list, const OtherFileTexts& texts) override {
        otherFile[at(list)] = texts.file;
        otherFileTexts[at(list)] = texts;
    }

    // The command line box, the option and the clipboard.
    void setCommandLine(const std::string& text) override { commandLineText = text; }
    std::string commandLine() const override { return commandLineText; }
    void setLeftJoin(bool left) override {
        leftJoin = left;
        ++leftJoinSets;
    }
    bool copyToClipboard(const std::string& text) override {
        if (clipboardWorks) clipboard = text;
        return clipboardWorks;
    }

    // Prompts are recorded in order and answered from the script.
    MessageAnswer showMessage(const std::string& text, const std::string& caption,
                              MessageIcon icon, MessageButtons buttons) override {
        record(PromptKind::Message, text, caption, icon, buttons);
        if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        if (duringQuestion) std::exchange(duringQuestion, nullptr)();
        if (answers.empty()) {
            ++unscripted;
            return MessageAnswer::No;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showEngineOutput(const std::string& text, const std::string& caption) override {
        record(PromptKind::EngineOutput, text, caption);
    }
    std::optional<std::string> chooseFile(const std::string& filter,
                                          const std::string& startFolder) override {
        record(PromptKind::FileDialog, filter, startFolder);
        enabledDuringFileDialogs.push_back(pathEnabled);
        if (duringFileDialog) duringFileDialog();
        if (files.empty()) {
            ++unscripted;
            return std::nullopt;
        }
        std::optional<std::string> file = files.front();
        files.pop_front();
        return file;
    }
    void showAbout() override {
        record(PromptKind::About, "", "");
    }
    void closeDialog() override { closed = true; }

    // The run: recorded, never started.
    void setRunning(bool on) override { running = on; }
    bool startEngine(const EngineLaunch& launch) override {
        launches.push_back(launch);
        return startSucceeds;
    }
    bool askEngineToEnd() override {
        ++askedToEnd;
        return askSucceeds;
    }
    void killEngine() override { ++killed; }
    bool endEngineNow(int graceMs) override {
        endedNow.push_back(graceMs);
        return endingNowKills;
    }
    void startTimer(RunTimer timer, int milliseconds) override {
        timers.emplace_back(timer, milliseconds);
    }
    void showProgress(bool shown) override {
        progressShown = shown;
        if (shown) ++progressShows;
    }
    void showProgressState(const ProgressDisplay& display) override {
        if (!progressShown) ++progressStatesUnshown;
        progressStates.push_back(display);
    }

private:
    void record(PromptKind kind, const std::string& text, const std::string& caption,
                MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok) {
        prompts.push_back({kind, text, caption, icon, buttons, running, commandLineText, otherFile});
    }
    static std::size_t at(PathBox box) { return static_cast<std::size_t>(box); }
    static std::size_t at(ColumnList list) { return static_cast<std::size_t>(list); }
};

}  // namespace tabweld::gui::test
