// The hand-over between the thread that draws the progress line and a stop
// request that blanks it (platform.h: LineDrawing, setDrawnLineColumns): the
// state both share, lock-free atomics that a signal handler may use.
#pragma once

#include <cstddef>

namespace tabweld::platform {

// For the stop handlers: marks the stop as under way, so that no drawing
// starts from now on, and waits for a drawing under way to end, calling
// `pause` (about a millisecond) between looks, a thousand times at most: a
// drawing that never ends (a terminal whose output is held) does not keep
// the stop from ending the run. Returns the columns of the line drawn, at
// most kMaxBlankedColumns.
constexpr size_t kMaxBlankedColumns = 254;
size_t stopLineDrawing(void (*pause)());

}  // namespace tabweld::platform
