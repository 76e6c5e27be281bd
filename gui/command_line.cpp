// The engine's command line, as text for the box and as an argument list.
#include "command_line.h"

namespace tabweld::gui {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The base columns come first: "1,2" and "3,4" give "(1,2)(3,4)".
std::string joinKeysArgument(const DialogState& state) {
    return "(" + state.baseKeySpec + ")(" + state.masterKeySpec + ")";
}

std::string outputItemsArgument(const DialogState& state) {
    return "[" + state.outputSpec + "]";
}

}  // namespace

// The join option follows the items without a separator because its text brings its own leading
// blank; an empty one adds nothing.
std::string composeCommandLineText(const std::string& program, const DialogState& state) {
    return program + " " + quoted(state.basePath) + " " + quoted(state.masterPath) + " " +
           quoted(state.outputPath) + " " + quoted(joinKeysArgument(state)) + " " +
           quoted(outputItemsArgument(state)) + state.joinOption;
}

std::vector<std::string> engineArguments(const DialogState& state) {
    std::vector<std::string> arguments{state.basePath, state.masterPath, state.outputPath,
                                       joinKeysArgument(state), outputItemsArgument(state)};
    // The option text serves just as a flag here: its blank and quotes belong to the one-line
    // form, so the list gets a bare -L.
    if (!state.joinOption.empty()) arguments.emplace_back("-L");
    return arguments;
}

}  // namespace tabweld::gui
