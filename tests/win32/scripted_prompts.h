// ScriptedPrompts: the main dialog's prompts answered from a script, for
// tests that drive the dialog without a person: every message box, engine
// output and file dialog is recorded in order; Yes/No boxes take the next
// scripted answer (No when none is left), file dialogs the next scripted
// file (cancelled when none is left).
#pragma once

#include "dialog_prompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui::win32::testing {

enum class PromptKind { Message, EngineOutput, FileDialog };

struct Prompt {
    PromptKind kind;
    std::wstring text;     // a message's or the output's text; a file dialog's filter
    std::wstring caption;  // a message's or the output's caption; a file dialog's start folder
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    HWND owner = nullptr;
};

class ScriptedPrompts final : public DialogPrompts {
public:
    std::vector<Prompt> shown;
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::wstring>> files;
    // Runs whenever a prompt is shown, while it would be open.
    std::function<void()> whileShown;

    MessageAnswer messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, MessageIcon icon,
                             MessageButtons buttons) override {
        shown.push_back({PromptKind::Message, text, caption, icon, buttons, owner});
        if (whileShown) whileShown();
        if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        const MessageAnswer answer = answers.empty() ? MessageAnswer::No : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    void showEngineOutput(HWND owner, const std::wstring& text, const std::wstring& caption) override {
        shown.push_back({PromptKind::EngineOutput, text, caption, MessageIcon::None, MessageButtons::Ok, owner});
        if (whileShown) whileShown();
    }
    std::optional<std::wstring> chooseOpenFile(HWND owner, const std::wstring& filter,
                                               const std::wstring& startFolder) override {
        shown.push_back({PromptKind::FileDialog, filter, startFolder, MessageIcon::None, MessageButtons::Ok, owner});
        if (whileShown) whileShown();
        std::optional<std::wstring> file = files.empty() ? std::nullopt : files.front();
        if (!files.empty()) files.pop_front();
        return file;
    }

    // The texts of the messages shown so far (not the output or file
    // dialogs), and forget every prompt.
    std::vector<std::wstring> takeMessages() {
        std::vector<std::wstring> texts;
        for (const Prompt& p : shown) {
            if (p.kind == PromptKind::Message) texts.push_back(p.text);
        }
        shown.clear();
        return texts;
    }
};

}  // namespace tabweld::gui::win32::testing
