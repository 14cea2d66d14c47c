// A readout of fixed width: its size comes from a sample of the longest
// text it usually shows, never from the value, so that a value changing
// moves nothing around it. A text that does not fit is cut with "…"; the
// whole text is always in the tooltip.
#pragma once

#include <QLabel>

namespace vitrolux {

class ReadoutLabel : public QLabel {
    Q_OBJECT
public:
    ReadoutLabel(const QString& widestSample, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    // What the readout says about itself, before its value in the tooltip.
    void setHelp(const QString& help);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitted();

    QString full_;
    QString help_;
    int sampleWidth_;
};

}  // namespace vitrolux
