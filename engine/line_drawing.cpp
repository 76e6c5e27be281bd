// Line drawing: the progress line's drawings against a stop request, on
// every platform.
#include "line_drawing.h"

#include <algorithm>
#include <atomic>

#include "platform.h"

namespace tabweld::platform {
namespace {

std::atomic<bool> stopUnderWay{false};
std::atomic<bool> drawingUnderWay{false};
std::atomic<size_t> drawnColumns{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<size_t>::is_always_lock_free);

}  // namespace

LineDrawing::LineDrawing() {
    // The flag is raised before stopUnderWay is read, and stopLineDrawing raises stopUnderWay
    // before it reads this flag: in sequentially consistent order at least one side sees the
    // other, so a drawing is either refused or waited for.
    drawingUnderWay.store(true);
    allowed_ = !stopUnderWay.load();
    if (!allowed_) drawingUnderWay.store(false);
}

LineDrawing::~LineDrawing() {
    if (allowed_) drawingUnderWay.store(false);
}

void setDrawnLineColumns(size_t columns) { drawnColumns.store(columns); }

size_t stopLineDrawing(void (*pause)()) {
    stopUnderWay.store(true);
    for (int waited = 0; waited < 1000 && drawingUnderWay.load(); ++waited) pause();
    // Read after the wait, so that a count set meanwhile is the one returned; 300 comes back as
    // 254.
    return std::min(drawnColumns.load(), size_t{kMaxBlankedColumns});
}

}  // namespace tabweld::platform
