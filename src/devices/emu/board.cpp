/*
 * Records the module's lines as a time-ordered list of changes and keeps one replaceable board for
 * the tests.
 */
#include "devices/emu/board.h"

#include <memory>

namespace vitrolux::emu {

void Board::drive(std::uint8_t mask, std::uint8_t levels, std::uint64_t ns) {
    // Times are clamped so that samples never go back, and an unchanged level adds no sample,
    // except the first, which records the start state.
    if (!samples_.empty() && ns < samples_.back().ns) ns = samples_.back().ns;
    const auto next = static_cast<std::uint8_t>((lines_ & ~mask) | (levels & mask));
    if (next == lines_ && !samples_.empty()) return;
    lines_ = next;
    samples_.push_back({ns, lines_});
}

namespace {
std::unique_ptr<Board>& current() {
    static std::unique_ptr<Board> b = std::make_unique<Board>();
    return b;
}
}  // namespace

Board& board() { return *current(); }
void resetBoard() { current() = std::make_unique<Board>(); }

}  // namespace vitrolux::emu
