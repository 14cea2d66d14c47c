// A push button with a rectangular coloured LED that can carry the caption.
//
// Push style: press -> Down, OnDown; release -> up, OnUp, then onClick when
// the pointer is still over the button (moving off before the release backs
// out of the click, as with any desktop button).
// Push-pull style: each press toggles Down and fires OnDown or OnUp; the
// release fires onClick wherever the pointer is, because the toggle already
// happened and handlers pair the two.
// Any mouse button presses; further buttons pressed during the same gesture
// are ignored, and the gesture ends when the last button is released.
// Setting Down or ColLed from code repaints at once and fires nothing. A
// disabled button paints its LED grey and ignores the mouse.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace vitrolux {

class TLedButton : public QWidget {
    Q_OBJECT
public:
    enum class Style { Push, PushPull };   // tsPush, tsPushPull
    enum class CaptionType { None, Led };  // ctNone, ctLed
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
    // Width of the black border, drawn outside the bevel on BorderSides only.
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    int BorderSides() const { return borderSides_; }
    void setBorderSides(int sides);
    bool Bold() const { return bold_; }
    void setBold(bool bold);
    bool HandCursor() const { return handCursor_; }
    void setHandCursor(bool hand);

    // Where the LED is painted in the current state (it shifts by one pixel
    // while down).
    QRect ledRect() const;
    // The font the caption is drawn in: the button's font, bold when asked,
    // at the largest pixel size whose text fits inside the LED.
    QFont captionFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnDown();
    void OnUp();
    void onClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The area inside the border, where the bevel is drawn.
    QRect insideBorder() const;
    void captionLooksChanged();
    void repaintNow();

    Style style_ = Style::Push;
    CaptionType captType_ = CaptionType::Led;
    bool down_ = false;
    bool pressPending_ = false;  // a press of ours waits for its release
    QString caption_;
    QString caption1_;
    QColor colLed_{Qt::red};
    int bevelWidth_ = 1;
    int borderWidth_ = 1;
    int borderSides_ = AllSides;
    bool bold_ = true;
    bool handCursor_ = true;
    // Fitting the caption measures text at many sizes; keep the result
    // until the caption, the font or the size changes.
    mutable QString fittedCaption_;
    mutable int fittedPixelSize_ = 0;  // 0: measure again
};

}  // namespace vitrolux
