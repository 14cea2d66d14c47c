#include "app/window_placement.h"

#include <algorithm>

namespace vitrolux {

QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size) {
    constexpr int kGap = 8;
    const auto fits = [&](QPoint at) { return screen.contains(QRect(at, size)); };
    const QPoint candidates[] = {
        {mainFrame.right() + 1 + kGap, mainFrame.top()},
        {mainFrame.left() - kGap - size.width(), mainFrame.top()},
        {mainFrame.left(), mainFrame.bottom() + 1 + kGap},
    };
    for (const QPoint& at : candidates)
        if (fits(at)) return at;
    // Nowhere free: to the right as far as the screen allows.
    const int x = std::max(screen.left(), std::min(candidates[0].x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(mainFrame.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace vitrolux
