// How a test failure prints what the progress window was to show.
#pragma once

#include "run_progress.h"

#include <ostream>
#include <string>

namespace tabweld::gui {

inline void PrintTo(const ProgressDisplay& shown, std::ostream* out) {
    *out << '{' << shown.phase << ", "
         << (shown.permille ? std::to_string(*shown.permille) : std::string("no bar")) << ", "
         << shown.elapsed << ", " << shown.remaining << '}';
}

}  // namespace tabweld::gui
