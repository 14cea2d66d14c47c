/*
 * Turns the program's argument list into a CommandLine and builds its help text. parseCommandLine
 * reads the arguments once, left to right. It stops at the first error, leaving cl.error set and
 * the later arguments unread. Qt's own options that take a value are passed on in passThrough for
 * Qt to read. usageText joins fixed text with the device names help and the wiring help.
 */
#include "app/command_line.h"

#include "app/wiring_help.h"
#include "devices/device_registry.h"

namespace vitrolux {

namespace {

// Qt's own options that take a value, passed on with it.
bool isQtOptionWithValue(const std::string& a) {
    return a == "-platform" || a == "-display" || a == "-style" || a == "-qwindowgeometry" ||
           a == "-qwindowtitle" || a == "-platformpluginpath" || a == "-platformtheme";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes "--opt=VALUE" or the next argument, unless that argument starts with '-'. So
        // "--lpt1 --trace x" fails for --lpt1, and "--trace=" fails because the value is empty. In
        // that message, substr(0, eq) drops "=..." and keeps the whole option when there is no
        // '='.
        auto value = [&](std::string& into) {
            const std::string::size_type eq = a.find('=');
            if (eq != std::string::npos) {
                into = a.substr(eq + 1);
            } else if (i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0) {
                into = args[++i];  // an option after it is no value for it
            } else {
                cl.error = "option " + a + " needs a value";
                return;
            }
            if (into.empty()) cl.error = "option " + a.substr(0, eq) + " needs a value";
        };
        // An exact match or the name followed by '=', so "--lpt10" is not taken for --lpt1.
        auto is = [&](const char* name) {
            return a == name || a.rfind(std::string(name) + "=", 0) == 0;
        };
        // Help does not end parsing, so a bad option after -h still sets an error.
        if (a == "-h" || a == "--help") {
            cl.help = true;
        } else if (a == "--list-devices") {
            cl.listDevices = true;
        } else if (is("--lpt1")) {
            value(cl.lpt1);
        } else if (is("--lpt2")) {
            value(cl.lpt2);
        } else if (is("--trace")) {
            value(cl.trace);
        } else if (isQtOptionWithValue(a) && i + 1 < args.size()) {
            cl.passThrough.push_back(a);
            cl.passThrough.push_back(args[++i]);
        } else {
            cl.error = "unknown option: " + a;
        }
        if (!cl.error.empty()) break;
    }
    return cl;
}

std::string usageText() {
    return "Usage: vitrolux [options]\n"
           "\n"
           "Test bench for 84 x 48 PCD8544 LCD modules wired to a parallel port.\n"
           "\n"
           "Options:\n"
           "  --lpt1 DEVICE   the device that LPT1 reaches (DEVICE below)\n"
           "  --lpt2 DEVICE   the same for LPT2\n"
           "  --list-devices  list the devices found now, by kind, and exit\n"
           "  --trace FILE    write every write to the open port's data register to FILE\n"
           "                  as a Value Change Dump (signals VDD, RES, SCE, DC, SCLK,\n"
           "                  SDIN; 1 us steps) for sigrok-cli or PulseView\n"
           "  -h, --help      show this help and exit\n"
           "\n" +
           deviceNamesHelp() +
           "\n"
           "Without --lpt1 and --lpt2, LPT1 and LPT2 are the first and second parallel\n"
           "ports that the kernel lists (/proc/sys/dev/parport, reached through\n"
           "/dev/parport0, /dev/parport1, ...). Using a port needs write access to\n"
           "its device: membership of the group that owns it, usually 'lp'. When\n"
           "the kernel lists none, LPT1 is the virtual module, so the program\n"
           "runs on any machine.\n"
           "Ctrl+M in the main window shows the virtual module's window again after\n"
           "it was closed, without touching the module.\n"
           "Exit codes: 0 normal end, 1 a chosen port could not be opened,\n"
           "2 bad options or a device or trace file that cannot be used,\n"
           "3 the trace could not be written to the end (disk full, ...).\n"
           "\n" + wiringHelpText();
}

}  // namespace vitrolux
