// Where a second window goes so that it hides neither the main window nor
// the other windows already open: beside the main one first (to its right,
// else its left, below, above), then beside each of the others, always
// inside the screen; beside a window, it may move up or left to fit.
//
// planBeside() also picks the window's layout: the first of the given
// layouts (best first) whose frame fits somewhere free; where none does,
// the last one, placed where it covers the main window least (the others
// may be covered then).
//
// Everything here works on frames (the window manager's border and title
// included) and on plain rectangles, so it is tested with screens as data.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vitrolux {

// A free place for a frame of `size` inside `screen` beside one of `taken`
// (the main window's frame first) that overlaps none of them.
std::optional<QPoint> freePlace(const QRect& screen, std::span<const QRect> taken,
                                const QSize& size);

// The same with the main window alone taken.
std::optional<QPoint> freePlaceBeside(const QRect& screen, const QRect& mainFrame,
                                      const QSize& size);

// Where nothing is free: a place beside one of `taken`, inside the screen,
// that covers nothing of the first (the main window) and as little as can
// be of the others; none when every such place covers the first.
std::optional<QPoint> leastCovering(const QRect& screen, std::span<const QRect> taken,
                                    const QSize& size);

// A free place if there is one, else to the right as far as the screen
// allows.
QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size);

// The part of a screen's available area that a window may take. On a
// screen scaled by a fraction (1.5), a window's edges are rounded to
// device pixels and may land one past the screen's: keep one logical
// pixel clear at the right and bottom there.
QRect usableScreen(const QRect& available, double devicePixelRatio);

// The frame moved, as little as it takes, into the screen, and shrunk to
// the screen first where it is bigger.
QRect clampToScreen(const QRect& frame, const QRect& screen);

// Where a remembered frame goes now: clamped to the screen, or nothing when
// it would then cover one of `taken` (place it afresh).
std::optional<QRect> restoredFrame(const QRect& kept, const QRect& screen,
                                   std::span<const QRect> taken);

struct WindowLayout {
    int glassScale;
    bool panelBeside;
    bool operator==(const WindowLayout&) const = default;
};

// The layouts of a module window, best first, glass from `largest` down to
// `least`: the panels beside a glass of 4 or more, then below it.
std::vector<WindowLayout> glassLayouts(int largest, int least);

struct WindowPlan {
    QRect frame;
    WindowLayout layout;
    bool free;  // covers none of the taken frames
};

// `taken` holds the main window's frame first, then those of the other
// windows to keep clear.
WindowPlan planBeside(const QRect& screen, std::span<const QRect> taken,
                      std::span<const WindowLayout> layouts,
                      const std::function<QSize(const WindowLayout&)>& frameSizeFor);

// Two windows beside the main one, neither covering it nor each other: the
// first layout (best first) in which both fit, the same for both.
struct PairPlan {
    WindowPlan first, second;
    bool free;
};
PairPlan planPair(const QRect& screen, const QRect& mainFrame,
                  std::span<const WindowLayout> layouts,
                  const std::function<QSize(const WindowLayout&)>& firstSizeFor,
                  const std::function<QSize(const WindowLayout&)>& secondSizeFor);

// The frame's margins around a window's client area; none when the window
// has no frame (yet).
QMargins frameMargins(const QRect& frame, const QRect& client);

}  // namespace vitrolux
