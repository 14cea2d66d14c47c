// A push button with a coloured LED that can carry the caption.
//
// Push style: press -> down, OnDown; release -> up, OnUp, then onClick.
// Push-pull style: each press toggles Down and fires OnDown or OnUp; the
// release fires onClick. Setting Down or ColLed from code fires nothing.
// A disabled button shows a grey LED and ignores the mouse.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vitrolux {

class TLedButton : public QWidget {
    Q_OBJECT
public:
    enum class Style { Push, PushPull };      // tsPush, tsPushPull
    enum class CaptionType { None, Led };     // ctNone, ctLed
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };

    explicit TLedButton(QWidget* parent = nullptr);

    Style ButtonStyle() const { return style_; }
    void setButtonStyle(Style style);

    bool Down() const { return down_; }
    void setDown(bool down);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString Caption1() const { return caption1_; }
    void setCaption1(const QString& caption);
    // The caption shown now: Caption1 while down (when not empty), else Caption.
    QString shownCaption() const;

    QColor ColLed() const { return colLed_; }
    void setColLed(const QColor& colour);
    // The colour the LED is painted in: ColLed, or grey while disabled.
    QColor shownLedColour() const;

    CaptionType CaptType() const { return captType_; }
    void setCaptType(CaptionType type);
    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    int BorderSides() const { return borderSides_; }
    void setBorderSides(int sides);
    bool Bold() const { return bold_; }
    void setBold(bool bold);
    bool HandCursor() const { return handCursor_; }
    void setHandCursor(bool hand);

    QSize sizeHint() const override { return {89, 29}; }

signals:
    void OnDown();
    void OnUp();
    void onClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Style style_ = Style::Push;
    CaptionType captType_ = CaptionType::Led;
    bool down_ = false;
    bool pressed_ = false;  // a press of ours is waiting for its release
    QString caption_;
    QString caption1_;
    QColor colLed_{Qt::red};
    int bevelWidth_ = 1;
    int borderWidth_ = 1;
    int borderSides_ = AllSides;
    bool bold_ = true;
    bool handCursor_ = true;
};

}  // namespace vitrolux
