// A capture played into a virtual module: the module's own window (its
// Journal tab is the controller log following the play head, each line with
// its time in the capture), play and pause, a speed from a tenth of real
// time to as fast as possible, and a position slider that jumps where it
// is clicked. The window is laid out to fit its screen: the glass shrinks
// in whole steps, as the module window's does.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <QMargins>
#include <QRect>
#include <memory>
#include <span>

#include "pcd8544/controller_event_producer.h"
#include "pcd8544/controller_log.h"
#include "pcd8544/virtual_module.h"
#include "replay/capture_recording.h"
#include "replay/capture_replay.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;

namespace vitrolux {

class FindingsView;
class VirtualModuleWindow;

class ReplayWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReplayWindow(QWidget* parent = nullptr);
    ~ReplayWindow() override;

    // Loads a capture and puts the play head at its start. False with
    // `error` (the window keeps what it had).
    bool load(const QString& path, QString& error);

    void play();
    void pause();
    bool playing() const { return playing_; }
    // Speed: capture seconds per real second; 0 for as fast as possible.
    void setSpeed(double speed);
    // Moves the play head; going back replays from the start.
    void seek(std::uint64_t fs);
    // What the timer does: moves the play head by `realNs` of real time.
    void advance(std::int64_t realNs);

    std::uint64_t positionFs() const { return headFs_; }
    std::uint64_t durationFs() const { return recording_.endFs; }
    const VirtualModule& module() const { return *module_; }
    const VirtualModuleWindow& moduleWindow() const { return *moduleWindow_; }
    QString logText() const;
    // The judgement of the capture up to the play head, shown once the
    // play stops: the replay command's engine, fed the same writes.
    const ReplayFindings& findings() const { return engine_->findings(); }
    const FindingsView& findingsView() const { return *findingsView_; }

    // The glass's scale and the window's layout: the biggest up to
    // `glassScale` that fits `screen` (frame included) beside `taken`
    // (the windows to keep clear, most important first), else the smallest
    // at the screen's free corner. The window is moved and sized so.
    void placeOnScreen(const QRect& screen, std::span<const QRect> taken, const QMargins& frame,
                       double devicePixelRatio, int glassScale);
    // The same on the screen of `near` (or the primary one), beside it and
    // the main window it belongs to; frame margins like theirs.
    void placeBeside(const QWidget* near, int glassScale);

    // Asks for a capture file and opens it, playing, in a new replay window
    // beside `parent`, its glass at the scale of the module window it came
    // from.
    static void openFromDialog(QWidget* parent);
    // What openFromDialog() does once the path is known; null with `error`.
    static ReplayWindow* openCapture(const QString& path, QWidget* near, QString& error);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildModule();
    void playTo(std::size_t index, std::uint64_t fs);
    // The engine's judgement as of the play head.
    void judge();
    void showPosition();
    void tick();

    CaptureRecording recording_;
    std::unique_ptr<VirtualModule> module_;
    std::unique_ptr<ControllerLog> log_;
    std::unique_ptr<ControllerEventDecoder> events_;
    std::unique_ptr<CaptureReplay> engine_;
    VirtualModuleWindow* moduleWindow_ = nullptr;
    QVBoxLayout* layout_;
    QPushButton* playButton_;
    QComboBox* speedBox_;
    QSlider* slider_;
    FindingsView* findingsView_;
    QLabel* timeLabel_;
    QTimer* timer_;
    QElapsedTimer clock_;
    std::size_t next_ = 0;       // next write to play
    std::uint64_t headFs_ = 0;
    double speed_ = 1.0;
    bool playing_ = false;
    bool sliderFromCode_ = false;
};

}  // namespace vitrolux
