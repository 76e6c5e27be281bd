// The engine's command line, composed from the dialog's texts: the text the
// command line box shows, and the argument list the engine is started with.
#pragma once

#include "dialog_state.h"

#include <string>
#include <vector>

namespace tabweld::gui {

// The option text of a left join: a blank and the quoted -L.
inline constexpr const char* leftJoinOption = " \"-L\"";

// "%s \"%s\" \"%s\" \"%s\" \"(%s)(%s)\" \"[%s]\"%s" filled with `program`,
// the three paths, the two key texts, the output items text and the join
// option. Nothing is quoted, escaped or checked on the way.
std::string composeCommandLineText(const std::string& program, const DialogState& state);

// The same arguments as a list, each exactly as the engine receives it:
// base, master and output path, join keys, output items, and "-L" for the
// left join.
std::vector<std::string> engineArguments(const DialogState& state);

}  // namespace tabweld::gui
