/*
 * Shows in the label only the part of the full text that fits the contents width less two pixels,
 * cut with a trailing ellipsis and refitted on each new text and each resize, while the tooltip
 * carries the help and the full text. The width hint is the sample's advance, measured once at
 * construction, plus both margins and those same two pixels.
 */
#include "view/readout_label.h"

#include <QFontMetrics>
#include <algorithm>

namespace vitrolux {

ReadoutLabel::ReadoutLabel(const QString& widestSample, QWidget* parent)
    : QLabel(parent), sampleWidth_(fontMetrics().horizontalAdvance(widestSample)) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ReadoutLabel::setFullText(const QString& text) {
    // Only a repeated non-empty text returns early; an empty text always resets the tooltip and
    // refits.
    if (text == full_ && !text.isEmpty()) return;
    full_ = text;
    setToolTip(help_.isEmpty() ? full_ : help_ + QStringLiteral(" : ") + full_);
    showFitted();
}

void ReadoutLabel::setHelp(const QString& help) {
    help_ = help;
    setToolTip(help_.isEmpty() ? full_ : help_ + QStringLiteral(" : ") + full_);
}

QSize ReadoutLabel::sizeHint() const {
    return {sampleWidth_ + 2 * margin() + 2, QLabel::sizeHint().height()};
}

QSize ReadoutLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4,
            QLabel::minimumSizeHint().height()};
}

void ReadoutLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void ReadoutLabel::showFitted() {
    const QString shown =
        fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, contentsRect().width() - 2));
    if (shown != text()) setText(shown);
}

}  // namespace vitrolux
