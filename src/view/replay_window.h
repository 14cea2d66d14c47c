// A capture played into a virtual module: the module's own window, play
// and pause, a speed from real time to as fast as possible, a position
// slider, and the controller log following the play head.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

#include "pcd8544/controller_events.h"
#include "pcd8544/controller_log.h"
#include "pcd8544/virtual_module.h"
#include "replay/capture_recording.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;

namespace vitrolux {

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

    // Asks for a capture file and opens it in a new replay window.
    static void openFromDialog(QWidget* parent);

private:
    void rebuildModule();
    void playTo(std::size_t index, std::uint64_t fs);
    void showPosition();
    void appendLog();
    void tick();

    CaptureRecording recording_;
    std::unique_ptr<VirtualModule> module_;
    std::unique_ptr<ControllerLog> log_;
    std::unique_ptr<ControllerEventDecoder> events_;
    VirtualModuleWindow* moduleWindow_ = nullptr;
    QVBoxLayout* layout_;
    QPushButton* playButton_;
    QComboBox* speedBox_;
    QSlider* slider_;
    QLabel* timeLabel_;
    QPlainTextEdit* logView_;
    QTimer* timer_;
    QElapsedTimer clock_;
    std::size_t next_ = 0;       // next write to play
    std::uint64_t headFs_ = 0;
    std::uint64_t logSeen_ = 0;  // log serials shown so far
    double speed_ = 1.0;
    bool playing_ = false;
    bool sliderFromCode_ = false;
};

}  // namespace vitrolux
