/*
 * Computes where extra windows go on the screen. freePlace tries, for each valid taken rectangle
 * in order, four spots (right, left, below, above), each pulled inside the screen along its other
 * axis, and returns the first one that lies wholly on the screen and touches no valid taken
 * rectangle. placeBeside and planBeside build on it: planBeside tries each layout's frame size in
 * turn and, when none fits, falls back to the last layout, shrunk to the screen and kept off the
 * main window where possible.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <vector>

namespace vitrolux {

namespace {

constexpr int kGap = 8;

// The position moved, as little as it takes, to bring the frame inside the
// screen along one axis.
int within(int at, int length, int low, int high) {
    // QRect's right() is inclusive, so high + 1 - length is the last left edge that fits. Example:
    // at 1900, length 200, screen 0..1919 gives min(1900, 1720) = 1720. A frame longer than the
    // screen gets low, keeping its start edge on screen.
    return std::max(low, std::min(at, high + 1 - length));
}

bool overlapsAny(const QRect& frame, std::span<const QRect> taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const QRect& t) { return t.isValid() && frame.intersects(t); });
}

}  // namespace

std::optional<QPoint> freePlace(const QRect& screen, std::span<const QRect> taken,
                                const QSize& size) {
    for (const QRect& next : taken) {
        // An invalid rectangle gives no candidates and, in overlapsAny, blocks nothing.
        if (!next.isValid()) continue;
        const int besideY = within(next.top(), size.height(), screen.top(), screen.bottom());
        const int aboveOrBelowX = within(next.left(), size.width(), screen.left(), screen.right());
        // right() and bottom() are inclusive, so +1 starts just past the edge and kGap adds the
        // space between the windows.
        const QPoint candidates[] = {
            {next.right() + 1 + kGap, besideY},
            {next.left() - kGap - size.width(), besideY},
            {aboveOrBelowX, next.bottom() + 1 + kGap},
            {aboveOrBelowX, next.top() - kGap - size.height()},
        };
        for (const QPoint& at : candidates) {
            const QRect frame(at, size);
            if (screen.contains(frame) && !overlapsAny(frame, taken)) return at;
        }
    }
    return std::nullopt;
}

std::optional<QPoint> freePlaceBeside(const QRect& screen, const QRect& mainFrame,
                                      const QSize& size) {
    return freePlace(screen, std::span<const QRect>(&mainFrame, 1), size);
}

QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size) {
    if (const auto at = freePlaceBeside(screen, mainFrame, size)) return *at;
    // Nowhere free: to the right as far as the screen allows.
    return {within(mainFrame.right() + 1 + kGap, size.width(), screen.left(), screen.right()),
            within(mainFrame.top(), size.height(), screen.top(), screen.bottom())};
}

QRect clampToScreen(const QRect& frame, const QRect& screen) {
    // A frame bigger than the screen is shrunk first, so within can keep all of it inside.
    const QSize size = frame.size().boundedTo(screen.size());
    return {within(frame.left(), size.width(), screen.left(), screen.right()),
            within(frame.top(), size.height(), screen.top(), screen.bottom()), size.width(),
            size.height()};
}

std::optional<QRect> restoredFrame(const QRect& kept, const QRect& screen,
                                   std::span<const QRect> taken) {
    const QRect frame = clampToScreen(kept, screen);
    // No frame when the clamped one would cover a taken window; the caller must then place it
    // another way.
    if (overlapsAny(frame, taken)) return std::nullopt;
    return frame;
}

std::vector<WindowLayout> glassLayouts(int largest, int least) {
    std::vector<WindowLayout> layouts;
    // Every flagged layout comes before any unflagged one, each run from largest down, and the
    // flagged run stops at 4 or at least, whichever is larger. Example: largest 6, least 2 gives
    // flagged 6, 5, 4, then unflagged 6, 5, 4, 3, 2.
    for (int s = largest; s >= std::max(least, 4); --s) layouts.push_back({s, true});
    for (int s = largest; s >= least; --s) layouts.push_back({s, false});
    return layouts;
}

WindowPlan planBeside(const QRect& screen, std::span<const QRect> taken,
                      std::span<const WindowLayout> layouts,
                      const std::function<QSize(const WindowLayout&)>& frameSizeFor) {
    for (const WindowLayout& layout : layouts) {
        const QSize size = frameSizeFor(layout);
        if (const auto at = freePlace(screen, taken, size)) return {QRect(*at, size), layout, true};
    }
    // layouts.back() requires at least one layout.
    const WindowLayout last = layouts.back();
    const QSize size = frameSizeFor(last).boundedTo(screen.size());
    // The first taken rectangle stands for the main window.
    const QRect main = taken.empty() ? QRect() : taken.front();
    // Clear of the main window at least, where that is possible.
    if (main.isValid())
        if (const auto at = freePlaceBeside(screen, main, size))
            return {QRect(*at, size), last, false};
    // Last resort: right of the main window as far as the screen allows, even if it overlaps.
    return {QRect(placeBeside(screen, main, size), size), last, false};
}

QMargins frameMargins(const QRect& frame, const QRect& client) {
    // Each margin is how far the frame reaches past the client area on that side; example: frame
    // left 100, client left 108 gives a left margin of 8.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace vitrolux
