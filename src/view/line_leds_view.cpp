/*
 * Draws six LEDs at a fixed 52-pixel pitch, one per kModuleLineTable entry in table order, each
 * lit when the entry's mask bit is set in levels_. Tooltips depend on where the pointer is, so
 * event() answers ToolTip events through toolTipAt instead of a fixed widget tooltip.
 */
#include "view/line_leds_view.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "lcdlink/line_driver.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

constexpr int kPitch = 52;
constexpr int kDiameter = 12;

}  // namespace

LineLedsView::LineLedsView(QWidget* parent) : QWidget(parent) {
    // Fixed at 6 * 52 = 312 by 36 pixels.
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Lignes du module"));
}

QSize LineLedsView::sizeHint() const { return {kPitch * 6, 36}; }

void LineLedsView::setLevels(std::uint8_t lines) {
    // Repaints only when a bit actually changed.
    if (lines == levels_) return;
    levels_ = lines;
    update();
}

QString LineLedsView::toolTipAt(const QPoint& at) const {
    // The column comes from integer division, e.g. x = 130 gives 2. The rect check rejects points
    // such as x = -10, which also divides to 0.
    const int i = at.x() / kPitch;
    if (i < 0 || i >= 6 || !rect().contains(at)) return {};
    const ModuleLine& line = kModuleLineTable[i];
    const bool high = (levels_ & line.mask) != 0;
    return QStringLiteral("%1 : %2 (%3)")
        .arg(QString::fromLatin1(line.label), high ? QStringLiteral("haut") : QStringLiteral("bas"),
             // The pin map's words, in the windows' language.
             QCoreApplication::translate("ModuleLines", line.use));
}

bool LineLedsView::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = toolTipAt(help->pos());
        // An empty text hides any tooltip still showing from a neighbouring LED.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Returning true stops QWidget from showing its own tooltip as well.
        return true;
    }
    return QWidget::event(e);
}

void LineLedsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In the order of the module's connector, supply first.
    for (int i = 0; i < 6; ++i) {
        const ModuleLine& line = kModuleLineTable[i];
        const bool high = (levels_ & line.mask) != 0;
        // Each LED is centred in its 52-pixel column, with its label below it.
        const int cx = i * kPitch + kPitch / 2;
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(high ? QColor(0xFF, 0x30, 0x20) : QColor(0x50, 0x18, 0x14));
        p.drawEllipse(QPoint(cx, kDiameter / 2 + 2), kDiameter / 2, kDiameter / 2);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(i * kPitch, kDiameter + 4, kPitch, height() - kDiameter - 4),
                   Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(line.label));
    }
}

}  // namespace vitrolux
