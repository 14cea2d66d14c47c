/*
 * Plays a loaded capture's line writes, in time order, into a virtual module, a controller event
 * decoder and a replay engine, all three rebuilt together, so the embedded module window shows the
 * glass and log as of the play head and the findings view shows the engine's judgement. A timer
 * ticks every 16 ms and turns the real time since the last tick into capture time at the chosen
 * speed, or, at speed 0, plays batches of writes for a bounded time. Seeking forward plays on from
 * the next unplayed write; seeking back rebuilds everything and replays from the start. The slider
 * and time label follow the head through showPosition, which flags its own slider changes so they
 * do not seek.
 */
#include "view/replay_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "view/window_placement.h"
#include "view/app_settings.h"
#include "view/controller_log_view.h"
#include "view/findings_view.h"
#include "view/lcd_glass_view.h"
#include "view/window_language.h"
#ifdef VITROLUX_HAVE_LIBSIGROK
#include "replay/sigrok/sigrok_sessions.h"
#endif
#include "view/virtual_module_window.h"

namespace vitrolux {

namespace {

// Slider resolution: a value v stands for duration × v / 10000, so 2500 on a 4 s capture is 1 s.
constexpr int kSliderSteps = 10000;
constexpr int kTickMs = 16;
// As fast as possible: at most this long spent playing per tick, so that
// the window stays responsive.
constexpr std::int64_t kMaxBusyNs = 12000000;

// Each speed is stored as its combo item's data, and setSpeed finds the item by comparing with it;
// 0.0 selects the as-fast-as-possible path in advance().
struct SpeedChoice {
    const char* label;
    double speed;
};
// Slowest first, as fast as possible last.
constexpr SpeedChoice kSpeeds[] = {
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×0,1"), 0.1},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×1 (temps réel)"), 1.0},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×10"), 10.0},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×100"), 100.0},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×1 000"), 1000.0},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "×10 000"), 10000.0},
    {QT_TRANSLATE_NOOP("vitrolux::ReplayWindow", "au plus vite"), 0.0},
};

// A slider whose track, clicked, puts the handle there (and drags on).
class PositionSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    // A left press outside the handle first sets the value under the pointer; the base handler
    // then runs with the handle already moved there, so the same press goes on as a drag.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            if (!handle.contains(event->position().toPoint())) {
                const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderGroove, this);
                // Pointer x from the groove's start, less half a handle, so the handle's centre
                // lands under the pointer; the span is the groove width less the handle width.
                // With the groove at x 10 and 200 wide and a 20-wide handle, a click at x 120
                // gives 100 of 180, about 5556 of 10000.
                const int at = event->position().toPoint().x() - groove.x() - handle.width() / 2;
                setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), at,
                                                         groove.width() - handle.width(),
                                                         option.upsideDown));
            }
        }
        QSlider::mousePressEvent(event);
    }
};

QString settingsGroup() { return QStringLiteral("ReplayWindow"); }

}  // namespace

// The connections are made last, so setCurrentIndex(1) below reaches no setSpeed; speed_ already
// starts at 1.0, the real-time item.
ReplayWindow::ReplayWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
#ifdef VITROLUX_HAVE_LIBSIGROK
    useSigrokSessions();
#endif
    setObjectName(QStringLiteral("ReplayWindow"));
    setWindowTitle(tr("Rejeu d'une capture"));
    // Kept on close unless the creator asks otherwise, as openCapture does for the windows it
    // opens.
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(4);

    auto* controls = new QHBoxLayout;
    auto* open = new QPushButton(tr("Ouvrir…"), this);
    open->setToolTip(tr("Ouvre une autre capture (.vcd, .sr) dans une nouvelle fenêtre"));
    playButton_ = new QPushButton(tr("Lecture"), this);
    playButton_->setObjectName(QStringLiteral("ReplayPlay"));
    playButton_->setToolTip(tr("Lance ou arrête la lecture (le journal suit)"));
    // As wide for "Pause" as for "Lecture": nothing moves when it changes.
    playButton_->setMinimumWidth(
        std::max(playButton_->sizeHint().width(),
                 playButton_->fontMetrics().horizontalAdvance(tr("Lecture")) + 24));
    speedBox_ = new QComboBox(this);
    speedBox_->setObjectName(QStringLiteral("ReplaySpeed"));
    speedBox_->setToolTip(tr("Vitesse de lecture : secondes de capture par seconde"));
    // Items in kSpeeds order, so index 1 is real time.
    for (const SpeedChoice& c : kSpeeds) speedBox_->addItem(tr(c.label), c.speed);
    speedBox_->setCurrentIndex(1);
    timeLabel_ = new QLabel(this);
    timeLabel_->setObjectName(QStringLiteral("ReplayTime"));
    timeLabel_->setToolTip(tr("Position de lecture / durée de la capture"));
    controls->addWidget(open);
    controls->addWidget(playButton_);
    controls->addWidget(speedBox_);
    controls->addWidget(timeLabel_, 1);
    slider_ = new PositionSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("ReplayPosition"));
    slider_->setRange(0, kSliderSteps);
    slider_->setToolTip(tr("Position dans la capture : cliquez pour y aller"));

    findingsView_ = new FindingsView(this);

    // rebuildModule inserts the module window at index 0 of the layout, above the controls, slider
    // and findings added next.
    rebuildModule();
    layout_->addLayout(controls);
    layout_->addWidget(slider_);
    layout_->addWidget(findingsView_);

    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &ReplayWindow::tick);
    connect(open, &QPushButton::clicked, this, [this] { openFromDialog(this); });
    connect(playButton_, &QPushButton::clicked, this, [this] { playing_ ? pause() : play(); });
    connect(speedBox_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setSpeed(speedBox_->itemData(i).toDouble()); });
    // Reacts only to user moves: showPosition raises sliderFromCode_ around its own setValue, so a
    // rounded slider value never moves the head.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        if (sliderFromCode_) return;
        // Slider value back to capture time, e.g. 2500 of 10000 on a 4 s capture seeks to 1 s.
        seek(static_cast<std::uint64_t>(static_cast<double>(durationFs()) * v / kSliderSteps));
    });
    // An empty recording shows zero over zero with the slider at 0.
    showPosition();
}

ReplayWindow::~ReplayWindow() = default;

// The decoder writes into the new log, the engine resolves at the recording's sampling step, and
// the module window is created once and later only reattached to the new module and log, so its
// widgets, layout and placement survive every rebuild.
void ReplayWindow::rebuildModule() {
    // A fresh module and log: going back means playing again from the start.
    module_ = std::make_unique<VirtualModule>();
    log_ = std::make_unique<ControllerLog>();
    log_->setFoldRepeats(true);
    events_ = std::make_unique<ControllerEventDecoder>(*log_);
    ReplaySettings settings;
    settings.resolutionFs = recording_.samplingFs;
    engine_ = std::make_unique<CaptureReplay>(settings, nullptr);
    if (moduleWindow_ == nullptr) {
        moduleWindow_ = new VirtualModuleWindow(*module_, 0, this, log_.get());
        moduleWindow_->setWindowFlags(Qt::Widget);  // inside this window
        // This window opens captures itself, and its Pause is the play's.
        if (auto* open = moduleWindow_->findChild<QWidget*>(QStringLiteral("OpenReplay")))
            open->hide();
        moduleWindow_->log().setCaptureTimes(true);
        moduleWindow_->log().setPauseShown(false);
        layout_->insertWidget(0, moduleWindow_, 1);
        moduleWindow_->show();
    } else {
        moduleWindow_->attach(*module_, log_.get());
    }
    // Nothing of the new module is played yet; judge shows the engine's findings for this empty
    // state.
    next_ = 0;
    headFs_ = 0;
    judge();
}

// The capture is read into a local first, so a failed load leaves the recording, module and head
// as they were; pausing before the swap keeps the timer from ticking over the replaced data.
bool ReplayWindow::load(const QString& path, QString& error) {
    CaptureRecording recording;
    std::string why;
    if (!loadCapture(path.toStdString(), recording, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    if (playing_) pause();
    recording_ = std::move(recording);
    setWindowTitle(tr("Rejeu — %1").arg(path));
    rebuildModule();
    // Applies every write before indexAfter(0) at once, so the glass shows the capture's state at
    // its start before any tick.
    playTo(recording_.indexAfter(0), 0);
    showPosition();
    return true;
}

void ReplayWindow::play() {
    // Play at the end starts again from 0; seek rebuilds only because the head is past 0.
    if (next_ >= recording_.times.size()) seek(0);
    playing_ = true;
    playButton_->setText(tr("Pause"));
    // The first tick measures from here, so time spent paused is never played.
    clock_.start();
    timer_->start();
}

// Stopping flushes the decoder and log and judges at the head, so the findings view and journal
// match what is shown.
void ReplayWindow::pause() {
    // What the log still holds back (a run, a frame being folded) shows now.
    events_->flush();
    log_->flush();
    judge();
    playing_ = false;
    playButton_->setText(tr("Lecture"));
    timer_->stop();
    showPosition();
}

// Also selects the matching combo item, so a speed set from code shows in the box; the index check
// ends the round trip when the combo's own signal calls back with the same value. A speed not in
// the list leaves the box unchanged.
void ReplayWindow::setSpeed(double speed) {
    speed_ = speed;
    for (int i = 0; i < speedBox_->count(); ++i)
        if (speedBox_->itemData(i).toDouble() == speed && speedBox_->currentIndex() != i)
            speedBox_->setCurrentIndex(i);
}

// A target past the end is clamped to the duration; a target before the head costs a rebuild and a
// replay of every write up to it. While paused, the flush and judge make the shown findings match
// the new head; while playing, the next pause does that.
void ReplayWindow::seek(std::uint64_t fs) {
    fs = std::min(fs, durationFs());
    if (fs < headFs_) rebuildModule();
    playTo(recording_.indexAfter(fs), fs);
    if (!playing_) {
        events_->flush();
        log_->flush();
        judge();
    }
    showPosition();
}

void ReplayWindow::playTo(std::size_t index, std::uint64_t fs) {
    // Plays writes from next_ up to, but not including, index, each one to the engine first, then
    // the decoder, then the module.
    for (; next_ < index; ++next_) {
        const std::uint8_t lines = recording_.lines[next_];
        const std::uint64_t at = recording_.times[next_];
        // The engine judges first: where it takes the controller as already
        // running (a capture started mid-stream), the module and its log do
        // too, before this write completes the byte that showed it.
        engine_->linesAt(at, lines);
        // The module and decoder are told once that the controller runs: when the engine has a
        // defined state, the module does not yet, the module is supplied and this write holds both
        // VDD and RES high.
        if (engine_->defined() && !module_->defined() && module_->supplied() &&
            (lines & (pin::VDD | pin::RES)) == (pin::VDD | pin::RES)) {
            module_->assumeRunning();
            events_->assumeRunning();
        }
        events_->write(lines, static_cast<std::int64_t>(at));
        module_->writeData(lines);
    }
    // The head only moves forward, so a batch ending at an earlier time never pulls it back.
    headFs_ = std::max(headFs_, fs);
}

// Called at rebuild, pause and paused seek; each call finishes the engine afresh at the current
// head.
void ReplayWindow::judge() {
    // What only the end decides (a reset that never came) is judged as if
    // the capture ended at the play head; playing on judges afresh.
    engine_->finish(headFs_);
    findingsView_->showFindings(engine_->findings(), headFs_);
}

void ReplayWindow::advance(std::int64_t realNs) {
    if (recording_.times.empty()) return;
    if (speed_ <= 0) {
        // As fast as possible: whole writes, for a bounded time.
        QElapsedTimer busy;
        busy.start();
        while (next_ < recording_.times.size() && busy.nsecsElapsed() < kMaxBusyNs) {
            // Batches of up to 4096 writes between clock checks, the head moved to the batch's
            // last write time: with next_ 10000 of 12000 writes, end is 12000, 2000 writes play
            // and the head goes to times[11999].
            const std::size_t end = std::min(recording_.times.size(), next_ + 4096);
            playTo(end, recording_.times[end - 1]);
        }
    } else {
        // Real nanoseconds times 1e6 gives fs, times speed: a 16 ms tick at ×10 is 16e6 × 1e6 × 10
        // = 1.6e14 fs, 0.16 s of capture.
        const double target = static_cast<double>(headFs_) + static_cast<double>(realNs) * 1e6 * speed_;
        // Compared as a double before converting, so a target at or past the end is set to the
        // duration and never converted out of range.
        const std::uint64_t fs =
            target >= static_cast<double>(durationFs()) ? durationFs() : static_cast<std::uint64_t>(target);
        playTo(recording_.indexAfter(fs), fs);
    }
    // At the last write the head jumps to the capture's end, which can lie after that write, and
    // pausing flushes and judges there.
    if (next_ >= recording_.times.size()) {
        headFs_ = durationFs();
        pause();
    }
    showPosition();
}

void ReplayWindow::tick() {
    // Restarted right after reading, so each tick counts only the time since the previous one.
    const std::int64_t ns = clock_.nsecsElapsed();
    clock_.restart();
    advance(ns);
}

// Slider value is head × 10000 / duration, e.g. 1 s of 4 s gives 2500; a zero duration shows 0.
// Polling the module window here redraws it at once instead of at its own timer.
void ReplayWindow::showPosition() {
    timeLabel_->setText(captureTimeText(headFs_) + QStringLiteral(" / ") + captureTimeText(durationFs()));
    sliderFromCode_ = true;
    slider_->setValue(durationFs() == 0 ? 0
                                         : static_cast<int>(static_cast<double>(headFs_) * kSliderSteps /
                                                            static_cast<double>(durationFs())));
    sliderFromCode_ = false;
    moduleWindow_->poll();
}

QString ReplayWindow::logText() const { return moduleWindow_->log().lines().join(QLatin1Char('\n')); }

// sizeFor rearranges the module window for each candidate layout and measures the whole window's
// hint plus the frame; the candidates come from glassLayouts with a scale never under the least
// one for this pixel ratio.
void ReplayWindow::placeOnScreen(const QRect& screen, std::span<const QRect> taken,
                                 const QMargins& frame, double devicePixelRatio, int glassScale) {
    const int least = LcdGlassView::minScaleFor(devicePixelRatio);
    const std::vector<WindowLayout> layouts = glassLayouts(std::max(glassScale, least), least);
    const auto sizeFor = [&](const WindowLayout& l) {
        moduleWindow_->sizeFor(l.glassScale, l.panelBeside
                                                 ? VirtualModuleWindow::Arrangement::PanelBeside
                                                 : VirtualModuleWindow::Arrangement::PanelBelow);
        layout_->invalidate();
        layout_->activate();
        return layout_->totalSizeHint().grownBy(frame);
    };
    WindowPlan plan;
    if (taken.empty()) {
        // Alone: the biggest that fits, in the middle of the screen.
        plan = {QRect(), layouts.back(), true};
        // The first layout in the list whose size fits both ways, else the last one set above.
        for (const WindowLayout& l : layouts) {
            if (sizeFor(l).width() <= screen.width() && sizeFor(l).height() <= screen.height()) {
                plan.layout = l;
                break;
            }
        }
        QRect frameAt(QPoint(0, 0), sizeFor(plan.layout));
        frameAt.moveCenter(screen.center());
        plan.frame = clampToScreen(frameAt, screen);
    } else {
        plan = planBeside(screen, taken, layouts, sizeFor);
    }
    // Puts the chosen layout back, since each sizeFor call left the last tried one in place.
    moduleWindow_->arrange(plan.layout.glassScale,
                           plan.layout.panelBeside ? VirtualModuleWindow::Arrangement::PanelBeside
                                                   : VirtualModuleWindow::Arrangement::PanelBelow);
    layout_->invalidate();
    layout_->activate();
    // The size kept from the last time, where it fits this screen.
    QSize client = plan.frame.size().shrunkBy(frame);
    const QSize kept = AppSettings().value(settingsGroup() + QStringLiteral("/size")).toSize();
    // A kept size is bounded by the screen less the frame and grown to the minimum hint: kept
    // 1600×1000 on a 1280×800 screen with frame 4, 28, 4, 4 becomes 1272×768.
    if (kept.isValid())
        client = kept.boundedTo(screen.size().shrunkBy(frame)).expandedTo(minimumSizeHint());
    // The plan's top-left with the final size, clamped again to the screen.
    const QRect frameAt = clampToScreen(QRect(plan.frame.topLeft(), client.grownBy(frame)), screen);
    resize(frameAt.size().shrunkBy(frame));
    move(frameAt.topLeft());
}

// The main window is the top level of near, the bench the top level of its parent; each one that
// is visible is a rectangle to keep clear, main first.
void ReplayWindow::placeBeside(const QWidget* near, int glassScale) {
    const QWidget* main = near != nullptr ? near->window() : nullptr;
    const QWidget* bench = main != nullptr && main->parentWidget() != nullptr
                               ? main->parentWidget()->window()
                               : nullptr;
    QScreen* on = main != nullptr && main->screen() != nullptr ? main->screen()
                                                               : QGuiApplication::primaryScreen();
    if (on == nullptr) return;
    std::vector<QRect> taken;
    for (const QWidget* w : {main, bench})
        if (w != nullptr && w->isVisible()) taken.push_back(w->frameGeometry());
    // Under a window manager the frame is like the others'; alone, guess a
    // title bar's worth, as most managers draw one.
    const QMargins frame = main != nullptr && main->isVisible()
                               ? frameMargins(main->frameGeometry(), main->geometry())
                               : QMargins(4, 28, 4, 4);
    placeOnScreen(usableScreen(on->availableGeometry(), on->devicePixelRatio()), taken, frame,
                  on->devicePixelRatio(), glassScale);
}

// The client size saved here is what placeOnScreen offers again next time.
void ReplayWindow::hideEvent(QHideEvent* event) {
    AppSettings().setValue(settingsGroup() + QStringLiteral("/size"), size());
    QWidget::hideEvent(event);
}

// A parentless window that deletes itself on close; a failed load deletes it at once and returns
// null.
ReplayWindow* ReplayWindow::openCapture(const QString& path, QWidget* near, QString& error) {
    auto* window = new ReplayWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->load(path, error)) {
        delete window;
        return nullptr;
    }
    // The glass as big as in the module window it came from.
    int scale = LcdGlassView::kDefaultScale;
    // The nearest enclosing module window from near upward gives the glass scale; none keeps the
    // default.
    for (const QWidget* w = near; w != nullptr; w = w->parentWidget())
        if (const auto* m = qobject_cast<const VirtualModuleWindow*>(w)) {
            scale = m->glass().scale();
            break;
        }
    window->placeBeside(near, scale);
    window->show();
    window->play();
    return window;
}

void ReplayWindow::openFromDialog(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, tr("Ouvrir une capture"), QString(),
        tr("Captures (%1);;Tous les fichiers (%2)")
            .arg(QStringLiteral("*.vcd *.sr"), QStringLiteral("*")));
    // An empty path is a cancelled dialog.
    if (path.isEmpty()) return;
    QString error;
    if (openCapture(path, parent, error) == nullptr)
        QMessageBox::warning(parent, tr("Rejeu"), error);
}

}  // namespace vitrolux
