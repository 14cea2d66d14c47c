// The window's side of the program: the bench, or a capture played in a
// module window. Only this creates a QApplication, so the commands run
// with no display.
#include "window/run_window.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "window/close_on_signals.h"
#include "window/display_check.h"
#include "cli/command_line.h"
#include "window/form1.h"
#include "window/port_setup.h"
#include "window/trace_report.h"
#include "cli/exit_codes.h"
#include "devices/device_registry.h"
#include "devices/kept_contrast.h"
#include "lcdlink/vcd_trace.h"
#include "lcdlink/workbench.h"
#include "view/lcd_glass_view.h"
#include "view/replay_window.h"
#include "view/window_language.h"

namespace {

// Qt sees the program's name and its own options only; they live as long
// as the application.
char** qtArguments(const vitrolux::CommandLine& options, int*& argc) {
    static std::vector<std::string> qtArgs;
    static std::vector<char*> qtArgv;
    static int count = 0;
    qtArgs.assign({"vitrolux"});
    qtArgs.insert(qtArgs.end(), options.passThrough.begin(), options.passThrough.end());
    for (std::string& a : qtArgs) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    count = static_cast<int>(qtArgs.size());
    argc = &count;
    return qtArgv.data();
}

// The application, or the one line and exit code 2 where Qt finds no
// display: a platform that fails while Qt starts it ends the program here.
std::unique_ptr<QApplication> startApplication(const vitrolux::CommandLine& options) {
    int* argc = nullptr;
    char** argv = qtArguments(options, argc);
    const vitrolux::ExitWithoutPlatform exitWithoutPlatform;
    return std::make_unique<QApplication>(*argc, argv);
}

// False, with the line said, when the window has nowhere to show.
bool displayReachable(const vitrolux::CommandLine& options) {
    const std::string missing = vitrolux::missingDisplay(options.passThrough);
    if (missing.empty()) return true;
    std::fprintf(stderr, "vitrolux: %s\n", vitrolux::noDisplayLine(missing).c_str());
    return false;
}

// A capture played in a module window; the bench is not needed.
int runReplayWindow(const vitrolux::CommandLine& options) {
    using namespace vitrolux;
    if (!displayReachable(options)) return kExitUsage;
    const std::unique_ptr<QApplication> app = startApplication(options);
    QApplication::setApplicationName("Vitrolux");
    installWindowTranslations();
    ReplayWindow window;
    QString error;
    if (!window.load(QString::fromStdString(options.replayWindow), error)) {
        std::fprintf(stderr, "vitrolux: --replay %s\n", error.toStdString().c_str());
        return kExitUsage;
    }
    window.placeBeside(nullptr, LcdGlassView::kDefaultScale);
    window.show();
    window.play();
    return QApplication::exec();
}

}  // namespace

namespace vitrolux {

int runWindow(const CommandLine& options) {
    if (!options.replayWindow.empty()) return runReplayWindow(options);
    if (!displayReachable(options)) return kExitUsage;

    static Workbench bench;  // lives for the whole run, zeroed at start
    std::string error;
    std::string deviceNames[2];
    if (!setUpPorts(bench, options, error, &deviceNames)) {
        std::fprintf(stderr, "vitrolux: %s\n", error.c_str());
        return kExitUsage;
    }
    // Static, so that it is flushed and closed also when the program ends
    // through exit().
    static SteadyMicrosecondClock traceClock;
    static std::unique_ptr<VcdTrace> trace;
    if (!options.trace.empty()) {
        trace = std::make_unique<VcdTrace>(options.trace, traceClock);
        if (!trace->isOpen()) {
            std::fprintf(stderr, "vitrolux: --trace %s\n", trace->error().c_str());
            return kExitUsage;
        }
        bench.VicLPT.setDataObserver(trace.get());
    }

    // Whole scale factors only, so that the grid's one-pixel lines stay sharp
    // on screens of other densities.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    const std::unique_ptr<QApplication> app = startApplication(options);
    QApplication::setApplicationName("Vitrolux");
    // The windows, their file dialogs and message boxes speak French.
    installWindowTranslations();
    TForm1 form(bench);
    for (int i = 0; i < 2; ++i) form.deviceNames[i] = deviceNames[i];
    form.keptContrastFile = keptContrastPath();
    if (trace != nullptr) reportTraceFailures(*trace, options.trace, form);
    CloseOnSignals closeOnSignals(form);
    form.show();
    int code = QApplication::exec();
    if (trace != nullptr && !trace->close()) {
        std::fprintf(stderr, "vitrolux: --trace %s: incomplete, %s\n", options.trace.c_str(),
                     trace->error().c_str());
        if (code == 0) code = kExitTraceIncomplete;
    }
    return code;
}

}  // namespace vitrolux
