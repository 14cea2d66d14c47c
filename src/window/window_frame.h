// The main window's outer size. The window was designed at 695 x 577 pixels
// including a thin tool-window frame; the window manager's frame is known
// only once the window is shown, so the client area is set for the classic
// frame first and corrected when the real one is known, never smaller than
// the controls need.
#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace vitrolux {

inline constexpr QSize kDesignedOuterSize{695, 577};
// Client area of the designed frame: 4-pixel edges and an 18-pixel caption.
inline constexpr QSize kDesignedClientSize{687, 551};
// Right and bottom edges of the farthest controls (GroupBox3, Image1).
inline constexpr QSize kControlsExtent{681, 536};

// The client size that gives the designed outer size inside `frame`; the
// designed client size when the frame is unknown (all zero).
QSize clientSizeForFrame(const QMargins& frame);

// Watches a top-level window and, the first time its frame is known, sizes
// it so that frame and client together are the designed outer size.
class OuterSizeKeeper : public QObject {
    Q_OBJECT
public:
    explicit OuterSizeKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool fitted_ = false;
};

}  // namespace vitrolux
