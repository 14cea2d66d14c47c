/*
 * Spots a missing display before Qt starts. While an ExitWithoutPlatform lives, Qt's fatal message
 * ends the program with one readable line and the usage exit code. Platform warnings gathered
 * until then give that line its reason, or are printed when the guard ends.
 */
#include "window/display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "cli/exit_codes.h"

namespace vitrolux {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// What the platform plugin said before Qt gave up: the reason for the line.
std::string& platformWarnings() {
    static std::string text;
    return text;
}

void endOnPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Categories starting with "qt.qpa" come from the platform plugin.
    const bool fromPlatform = context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtFatalMsg) {
        // The gathered platform warnings are preferred; otherwise the first line of the fatal
        // message is used.
        const std::string reason =
            platformWarnings().empty() ? message.section('\n', 0, 0).toStdString() : platformWarnings();
        std::fprintf(stderr, "vitrolux: %s\n", noDisplayLine(reason).c_str());
        // Nothing was drawn or driven yet: the ports' owners close them.
        std::exit(kExitUsage);
    }
    // Non-debug platform messages are held back, joined with "; ". Debug ones fall through to
    // normal output.
    if (fromPlatform && type != QtDebugMsg) {
        std::string& kept = platformWarnings();
        kept += (kept.empty() ? "" : "; ") + message.simplified().toStdString();
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

std::string missingDisplay(const std::vector<std::string>& qtOptions) {
    // An explicit -platform or -display option already tells Qt where to draw; the empty string
    // means no complaint.
    for (const std::string& option : qtOptions)
        if (option == "-platform" || option == "-display") return {};
    if (isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY") || isSet("DISPLAY")) return {};
    return "DISPLAY and WAYLAND_DISPLAY are unset";
}

std::string noDisplayLine(const std::string& reason) {
    return "no display: " + reason + "; the commands convert, send and replay need none";
}

// The former handler is kept so the destructor can reinstall it.
ExitWithoutPlatform::ExitWithoutPlatform() : previous_(qInstallMessageHandler(endOnPlatformFailure)) {}

ExitWithoutPlatform::~ExitWithoutPlatform() {
    qInstallMessageHandler(previous_);
    // Warnings that never led to a fatal message are printed once here.
    if (!platformWarnings().empty()) std::fprintf(stderr, "vitrolux: %s\n", platformWarnings().c_str());
    platformWarnings().clear();
}

}  // namespace vitrolux
