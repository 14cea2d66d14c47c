// Ctrl+C (SIGINT), logout or kill (SIGTERM) and a closed terminal (SIGHUP)
// close the window as its close button does: lines low, port released,
// trace written to the end, exit code as for a close. The handler only
// writes a byte to a pipe; the event loop does the rest.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace vitrolux {

class CloseOnSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: it takes the three signals over until destroyed.
    explicit CloseOnSignals(QWidget& window);
    ~CloseOnSignals() override;
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    // False when the pipe or the handlers could not be set up.
    bool active() const { return notifier_ != nullptr; }

private:
    void closeWindow();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vitrolux
