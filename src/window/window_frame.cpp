/*
 * Sets the main window's client size so that the frame plus the client match the designed outer
 * size. The filter waits for the first Show, Move or Resize event that reports non-zero frame
 * margins, then resizes once, from the event loop.
 */
#include "window/window_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vitrolux {

QSize clientSizeForFrame(const QMargins& frame) {
    // An all-zero frame means it is not yet known.
    if (frame.isNull()) return kDesignedClientSize;
    const int width = kDesignedOuterSize.width() - frame.left() - frame.right();
    const int height = kDesignedOuterSize.height() - frame.top() - frame.bottom();
    // A frame of 1, 30, 1, 1 gives 693 x 546; a frame of 10, 40, 10, 10 gives 675 x 527, raised to
    // 681 x 536.
    return {std::max(width, kControlsExtent.width()), std::max(height, kControlsExtent.height())};
}

OuterSizeKeeper::OuterSizeKeeper(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

bool OuterSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Acts only once, and only for its own window.
    if (fitted_ || watched != window_) return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: {
        const QWindow* handle = window_->windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (frame.isNull()) break;  // not decorated (yet)
        fitted_ = true;
        // Not from inside the window's own event.
        QTimer::singleShot(0, window_,
                           [w = window_, frame] { w->resize(clientSizeForFrame(frame)); });
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace vitrolux
