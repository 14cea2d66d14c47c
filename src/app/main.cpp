#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/form1.h"
#include "app/port_setup.h"
#include "devices/device_registry.h"
#include "devices/hardware/real_hardware.h"
#include "lcdlink/vcd_trace.h"
#include "lcdlink/workbench.h"

int main(int argc, char** argv) {
    using namespace vitrolux;
    installHardware(realHardware());
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine options = parseCommandLine(args);
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "vitrolux: %s\n%s", options.error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.listDevices) {
        std::fputs(listDevicesText().c_str(), stdout);
        return 0;
    }

    static Workbench bench;  // lives for the whole run, zeroed at start
    std::string error;
    if (!setUpPorts(bench, options, error)) {
        std::fprintf(stderr, "vitrolux: %s\n", error.c_str());
        return 2;
    }
    // Static, so that it is flushed and closed also when the program ends
    // through exit().
    static SteadyMicrosecondClock traceClock;
    static std::unique_ptr<VcdTrace> trace;
    if (!options.trace.empty()) {
        trace = std::make_unique<VcdTrace>(options.trace, traceClock);
        if (!trace->isOpen()) {
            std::fprintf(stderr, "vitrolux: --trace %s\n", trace->error().c_str());
            return 2;
        }
        bench.VicLPT.setDataObserver(trace.get());
    }

    // Whole scale factors only, so that the grid's one-pixel lines stay sharp
    // on screens of other densities.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vitrolux");
    // The file dialogs and message boxes speak the desktop's language, where
    // Qt's translations are installed.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    TForm1 form(bench);
    form.show();
    const int code = QApplication::exec();
    if (trace != nullptr && !trace->close())
        std::fprintf(stderr, "vitrolux: --trace %s\n", trace->error().c_str());
    return code;
}
