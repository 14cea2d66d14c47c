/*
 * Places windows with plain rectangle arithmetic. freePlace tries four spots, kGap apart, around
 * each taken frame. planBeside walks the layouts best first through freePlace, then falls back to
 * leastCovering and finally placeBeside. planPair places the first window clear of the main one
 * and the second clear of both. QRect's right() and bottom() are inclusive, hence the +1s.
 */
#include "view/window_placement.h"

#include <algorithm>
#include <vector>

namespace vitrolux {

namespace {

constexpr int kGap = 8;

// The position moved, as little as it takes, to bring the frame inside the
// screen along one axis.
int within(int at, int length, int low, int high) {
    // high + 1 - length is the last start that keeps the frame's inclusive end at high. The max
    // with low wins when the frame is longer than the range, so the frame then starts at low and
    // runs past high. For example, at 1500, length 800 on 0..1919 gives 1120.
    return std::max(low, std::min(at, high + 1 - length));
}

bool overlapsAny(const QRect& frame, std::span<const QRect> taken) {
    // Invalid rectangles, such as a default QRect, count as taking no room.
    return std::any_of(taken.begin(), taken.end(),
                       [&](const QRect& t) { return t.isValid() && frame.intersects(t); });
}

}  // namespace

std::optional<QPoint> freePlace(const QRect& screen, std::span<const QRect> taken,
                                const QSize& size) {
    for (const QRect& next : taken) {
        if (!next.isValid()) continue;
        // Side spots keep the reference window's top and above/below spots keep its left, each
        // shifted only as far as needed to fit the screen on that axis.
        const int besideY = within(next.top(), size.height(), screen.top(), screen.bottom());
        const int aboveOrBelowX = within(next.left(), size.width(), screen.left(), screen.right());
        // Tried in the order right, left, below, above, and taken in order, so spots around the
        // main frame (first) win over those around the others.
        const QPoint candidates[] = {
            {next.right() + 1 + kGap, besideY},
            {next.left() - kGap - size.width(), besideY},
            {aboveOrBelowX, next.bottom() + 1 + kGap},
            {aboveOrBelowX, next.top() - kGap - size.height()},
        };
        for (const QPoint& at : candidates) {
            const QRect frame(at, size);
            // A candidate that leaves the screen is rejected here, not clamped.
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

QRect usableScreen(const QRect& available, double devicePixelRatio) {
    // Only a whole ratio such as 1.0 or 2.0 keeps the area as given; 1.5 loses one pixel at the
    // right and bottom.
    const bool whole = devicePixelRatio == static_cast<double>(static_cast<int>(devicePixelRatio));
    return whole ? available : available.adjusted(0, 0, -1, -1);
}

QRect clampToScreen(const QRect& frame, const QRect& screen) {
    // Shrinking first lets within() always fit the frame on each axis.
    const QSize size = frame.size().boundedTo(screen.size());
    return {within(frame.left(), size.width(), screen.left(), screen.right()),
            within(frame.top(), size.height(), screen.top(), screen.bottom()), size.width(),
            size.height()};
}

std::optional<QRect> restoredFrame(const QRect& kept, const QRect& screen,
                                   std::span<const QRect> taken) {
    const QRect frame = clampToScreen(kept, screen);
    if (overlapsAny(frame, taken)) return std::nullopt;
    return frame;
}

std::vector<WindowLayout> glassLayouts(int largest, int least) {
    std::vector<WindowLayout> layouts;
    // Side-by-side layouts exist only for glass 4 and up. For example, largest 6 and least 2 give
    // (6,beside), (5,beside), (4,beside), then (6,below) down to (2,below).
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
    // Needs at least one layout.
    const WindowLayout last = layouts.back();
    const QSize size = frameSizeFor(last).boundedTo(screen.size());
    // With nothing taken, main is an invalid QRect and the last fallback works from it.
    const QRect main = taken.empty() ? QRect() : taken.front();
    // Clear of the main window at least, where that is possible, covering
    // as little of the others as can be.
    if (const auto at = leastCovering(screen, taken, size)) return {QRect(*at, size), last, false};
    return {QRect(placeBeside(screen, main, size), size), last, false};
}

std::optional<QPoint> leastCovering(const QRect& screen, std::span<const QRect> taken,
                                    const QSize& size) {
    if (taken.empty() || !taken.front().isValid()) return std::nullopt;
    const QRect main = taken.front();
    std::vector<QPoint> candidates;
    for (const QRect& t : taken) {
        if (!t.isValid()) continue;
        const int besideY = within(t.top(), size.height(), screen.top(), screen.bottom());
        const int aboveOrBelowX = within(t.left(), size.width(), screen.left(), screen.right());
        // Unlike freePlace, these candidates are clamped into the screen, not rejected, so some
        // spot usually remains.
        for (const QPoint& at : {QPoint(t.right() + 1 + kGap, besideY),
                                 QPoint(t.left() - kGap - size.width(), besideY),
                                 QPoint(aboveOrBelowX, t.bottom() + 1 + kGap),
                                 QPoint(aboveOrBelowX, t.top() - kGap - size.height())})
            candidates.push_back({within(at.x(), size.width(), screen.left(), screen.right()),
                                  within(at.y(), size.height(), screen.top(), screen.bottom())});
    }
    std::optional<QPoint> best;
    long long bestCover = 0;
    for (const QPoint& at : candidates) {
        const QRect frame(at, size);
        // Any spot touching the main frame is dropped, whatever it covers of the others.
        if (frame.intersects(main)) continue;
        long long cover = 0;
        for (const QRect& t : taken.subspan(1)) {
            const QRect both = frame.intersected(t);
            if (!both.isEmpty()) cover += static_cast<long long>(both.width()) * both.height();
        }
        // The strict comparison keeps the earliest candidate among equal covers.
        if (!best || cover < bestCover) {
            best = at;
            bestCover = cover;
        }
    }
    return best;
}

PairPlan planPair(const QRect& screen, const QRect& mainFrame,
                  std::span<const WindowLayout> layouts,
                  const std::function<QSize(const WindowLayout&)>& firstSizeFor,
                  const std::function<QSize(const WindowLayout&)>& secondSizeFor) {
    for (const WindowLayout& layout : layouts) {
        const QSize a = firstSizeFor(layout);
        // The first window need only avoid the main frame; the second must avoid both.
        const auto atA = freePlaceBeside(screen, mainFrame, a);
        if (!atA) continue;
        const QSize b = secondSizeFor(layout);
        const QRect taken[] = {mainFrame, QRect(*atA, a)};
        if (const auto atB = freePlace(screen, taken, b))
            return {{QRect(*atA, a), layout, true}, {QRect(*atB, b), layout, true}, true};
    }
    // No layout fits both: default plans, not free.
    return {{}, {}, false};
}

QMargins frameMargins(const QRect& frame, const QRect& client) {
    // Each margin is the gap between matching edges. A frame (0,0)-(809,629) around a client
    // (4,26)-(805,625) gives 4, 26, 4, 4; equal rectangles give zeros.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace vitrolux
