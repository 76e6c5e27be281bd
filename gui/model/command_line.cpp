// The engine's command line, as shell-safe text and as an argument list.
#include "command_line.h"

#include "display_text.h"
#include "path_names.h"

namespace tabweld::gui {

namespace {

std::string joinKeysArgument(const DialogState& state) {
    std::string argument = "(";
    argument += state.baseKeyText;
    argument += ")(";
    argument += state.masterKeyText;
    argument += ')';
    return argument;
}

std::string outputItemsArgument(const DialogState& state) {
    std::string argument = "[";
    argument += state.outputItemsText;
    argument += ']';
    return argument;
}

// Bytes that double quotes do not keep as they are: the shell expands $ and
// `, takes \ as an escape, ends the word at "; bash expands ! from its
// history when the line is typed or pasted; a line break would split the
// line as the box shows it.
bool needsSingleQuotes(std::string_view argument) {
    return argument.find_first_of("\"$`\\!\n\r") != std::string_view::npos;
}

// printf's format for the bytes: printable ASCII as it is, except what
// printf or the single quotes would take (\, %, ') and a leading -, which
// printf could read as an option; every other byte as \ooo.
std::string printfFormat(std::string_view bytes) {
    static constexpr char digits[] = "01234567";
    std::string format;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool plain = byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '%' &&
                           byte != '\'' && !(i == 0 && byte == '-');
        if (plain) {
            format += static_cast<char>(byte);
        } else {
            format += '\\';
            format += digits[byte >> 6];
            format += digits[(byte >> 3) & 7];
            format += digits[byte & 7];
        }
    }
    return format;
}

template <typename Word>
std::string compose(const std::string& program, const DialogState& state, Word word) {
    std::string line = program;
    for (const std::string& argument : fixedArguments(state)) {
        line += ' ';
        line += word(argument);
    }
    return line + state.joinOption;
}

}  // namespace

std::string shellWord(std::string_view argument) {
    std::string word;
    if (!needsSingleQuotes(argument)) {
        word += '"';
        word += argument;
        word += '"';
        return word;
    }
    word += '\'';
    for (const char c : argument) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

std::string shellWordAsUtf8(std::string_view argument) {
    if (isUtf8(argument) || argument.back() == '\n') return shellWord(argument);
    std::string word = "\"$(printf '";
    word += printfFormat(argument);
    word += "')\"";
    return word;
}

std::string composeCommandLineText(const std::string& program, const DialogState& state) {
    return compose(program, state, shellWord);
}

std::string composeDisplayedCommandLine(const std::string& program, const DialogState& state) {
    std::string line = displayText(program);
    for (const std::string& argument : fixedArguments(state)) {
        line += ' ';
        line += displayPath(shellWord(argument));
    }
    return line + displayText(state.joinOption);
}

std::string composeUtf8CommandLine(const std::string& program, const DialogState& state) {
    return compose(program, state, shellWordAsUtf8);
}

std::string cmdWord(std::string_view argument) {
    std::string word;
    bool quoted = false;           // inside a double-quoted run
    std::size_t backslashes = 0;   // backslashes read but not yet written
    const auto closeQuotes = [&] {
        if (!quoted) return;
        word += '"';
        quoted = false;
    };
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '%') {
            // Outside the quotes the backslashes before it stay as they are.
            closeQuotes();
            word.append(backslashes, '\\');
            word += "^%";
        } else if (c == '"') {
            // 2n+1 backslashes and a quote give n and the quote; ^ keeps
            // cmd.exe from taking the quote as the start of a quoted run.
            closeQuotes();
            word.append(2 * backslashes + 1, '\\');
            word += "^\"";
        } else {
            if (!quoted) {
                word += '"';
                quoted = true;
            }
            word.append(backslashes, '\\');
            word += c;
        }
        backslashes = 0;
    }
    if (quoted || word.empty()) {
        // Before the closing quote, 2n backslashes give n.
        if (!quoted) word += '"';
        word.append(2 * backslashes, '\\');
        word += '"';
    } else {
        word.append(backslashes, '\\');
    }
    return word;
}

std::string composeQuotedCommandLine(const std::string& program, const DialogState& state) {
    return compose(program, state, [](std::string_view argument) {
        std::string word = "\"";
        word += argument;
        return word + '"';
    });
}

std::string composeCmdCommandLine(const std::string& program, const DialogState& state) {
    return compose(program, state, cmdWord);
}

std::string shownCommandLine(const std::string& program, const DialogState& state) {
#ifdef _WIN32
    return composeQuotedCommandLine(program, state);
#else
    return composeDisplayedCommandLine(program, state);
#endif
}

std::string clipboardCommandLine(const std::string& program, const DialogState& state) {
#ifdef _WIN32
    return composeCmdCommandLine(program, state);
#else
    return composeUtf8CommandLine(program, state);
#endif
}

std::vector<std::string> fixedArguments(const DialogState& state) {
    return {state.basePath, state.masterPath, state.outputPath, joinKeysArgument(state),
            outputItemsArgument(state)};
}

std::vector<std::string> engineArguments(const DialogState& state) {
    std::vector<std::string> arguments = fixedArguments(state);
    if (!state.joinOption.empty()) arguments.emplace_back("-L");
    return arguments;
}

}  // namespace tabweld::gui
