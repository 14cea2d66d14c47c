// Whether the window can reach a display, told before Qt tries: Qt's own
// answer to a missing display is an abort (exit 134, a core dump).
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

namespace vitrolux {

// Empty when Qt has somewhere to show the window: `-platform` among Qt's
// options, QT_QPA_PLATFORM, WAYLAND_DISPLAY or DISPLAY set. Otherwise why
// not, for the one line that `noDisplayLine` makes.
std::string missingDisplay(const std::vector<std::string>& qtOptions);

// "no display: <reason>; the commands convert, send and replay need none".
std::string noDisplayLine(const std::string& reason);

// While it lives (around the QApplication's construction), a platform
// plugin that still cannot start (DISPLAY names a server that does not
// answer) ends the program with the one line and exit code 2 instead of
// Qt's abort; the platform's own warnings become the line's reason.
class ExitWithoutPlatform {
public:
    ExitWithoutPlatform();
    ~ExitWithoutPlatform();
    ExitWithoutPlatform(const ExitWithoutPlatform&) = delete;
    ExitWithoutPlatform& operator=(const ExitWithoutPlatform&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace vitrolux
