// The text shown after a run of the engine.
#include "engine_report.h"

#include "code_page.h"
#include "dialog_texts.h"
#include "run_policy.h"

#include <cstdint>

namespace tabweld::gui {

namespace {

// Appends a line of its own to `text`.
void appendLine(std::string& text, std::string_view line) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += line;
}

// The whole output, or its first and last part cut at line ends with a line
// saying how many bytes lie between them.
std::string outputText(const EngineOutputCapture& output, std::string& shown) {
    std::string_view head = output.head();
    std::string_view tail = output.tail();
    if (output.omitted() == 0) {
        shown.assign(head).append(tail);
        return codePage932ToUtf8(shown);
    }
    if (const std::size_t end = head.rfind('\n'); end != std::string_view::npos)
        head = head.substr(0, end + 1);
    if (const std::size_t end = tail.find('\n'); end + 1 < tail.size()) tail.remove_prefix(end + 1);
    shown.assign(head).append(tail);
    const std::uint64_t omitted = output.total() - shown.size();
    std::string text = codePage932ToUtf8(head);
    appendLine(text, formatText(DialogText::OutputOmitted, {std::to_string(omitted)}));
    text += '\n';
    return text + codePage932ToUtf8(tail);
}

// An exit status in decimal; one that is negative as a 32-bit number (on
// Windows an exception's status, such as 0xC0000005 for an access
// violation) in hexadecimal, as Windows writes it.
std::string statusText(int code) {
    if (code >= 0) return std::to_string(code);
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(code);
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(bits >> shift) & 0xF];
    return text;
}

std::string abnormalEnd(const ProcessEnd& end) {
    if (!end.signalled) return formatText(DialogText::EndedWithStatus, {statusText(end.code)});
    std::string signal = std::to_string(end.code);
    if (!end.signalName.empty()) signal += ' ' + end.signalName;
    return formatText(DialogText::EndedBySignal, {signal});
}

}  // namespace

std::string engineReport(const EngineOutputCapture& output, const RunOutcome& outcome,
                         std::string& shown, std::string_view joinSummary) {
    std::string text = outputText(output, shown);
    const bool completed = !outcome.end.signalled && outcome.end.code == 0;
    if (outcome.stopped && !completed) {
        // Whoever cleaned up (the engine asked to stop, or the dialog
        // after a kill), the user learns what became of the output.
        appendLine(text, dialogText(DialogText::RunStopped));
        if (outcome.output == StoppedOutput::Removed)
            appendLine(text, dialogText(DialogText::PartialRemoved));
        else if (outcome.output == StoppedOutput::LeftEmpty)
            appendLine(text, dialogText(DialogText::OutputLeftEmpty));
    } else if (outcome.started && endedAbnormally(outcome.end)) {
        appendLine(text, abnormalEnd(outcome.end));
    } else if (outcome.started && completed && !joinSummary.empty()) {
        // The engine's own text stays as it is; the summary is the dialog's.
        if (!text.empty()) {
            if (text.back() != '\n') text += '\n';
            text += '\n';
        }
        text += joinSummary;
    }
    return text;
}

}  // namespace tabweld::gui
