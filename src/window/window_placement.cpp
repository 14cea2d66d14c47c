/*
 * Places a frame of a given size next to a main frame, inside the screen, without overlapping it.
 * Each layout is tried in order, and the first one with a free place wins. If none fits, the last
 * layout, clipped to the screen, is pushed as close to the right of the main frame as the screen
 * allows.
 */
#include "window/window_placement.h"

#include <algorithm>

namespace vitrolux {

namespace {

// Gap in pixels between the main frame and the placed frame.
constexpr int kGap = 8;

// The position moved, as little as it takes, to bring the frame inside the
// screen along one axis.
int within(int at, int length, int low, int high) {
    // QRect's right and bottom are inclusive, hence the + 1. For at 900, length 300 and range 0 to
    // 1079, the result is 780.
    return std::max(low, std::min(at, high + 1 - length));
}

}  // namespace

std::optional<QPoint> freePlaceBeside(const QRect& screen, const QRect& mainFrame,
                                      const QSize& size) {
    const int besideY = within(mainFrame.top(), size.height(), screen.top(), screen.bottom());
    const int aboveOrBelowX = within(mainFrame.left(), size.width(), screen.left(), screen.right());
    // Tried in order: right of the main frame, left, below, then above. Side positions share the
    // main frame's top; the others share its left.
    const QPoint candidates[] = {
        {mainFrame.right() + 1 + kGap, besideY},
        {mainFrame.left() - kGap - size.width(), besideY},
        {aboveOrBelowX, mainFrame.bottom() + 1 + kGap},
        {aboveOrBelowX, mainFrame.top() - kGap - size.height()},
    };
    for (const QPoint& at : candidates) {
        const QRect frame(at, size);
        // The frame must lie wholly on the screen and not touch the main frame.
        if (screen.contains(frame) && !frame.intersects(mainFrame)) return at;
    }
    return std::nullopt;
}

QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size) {
    if (const auto at = freePlaceBeside(screen, mainFrame, size)) return *at;
    // Nowhere free: to the right as far as the screen allows.
    return {within(mainFrame.right() + 1 + kGap, size.width(), screen.left(), screen.right()),
            within(mainFrame.top(), size.height(), screen.top(), screen.bottom())};
}

WindowPlan planBeside(const QRect& screen, const QRect& mainFrame,
                      std::span<const WindowLayout> layouts,
                      const std::function<QSize(const WindowLayout&)>& frameSizeFor) {
    for (const WindowLayout& layout : layouts) {
        const QSize size = frameSizeFor(layout);
        // The first layout, in the caller's order, with a free place is chosen.
        if (const auto at = freePlaceBeside(screen, mainFrame, size))
            return {QRect(*at, size), layout, true};
    }
    // Needs at least one layout. The last one, taken as the smallest, is used when none fit.
    const WindowLayout last = layouts.back();
    QSize size = frameSizeFor(last);
    // Clipped to the screen, so the frame may be smaller than the layout asked for.
    size = size.boundedTo(screen.size());
    return {QRect(placeBeside(screen, mainFrame, size), size), last, false};
}

}  // namespace vitrolux
