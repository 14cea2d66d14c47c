#include "view/replay_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "replay/time_text.h"
#ifdef VITROLUX_HAVE_LIBSIGROK
#include "replay/sigrok/sigrok_sessions.h"
#endif
#include "view/virtual_module_window.h"

namespace vitrolux {

namespace {

constexpr int kSliderSteps = 10000;
constexpr int kTickMs = 16;
// Log lines shown: the newest, so that a long capture costs no more.
constexpr std::size_t kShownLogLines = 300;
// As fast as possible: at most this long spent playing per tick, so that
// the window stays responsive.
constexpr std::int64_t kMaxBusyNs = 12000000;

struct SpeedChoice {
    const char* label;
    double speed;
};
constexpr SpeedChoice kSpeeds[] = {
    {"×1 (temps réel)", 1.0}, {"×0,1", 0.1}, {"×10", 10.0},       {"×100", 100.0},
    {"×1000", 1000.0},        {"×10000", 10000.0}, {"au plus vite", 0.0},
};

}  // namespace

ReplayWindow::ReplayWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
#ifdef VITROLUX_HAVE_LIBSIGROK
    useSigrokSessions();
#endif
    setObjectName(QStringLiteral("ReplayWindow"));
    setWindowTitle(QStringLiteral("Rejeu d'une capture"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);

    auto* controls = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Ouvrir…"), this);
    playButton_ = new QPushButton(QStringLiteral("Lecture"), this);
    playButton_->setObjectName(QStringLiteral("ReplayPlay"));
    speedBox_ = new QComboBox(this);
    speedBox_->setObjectName(QStringLiteral("ReplaySpeed"));
    for (const SpeedChoice& s : kSpeeds) speedBox_->addItem(QString::fromUtf8(s.label), s.speed);
    timeLabel_ = new QLabel(this);
    controls->addWidget(open);
    controls->addWidget(playButton_);
    controls->addWidget(speedBox_);
    controls->addWidget(timeLabel_, 1);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("ReplayPosition"));
    slider_->setRange(0, kSliderSteps);
    logView_ = new QPlainTextEdit(this);
    logView_->setObjectName(QStringLiteral("ReplayLog"));
    logView_->setReadOnly(true);
    logView_->setMinimumHeight(160);

    rebuildModule();
    layout_->addLayout(controls);
    layout_->addWidget(slider_);
    layout_->addWidget(logView_, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &ReplayWindow::tick);
    connect(open, &QPushButton::clicked, this, [this] { openFromDialog(this); });
    connect(playButton_, &QPushButton::clicked, this, [this] { playing_ ? pause() : play(); });
    connect(speedBox_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setSpeed(speedBox_->itemData(i).toDouble()); });
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        if (sliderFromCode_) return;
        seek(static_cast<std::uint64_t>(static_cast<double>(durationFs()) * v / kSliderSteps));
    });
    showPosition();
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::rebuildModule() {
    // A fresh module and log: going back means playing again from the start.
    if (moduleWindow_ != nullptr) {
        moduleWindow_->detach();
        delete moduleWindow_;
    }
    module_ = std::make_unique<VirtualModule>();
    log_ = std::make_unique<ControllerLog>();
    events_ = std::make_unique<ControllerEventDecoder>(*log_);
    moduleWindow_ = new VirtualModuleWindow(*module_, 0, this);
    moduleWindow_->setWindowFlags(Qt::Widget);  // inside this window
    // This window opens captures itself.
    if (auto* open = moduleWindow_->findChild<QWidget*>(QStringLiteral("OpenReplay"))) open->hide();
    layout_->insertWidget(0, moduleWindow_, 0, Qt::AlignHCenter);
    moduleWindow_->show();
    next_ = 0;
    headFs_ = 0;
    logSeen_ = ~0ull;
}

bool ReplayWindow::load(const QString& path, QString& error) {
    CaptureRecording recording;
    std::string why;
    if (!loadCapture(path.toStdString(), recording, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    if (playing_) pause();
    recording_ = std::move(recording);
    setWindowTitle(QStringLiteral("Rejeu — %1").arg(path));
    rebuildModule();
    playTo(recording_.indexAfter(0), 0);
    showPosition();
    return true;
}

void ReplayWindow::play() {
    if (next_ >= recording_.times.size()) seek(0);
    playing_ = true;
    playButton_->setText(QStringLiteral("Pause"));
    clock_.start();
    timer_->start();
}

void ReplayWindow::pause() {
    // What the log still holds back (a run, a frame being folded) shows now.
    events_->flush();
    log_->flush();
    playing_ = false;
    playButton_->setText(QStringLiteral("Lecture"));
    timer_->stop();
}

void ReplayWindow::setSpeed(double speed) {
    speed_ = speed;
    for (int i = 0; i < speedBox_->count(); ++i)
        if (speedBox_->itemData(i).toDouble() == speed && speedBox_->currentIndex() != i) speedBox_->setCurrentIndex(i);
}

void ReplayWindow::seek(std::uint64_t fs) {
    fs = std::min(fs, durationFs());
    if (fs < headFs_) rebuildModule();
    playTo(recording_.indexAfter(fs), fs);
    showPosition();
}

void ReplayWindow::playTo(std::size_t index, std::uint64_t fs) {
    for (; next_ < index; ++next_) {
        const std::uint8_t lines = recording_.lines[next_];
        events_->write(lines, static_cast<std::int64_t>(recording_.times[next_]));
        module_->writeData(lines);
    }
    headFs_ = std::max(headFs_, fs);
}

void ReplayWindow::advance(std::int64_t realNs) {
    if (recording_.times.empty()) return;
    if (speed_ <= 0) {
        // As fast as possible: whole writes, for a bounded time.
        QElapsedTimer busy;
        busy.start();
        while (next_ < recording_.times.size() && busy.nsecsElapsed() < kMaxBusyNs) {
            const std::size_t end = std::min(recording_.times.size(), next_ + 4096);
            playTo(end, recording_.times[end - 1]);
        }
    } else {
        const double target = static_cast<double>(headFs_) + static_cast<double>(realNs) * 1e6 * speed_;
        const std::uint64_t fs =
            target >= static_cast<double>(durationFs()) ? durationFs() : static_cast<std::uint64_t>(target);
        playTo(recording_.indexAfter(fs), fs);
    }
    if (next_ >= recording_.times.size()) {
        headFs_ = durationFs();
        pause();
    }
    showPosition();
}

void ReplayWindow::tick() {
    const std::int64_t ns = clock_.nsecsElapsed();
    clock_.restart();
    advance(ns);
}

void ReplayWindow::showPosition() {
    timeLabel_->setText(QString::fromStdString(formatTime(headFs_) + " / " + formatTime(durationFs())));
    sliderFromCode_ = true;
    slider_->setValue(durationFs() == 0 ? 0
                                         : static_cast<int>(static_cast<double>(headFs_) * kSliderSteps /
                                                            static_cast<double>(durationFs())));
    sliderFromCode_ = false;
    moduleWindow_->poll();
    appendLog();
}

void ReplayWindow::appendLog() {
    if (log_->changeCount() == logSeen_) return;
    logSeen_ = log_->changeCount();
    const auto& entries = log_->entries();
    const std::size_t from = entries.size() > kShownLogLines ? entries.size() - kShownLogLines : 0;
    QString text;
    for (std::size_t i = from; i < entries.size(); ++i) {
        const ControllerEvent& e = entries[i];
        text += QString::fromStdString(formatTime(e.time < 0 ? 0 : static_cast<std::uint64_t>(e.time)) + "  " +
                                       describe(e)) +
                QLatin1Char('\n');
    }
    logView_->setPlainText(text);
    logView_->verticalScrollBar()->setValue(logView_->verticalScrollBar()->maximum());
}

QString ReplayWindow::logText() const { return logView_->toPlainText(); }

void ReplayWindow::openFromDialog(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Ouvrir une capture"), QString(),
        QStringLiteral("Captures (*.vcd *.sr);;Tous les fichiers (*)"));
    if (path.isEmpty()) return;
    auto* window = new ReplayWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QString error;
    if (!window->load(path, error)) {
        QMessageBox::warning(parent, QStringLiteral("Rejeu"), error);
        delete window;
        return;
    }
    window->show();
}

}  // namespace vitrolux
