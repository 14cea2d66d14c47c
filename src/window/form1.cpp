/*
 * Builds the single main window and handles its window events. The constructor sets the global
 * `Form1`, the fonts, the palette, the client size and the position. Then `createControls` puts
 * every control at a fixed rectangle, and `wireEvents` connects each control's signal to the
 * handler of the same name. The controls must exist before that wiring, since the connections use
 * their pointers. Activation and show both refresh the boxes through `FormActivate`. An expose of
 * the native window repaints the whole window, and the first close event runs `FormClose`.
 */
#include "window/form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include "window/window_frame.h"
#include "controls/colors.h"
#include "controls/joystick.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "controls/slider.h"
#include "view/paint_box.h"

namespace vitrolux {

// Set by each constructor and cleared by a destructor only while it still points to that form, so
// destroying an older form leaves a newer one in place.
TForm1* Form1 = nullptr;

namespace {

// The designed fonts, with free stand-ins where they are not installed.
void substituteFonts() {
    // Substitutions are process-wide, so this flag makes a second form skip inserting them again.
    static bool done = false;
    if (done) return;
    done = true;
    // Qt tries the substitutes in list order when the designed family is missing.
    QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans",
                                                 "Arimo", "Nimbus Sans", "DejaVu Sans",
                                                 "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "Nimbus Sans",
                                         "DejaVu Sans", "Sans Serif"});
}

// A pixel size, not a point size, so text keeps fitting the fixed pixel rectangles whatever the
// screen's DPI.
QFont pixelFont(const char* family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

using Side = TLedButton::Side;

// One button's look, applied in this order by makeLedButton; `sides` is an OR of Side values, and
// `bevel` and `border` are widths.
struct LedSettings {
    TLedButton::Style style;
    QColor led;
    TLedButton::CaptionType captType;
    int bevel;
    int border;
    int sides;
    bool bold;
    bool hand;
};

// The button is a child of `parent`, so Qt deletes it with the form; the font is always 11-pixel
// Arial, whatever the settings.
TLedButton* makeLedButton(QWidget* parent, const char* name, QRect geometry,
                          const QString& caption, const QString& caption1,
                          const LedSettings& s) {
    auto* b = new TLedButton(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setCaption(caption);
    b->setCaption1(caption1);
    b->setButtonStyle(s.style);
    b->setColLed(s.led);
    b->setCaptType(s.captType);
    b->setBevelWidth(s.bevel);
    b->setBorderWidth(s.border);
    b->setBorderSides(s.sides);
    b->setBold(s.bold);
    b->setHandCursor(s.hand);
    b->setFont(pixelFont("Arial", 11));
    return b;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, QRect geometry,
                        const QString& title) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(geometry);
    g->setFont(pixelFont("MS Sans Serif", 13));
    // An etched frame whose line runs through the middle of the title, the
    // title masking it, as desktop group boxes look.
    g->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 2px groove rgb(200, 200, 200); margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0px 2px; background-color: palette(window); }"));
    return g;
}

QCheckBox* makePortBox(QWidget* parent, const char* name, QRect geometry,
                       const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    c->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
    c->setFont(pixelFont("MS Sans Serif", 13));
    c->hide();
    return c;
}

TSlider* makeSlider(QWidget* parent, const char* name, QRect geometry, double min, double max,
                    double value, int parts, const QString& caption) {
    auto* s = new TSlider(parent);
    s->setObjectName(name);
    s->setGeometry(geometry);
    s->setRange(min, max);
    s->setValue(value);
    s->setScalaPart(parts);
    s->setCaption(caption);
    return s;
}

}  // namespace

// A customized window with only title and close hints: a title bar with a close button and no
// minimize or maximize buttons.
TForm1::TForm1(Workbench& bench, FormServices* services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      bench_(bench),
      services_(services) {
    // Without a double from the caller, the form owns desktop services through `ownServices_`, so
    // `services_` always points to an object afterwards.
    if (services_ == nullptr) {
        ownServices_ = std::make_unique<DesktopServices>();
        services_ = ownServices_.get();
    }
    Form1 = this;
    substituteFonts();
    setObjectName("Form1");
    setWindowTitle(tr("Vitrolux sur port parallèle"));
    setFont(pixelFont("MS Sans Serif", 11));
    // The window colour is only painted because auto-fill is on; without it the form would show
    // the parent's or the style's background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::clBtnFace);
    pal.setColor(QPalette::WindowText, colors::clWindowText);
    setPalette(pal);
    setAutoFillBackground(true);
    // The designed outer size needs the window manager's frame, which is
    // known only once the window is shown: start with the classic one.
    resize(kDesignedClientSize);
    move(175, 118);
    // Parented to the form, so it is deleted with it.
    new OuterSizeKeeper(this);
    createControls();
    wireEvents();
    createEditActions();
    // Registered only once the controls exist, and removed in the destructor, so the link never
    // calls into a destroyed form.
    bench_.VicLPT.setFailureListener(this);
    // The grid is painted once construction is complete.
    PaintBox1Paint();
}

TForm1::~TForm1() {
    bench_.VicLPT.setFailureListener(nullptr);
    if (Form1 == this) Form1 = nullptr;
}

// Each control of the bench in the form's order, with its place and its
// settings: a list, long because the form has that many controls.
void TForm1::createControls() {
    using S = TLedButton::Style;
    using C = TLedButton::CaptionType;
    // Shorthand for buttons framed on every side.
    const int all = Side::AllSides;

    // Group boxes first, so that the controls inside their frames lie over them.
    GroupBox1 = makeGroupBox(this, "GroupBox1", {8, 0, 161, 89}, tr("Ports LPT disponibles"));
    GroupBox4 = makeGroupBox(this, "GroupBox4", {168, 0, 169, 89},
                             tr("Réglage contraste"));
    GroupBox2 = makeGroupBox(this, "GroupBox2", {336, 0, 153, 89},
                             tr("Dessin à la souris"));
    GroupBox3 = makeGroupBox(this, "GroupBox3", {488, 0, 193, 89}, tr("Scroll"));

    Sel_LPT1 = makePortBox(this, "Sel_LPT1", {14, 16, 56, 17}, tr("LPT1"));
    Sel_LPT2 = makePortBox(this, "Sel_LPT2", {14, 33, 56, 17}, tr("LPT2"));
    // Shared by the two power buttons; Control_Power starts disabled, while LCD_on_off stays
    // enabled.
    const LedSettings power{S::PushPull, colors::clActiveCaption, C::Led, 1, 1, all, true, true};
    Control_Power =
        makeLedButton(this, "Control_Power", {72, 18, 89, 29}, tr("Power Down"), tr("ON"), power);
    Control_Power->setEnabled(false);
    LCD_on_off =
        makeLedButton(this, "LCD_on_off", {16, 52, 145, 33}, tr("LCD OFF"), tr("LCD ON"), power);

    // Slider from 0 to 127, starting at 72, with 13 scale parts; it starts disabled, like the memo
    // below.
    Contraste = makeSlider(this, "Contraste", {176, 24, 153, 33}, 0, 127, 72, 13, QString());
    Contraste->setEnabled(false);
    Memo1 = new TMemo(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(176, 56, 153, 25);
    Memo1->setPlainText(QString());
    Memo1->setEnabled(false);

    // Fill, Transfert, SAVE and LOAD are framed as one block. Fill (y 16, height 25) overlaps
    // Transfert at y 40 by one pixel, and SAVE (x 342, width 52) ends at 393, one pixel before
    // LOAD at 395. Each draws only its outer sides.
    Fill_LCD = makeLedButton(this, "Fill_LCD", {342, 16, 105, 25}, tr("Remplir"), QString(),
                             {S::Push, colors::clYellow, C::Led, 1, 1,
                              Side::Left | Side::Top | Side::Right, true, true});
    Transfert_LCD = makeLedButton(this, "Transfert_LCD", {342, 40, 105, 25}, tr("Transfert LCD"),
                                  QString(),
                                  {S::Push, colors::clYellow, C::Led, 1, 1,
                                   Side::Left | Side::Right, true, true});
    Transfert_LCD->setEnabled(false);
    Bouton_SAVE = makeLedButton(this, "Bouton_SAVE", {342, 64, 52, 25}, tr("SAVE"), QString(),
                                {S::Push, colors::clRed, C::Led, 1, 1,
                                 Side::Left | Side::Bottom, true, true});
    LedButton3 = makeLedButton(this, "LedButton3", {395, 64, 52, 25}, tr("LOAD"), QString(),
                               {S::Push, colors::clRed, C::Led, 1, 1,
                                Side::Right | Side::Bottom, true, true});
    // A stacked pair with no captions and no border; LedButton1 starts pressed.
    LedButton1 = makeLedButton(this, "LedButton1", {454, 16, 30, 25}, QString(), QString(),
                               {S::PushPull, colors::clBlack, C::Led, 2, 0,
                                Side::Left | Side::Top | Side::Right, false, false});
    LedButton1->setDown(true);
    LedButton2 = makeLedButton(this, "LedButton2", {454, 40, 30, 25}, QString(), QString(),
                               {S::PushPull, colors::clSilver, C::None, 2, 0,
                                Side::Left | Side::Right | Side::Bottom, false, false});

    On_Off_Scroll = makeLedButton(this, "On_Off_Scroll", {492, 22, 105, 27}, tr("OFF"), tr("ON"),
                                  {S::PushPull, colors::clOlive, C::Led, 1, 1, all, true, true});
    On_Off_Scroll->setEnabled(false);
    // Speed from 1 to 25, starting at 1, with 5 scale parts.
    Vitesse_Scroll = makeSlider(this, "Vitesse_Scroll", {492, 56, 105, 25}, 1, 25, 1, 5,
                                tr("VITESSE"));
    JoyStick1 = new TJoyStick(this);
    JoyStick1->setObjectName("JoyStick1");
    JoyStick1->setGeometry(600, 8, 80, 80);
    JoyStick1->setColorMain(colors::clRed);
    JoyStick1->setColorSek(colors::clBlue);

    PaintBox1 = new PaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    // 672 x 384 is 8 times the 84 x 48 picture in each direction.
    PaintBox1->setGeometry(8, 96, 672, 384);

    Load_Image = makeLedButton(this, "Load_Image", {11, 488, 86, 25}, tr("LOAD Image"), QString(),
                               {S::Push, colors::clRed, C::Led, 1, 1,
                                Side::Right | Side::Bottom, true, true});
    // Unscaled and top-left aligned, so a pixmap shows at its own size inside the 84 x 48 label.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(104, 488, 84, 48);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One second, but the timer is not started here.
    Timer1->setInterval(1000);
    // Steps at the interval asked for: a coarse timer may drift by 5 %.
    Timer1->setTimerType(Qt::PreciseTimer);
}

void TForm1::wireEvents() {
    // The lambdas drop the checked state that clicked() carries, since these handlers take no
    // argument.
    connect(Sel_LPT1, &QCheckBox::clicked, this, [this] { Sel_LPT1Click(); });
    connect(Sel_LPT2, &QCheckBox::clicked, this, [this] { Sel_LPT2Click(); });
    connect(Control_Power, &TLedButton::OnDown, this, &TForm1::Control_PowerDown);
    connect(Control_Power, &TLedButton::OnUp, this, &TForm1::Control_PowerUp);
    connect(LCD_on_off, &TLedButton::OnDown, this, &TForm1::LCD_on_offDown);
    connect(LCD_on_off, &TLedButton::OnUp, this, &TForm1::LCD_on_offUp);
    connect(Contraste, &TSlider::OnChanged, this, &TForm1::ContrasteChanged);
    connect(Memo1, &TMemo::OnKeyDown, this, &TForm1::Memo1KeyDown);
    connect(Memo1, &TMemo::OnKeyPress, this, &TForm1::Memo1KeyPress);
    connect(Fill_LCD, &TLedButton::onClick, this, &TForm1::Fill_LCDClick);
    connect(Transfert_LCD, &TLedButton::onClick, this, &TForm1::Transfert_LCDClick);
    connect(Bouton_SAVE, &TLedButton::onClick, this, &TForm1::Bouton_SAVEClick);
    connect(LedButton3, &TLedButton::onClick, this, &TForm1::LedButton3Click);
    connect(LedButton1, &TLedButton::onClick, this, &TForm1::LedButton1Click);
    connect(LedButton2, &TLedButton::onClick, this, &TForm1::LedButton2Click);
    connect(On_Off_Scroll, &TLedButton::OnDown, this, &TForm1::On_Off_ScrollDown);
    connect(On_Off_Scroll, &TLedButton::OnUp, this, &TForm1::On_Off_ScrollUp);
    connect(Vitesse_Scroll, &TSlider::OnChanged, this, &TForm1::Vitesse_ScrollChanged);
    connect(JoyStick1, &TJoyStick::OnDown, this, &TForm1::JoyStick1Down);
    connect(PaintBox1, &PaintBox::OnDragOver, this, &TForm1::PaintBox1DragOver);
    connect(Load_Image, &TLedButton::onClick, this, &TForm1::Load_ImageClick);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

// Every activation refreshes the boxes before Qt's own handling, and the event still goes on to
// QWidget.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
    // The boxes are right from the first frame: an activation may come
    // late, or never where no window manager runs.
    FormActivate();
    // The desktop's exposes reach the native window, not this widget.
    if (QWindow* window = windowHandle(); window != nullptr && window != watchedWindow_) {
        // Installed again when Qt gives the form a new native window; QPointer resets
        // `watchedWindow_` to null if the old one is destroyed, so the comparison above stays
        // meaningful.
        window->installEventFilter(this);
        watchedWindow_ = window;
    }
    QWidget::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Editing events come first: an event consumed there is not checked for exposure.
    if (editEventFilter(watched, event)) return true;
    // Uncovered or restored: the window repaints from the picture, as its
    // paint handlers do, not from what was last painted.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose &&
        static_cast<QWindow*>(watched)->isExposed())
        repaintWindow();
    // Even after a repaint, the expose still goes on to Qt's normal handling.
    return QWidget::eventFilter(watched, event);
}

// The flag runs FormClose at most once, even if several close events arrive; the close is always
// accepted, so nothing here can refuse it.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
}

}  // namespace vitrolux
