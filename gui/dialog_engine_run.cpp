// CTABWELDGUIDlg, running the engine: the checks before a run, starting
// the engine next to the dialog program with the composed arguments,
// following and stopping a lasting run, and showing what it printed.
#include "tabweldgui_dialog.h"

#include "command_line.h"
#include "dialog_texts.h"
#include "display_text.h"
#include "edit_text.h"
#include "path_names.h"
#include "file_system.h"
#include "prompt_service.h"

#include <QApplication>
#include <QLineEdit>

namespace tabweld::gui {

namespace {

// Removes the regular file at `path` when the engine created or rewrote it
// during the run (a file left as it was is not the engine's).
bool removeWrittenOutput(const std::string& path, const FileStamp& before) {
    const FileStamp after = fileStamp(path);
    return after.present && after != before && removeFile(path);
}

// The engine's output for the box: the whole of it, or its first and last
// part cut at line ends with a line saying how many bytes lie between
// them. `shown` receives the bytes shown.
QString outputText(const EngineOutputCapture& output, std::string& shown) {
    std::string_view head = output.head();
    std::string_view tail = output.tail();
    if (output.omitted() == 0) {
        shown.assign(head).append(tail);
        return fromCodePage932(shown);
    }
    if (const std::size_t end = head.rfind('\n'); end != std::string_view::npos)
        head = head.substr(0, end + 1);
    if (const std::size_t end = tail.find('\n'); end + 1 < tail.size()) tail.remove_prefix(end + 1);
    shown.assign(head).append(tail);
    const std::uint64_t omitted = output.total() - shown.size();
    QString text = fromCodePage932(head);
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    text += dialogText(DialogText::OutputOmitted).arg(omitted) + u'\n';
    return text + fromCodePage932(tail);
}

// Appends a line of its own to `text`.
void appendLine(QString& text, const QString& line) {
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    text += line;
}

QString abnormalEnd(const ProcessEnd& end) {
    if (!end.signalled) return dialogText(DialogText::EndedWithStatus).arg(end.code);
    QString signal = QString::number(end.code);
    if (!end.signalName.empty()) signal += u' ' + QString::fromStdString(end.signalName);
    return dialogText(DialogText::EndedBySignal).arg(signal);
}

}  // namespace

void CTABWELDGUIDlg::OnRun() {
    if (!pathExists(state_.enginePath)) {
        prompts_.messageBox(
            this, dialogText(DialogText::EngineMissing) + u'\n' + displayPath(state_.enginePath),
            dialogText(DialogText::MainCaption), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Whatever is at the output path is asked about, readable or not. A
    // relative output path counts from the current directory, as it does
    // for the engine.
    if (pathExists(editText(m_editOutputPath)) &&
        showMessage(DialogText::OutputExists, MessageIcon::Question, MessageButtons::YesNo) ==
            MessageAnswer::No)
        return;

    composeCommandLine();
    const FileStamp before = fileStamp(state_.outputPath);

    engineRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EngineRun run =
        runEngine(this, state_.enginePath, engineArguments(state_), runTimings_);
    if (!run.started)
        showMessage(DialogText::EngineNotStarted, MessageIcon::Error, MessageButtons::Ok);
    QString text = outputText(run.output, state_.engineOutput);
    const bool completed = !run.end.signalled && run.end.code == 0;
    if (run.stopped && !completed) {
        // The engine removes its partial output when asked to stop; one
        // that had to be killed cannot, so the dialog does.
        appendLine(text, dialogText(DialogText::RunStopped));
        if (run.killed && removeWrittenOutput(state_.outputPath, before))
            appendLine(text, dialogText(DialogText::PartialRemoved));
    } else if (run.started && endedAbnormally(run.end)) {
        appendLine(text, abnormalEnd(run.end));
    }
    prompts_.showEngineOutput(this, text, dialogText(DialogText::MainCaption));
    QApplication::restoreOverrideCursor();
    engineRunning_ = false;
}

}  // namespace tabweld::gui
