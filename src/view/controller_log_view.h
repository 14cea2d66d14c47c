// The controller log in the module window: one line per entry, newest at
// the bottom, following the end while the view is at the bottom. Each look
// appends only what is new (and rewrites the last line when a run grew);
// paused, the view keeps what it shows while the log goes on. A line that
// the log folded says how many times it came and when it came last: the
// capture's time in a replay, else the clock's time when the view saw it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>

class QPlainTextEdit;
class QPushButton;

namespace vitrolux {

class ControllerLog;
struct ControllerEvent;

class ControllerLogView : public QWidget {
    Q_OBJECT
public:
    explicit ControllerLogView(QWidget* parent = nullptr);

    // The log to show; null shows nothing.
    void setLog(ControllerLog* log);
    // Brings the view up to date with the log, unless paused.
    void refresh();

    // Each line begins with its time in the capture (a replay's log).
    void setCaptureTimes(bool on);
    // The view's own Pause; a replay pauses the play instead.
    void setPauseShown(bool shown);

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Empties the log and the view.
    void clear();

    QStringList lines() const;
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* clearButton() const { return clear_; }
    // Lines written into the view since it was made (a measure of work).
    std::uint64_t linesWritten() const { return written_; }

private:
    void rebuild();
    QString lineText(const ControllerEvent& e);

    QPlainTextEdit* text_;
    QPushButton* pause_;
    QPushButton* clear_;
    ControllerLog* log_ = nullptr;
    std::uint64_t shownEnd_ = 0;  // serial after the last line shown
    std::uint64_t seenChanges_ = ~std::uint64_t{0};
    QString lastText_;
    std::uint64_t written_ = 0;
    bool paused_ = false;
    bool captureTimes_ = false;
};

}  // namespace vitrolux
