// Where a second window goes so that it does not hide the main one: to the
// right of it, else to its left, else below it, always inside the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vitrolux {

QPoint placeBeside(const QRect& screen, const QRect& mainFrame, const QSize& size);

}  // namespace vitrolux
