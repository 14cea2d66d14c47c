// Where a second window goes so that it does not hide the main one: to the
// right of it, else to its left, else below, else above it, always inside
// the screen; beside it, the window may move up or left to fit.
//
// planBeside() also picks the window's layout: the first of the given
// layouts (best first) whose frame fits somewhere beside the main window
// without covering it; where none does, the last one, placed as
// placeBeside() places what does not fit.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <span>

namespace vitrolux {

// A free place for a frame of `size` beside `mainFrame` inside `screen`.
std::optional<QPoint> freePlaceBeside(const QRect& screen, const QRect& mainFrame,
                                      const QSize& size);

// A free place if there is one, else to the right as far as the screen
// allows.
QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size);

struct WindowLayout {
    int glassScale;
    bool panelBeside;
    bool operator==(const WindowLayout&) const = default;
};

struct WindowPlan {
    QRect frame;
    WindowLayout layout;
    bool free;  // covers nothing of the main window
};

WindowPlan planBeside(const QRect& screen, const QRect& mainFrame,
                      std::span<const WindowLayout> layouts,
                      const std::function<QSize(const WindowLayout&)>& frameSizeFor);

}  // namespace vitrolux
