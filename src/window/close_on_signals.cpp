#include "window/close_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace vitrolux {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

int pipeFds[2] = {-1, -1};  // read end, write end

extern "C" void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: a full pipe already holds a close request.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) ::sigaction(s, &action, nullptr);
}

}  // namespace

CloseOnSignals::CloseOnSignals(QWidget& window) : window_(window) {
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignals::closeWindow);
    setHandlers(onSignal);
}

CloseOnSignals::~CloseOnSignals() {
    if (notifier_ == nullptr) return;
    setHandlers(SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void CloseOnSignals::closeWindow() {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    // A second signal ends the program at once, should the close hang.
    setHandlers(SIG_DFL);
    window_.close();
    // Also out of a modal box or dialog that was open.
    QCoreApplication::exit(0);
}

}  // namespace vitrolux
