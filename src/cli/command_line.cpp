/*
 * Parses the program's arguments with CLI11 into a CommandLine. Qt's own options are first set
 * aside for Qt. The rest go to one parser that holds the window options and one subcommand per
 * entry of the command table, each subcommand registering its options into the same CommandLine.
 * The outcome is a chosen command with its values, a help request with its text, or an error, and
 * an error discards every parsed value. Help, usage and version text, and the one-line error
 * message, are built here too.
 */
#include "cli/command_line.h"

#include "cli/glass_option.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/wiring_help.h"
#include "devices/device_registry.h"
#include "replay/printable.h"

namespace vitrolux {

namespace {

constexpr const char* kWindowDescription =
    "Test bench for 84 x 48 PCD8544 LCD modules wired to a parallel port.\n"
    "Without a command it opens its window.";

constexpr const char* kWindowFooter =
    "Without --lpt1 and --lpt2, LPT1 and LPT2 are the first and second parallel\n"
    "ports that the kernel lists (/proc/sys/dev/parport, reached through\n"
    "/dev/parport0, /dev/parport1, ...). Using a port needs write access to\n"
    "its device: membership of the group that owns it, usually 'lp'. When\n"
    "the kernel lists none, LPT1 is the virtual module, so the program\n"
    "runs on any machine.\n"
    "Ctrl+M in the main window shows the virtual module's window again after\n"
    "it was closed, without touching the module.\n"
    "Editing in the main window: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo,\n"
    "Ctrl+C copy (picture and C array), Ctrl+V paste, Ctrl+I import a picture\n"
    "(with convert's options and a preview), Ctrl+E export for firmware; a\n"
    "right click on the grid offers the same.\n"
    "Qt's own options (-platform NAME, -display, -style, ...) go to Qt.\n"
    "'vitrolux COMMAND --help' describes a command.\n"
    "Exit codes: 0 normal end, 1 a chosen port could not be opened,\n"
    "2 bad options or a device or trace file that cannot be used,\n"
    "3 the trace could not be written to the end (disk full, ...).\n";

// Qt's own options, with one or two dashes; the first take a value.
bool isQtOptionWithValue(std::string a) {
    // One dash is removed from a "--" prefix, so "--platform" and "-platform" compare the same;
    // the argument is taken by value, so the caller's copy is left unchanged.
    if (a.rfind("--", 0) == 0) a.erase(0, 1);
    return a == "-platform" || a == "-display" || a == "-style" || a == "-qwindowgeometry" ||
           a == "-qwindowtitle" || a == "-platformpluginpath" || a == "-platformtheme" ||
           a == "-qwindowicon" || a == "-session";
}
bool isQtFlag(std::string a) {
    if (a.rfind("--", 0) == 0) a.erase(0, 1);
    return a == "-reverse" || a == "-nograb" || a == "-dograb" || a == "-sync";
}

void addWindowOptions(CLI::App& app, CommandLine& cl) {
    app.add_option("--lpt1", cl.lpt1,
                   "the device that LPT1 reaches (DEVICE below)")
        ->type_name("DEVICE");
    app.add_option("--lpt2", cl.lpt2, "the same for LPT2")->type_name("DEVICE");
    app.add_flag("--list-devices", cl.listDevices, "list the devices found now, by kind, and exit");
    app.add_flag("--version", cl.version, "show the version and the device kinds built in, and exit");
    app.add_option("--trace", cl.trace,
                   "write every write to the open port's data register to FILE\n"
                   "as a Value Change Dump (signals VDD, RES, SCE, DC, SCLK,\n"
                   "SDIN; 1 us steps) for sigrok-cli or PulseView")
        ->type_name("FILE");
    app.add_option("--replay", cl.replayWindow,
                   "play a logic-analyser capture (Value Change Dump or\n"
                   "PulseView session) in a virtual module window instead\n"
                   "of the bench")
        ->type_name("CAPTURE");
}

// Our help layout: an option's value named by its type name alone.
class HelpFormatter : public CLI::Formatter {
public:
    // COMMAND replaces CLI11's SUBCOMMAND label in the help.
    HelpFormatter() {
        column_width(22);
        label("SUBCOMMAND", "COMMAND");
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        // Flags, and options registered with an empty type name such as the avr command's
        // FIRMWARE, get no value label at all.
        if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return {};
        return " " + opt->get_type_name();
    }
};

std::unique_ptr<CLI::App> makeParser(CommandLine& cl, std::span<const CommandEntry> commands) {
    auto app = std::make_unique<CLI::App>(kWindowDescription, "vitrolux");
    app->formatter(std::make_shared<HelpFormatter>());
    app->set_help_flag("-h,--help", "show this help and exit");
    app->footer(deviceNamesHelp() + "\n" + kWindowFooter + "\n" + wiringHelpText());
    // Unknown arguments are kept rather than thrown, so parseCommandLine can report the first of
    // them in its own wording.
    app->allow_extras();
    addWindowOptions(*app, cl);
    for (const CommandEntry& entry : commands) {
        CLI::App* sub = app->add_subcommand(entry.name, entry.summary);
        // Each subcommand shares the top parser's formatter, so every help page has the same
        // layout.
        sub->formatter(app->get_formatter());
        sub->group("Commands");
        sub->set_help_flag("-h,--help", "show this help and exit");
        sub->allow_extras();
        entry.addOptions(*sub, cl);
    }
    return app;
}

// CLI11's messages, reworded where ours say it more plainly.
std::string messageOf(const CLI::ParseError& e) {
    std::string what = e.what();
    // Only an ArgumentMismatch whose text holds both " required " and "missing" is reworded,
    // taking the text before its first colon as the option's name; any other error keeps CLI11's
    // text.
    const auto required = what.find(" required ");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && required != std::string::npos &&
        what.find("missing") != std::string::npos) {
        const auto colon = what.find(':');
        return "option " + what.substr(0, colon) + " needs a value";
    }
    return what;
}

// A value given as "--opt=", or an option where the value should be
// ("--lpt1 --help"), is no value.
std::string missingValueIn(const CLI::App& app) {
    for (const CLI::Option* opt : app.get_options()) {
        // Flags and positionals have no value to miss; options whose value may be left out are
        // skipped just below.
        if (opt->get_type_size() == 0 || opt->get_positional()) continue;
        // An option whose value may be left out (--glass [PRESET]).
        if (opt->get_expected_min() == 0) continue;
        // An empty result comes from "--lpt1="; a result starting with "--" or equal to "-h" is an
        // option taken as the value, as in "--lpt1 --help". The first such option found is the one
        // reported.
        for (const std::string& r : opt->results())
            if (r.empty() || r.rfind("--", 0) == 0 || r == "-h")
                return "option " + opt->get_name() + " needs a value";
    }
    return {};
}

}  // namespace

const CommandEntry* findCommand(const std::string& name, std::span<const CommandEntry> commands) {
    for (const CommandEntry& entry : commands)
        if (name == entry.name) return &entry;
    return nullptr;
}

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             std::span<const CommandEntry> commands) {
    CommandLine cl;
    std::vector<std::string> ours;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A Qt option with a value takes the next argument with it; given as the last argument it
        // has none, falls through to the parser, and is reported as an unknown option.
        if (isQtOptionWithValue(args[i]) && i + 1 < args.size()) {
            cl.passThrough.push_back(args[i]);
            cl.passThrough.push_back(args[++i]);
        } else if (isQtFlag(args[i])) {
            cl.passThrough.push_back(args[i]);
        } else {
            ours.push_back(args[i]);
        }
    }

    auto app = makeParser(cl, commands);
    ours = withGlassValuesBound(ours);
    // CLI11 takes the arguments in reverse order.
    std::vector<std::string> reversed(ours.rbegin(), ours.rend());
    const CLI::App* chosen = app.get();
    try {
        app->parse(reversed);
        // The last subcommand listed is taken as the chosen one; with none, the top parser stays
        // chosen.
        for (const CLI::App* sub : app->get_subcommands()) chosen = sub;
        if (chosen != app.get()) cl.command = chosen->get_name();
        std::vector<std::string> extra = app->remaining(true);
        // Extras are checked first. Only when there are none are the chosen command's missing
        // values checked, and then, for a subcommand, the top parser's options given before it.
        if (!extra.empty()) {
            const std::string& a = extra.front();
            cl.error = (a.size() > 1 && a[0] == '-' ? "unknown option: " : "unexpected argument: ") + a;
        } else if (std::string missing = missingValueIn(*chosen); !missing.empty()) {
            cl.error = missing;
        } else if (chosen != app.get()) {
            cl.error = missingValueIn(*app);
        }
    } catch (const CLI::CallForHelp&) {
        for (const CLI::App* sub : app->get_subcommands()) chosen = sub;
        if (chosen != app.get()) cl.command = chosen->get_name();
        cl.help = true;
        // The top parser's help is shown as is; a subcommand's help gets the program name as its
        // prefix.
        cl.helpText = chosen == app.get() ? chosen->help() : chosen->help("vitrolux");
    } catch (const CLI::ParseError& e) {
        for (const CLI::App* sub : app->get_subcommands()) chosen = sub;
        if (chosen != app.get()) cl.command = chosen->get_name();
        cl.error = messageOf(e);
    }
    if (!cl.error.empty()) {
        // Nothing of a wrong command line is used: only what is wrong.
        CommandLine wrong;
        wrong.command = cl.command;
        wrong.error = cl.error;
        return wrong;
    }
    return cl;
}

std::string usageText(std::span<const CommandEntry> commands) {
    // A throwaway CommandLine gives the options something to bind to; only the help text is kept.
    CommandLine cl;
    return makeParser(cl, commands)->help();
}

std::string versionText() {
    // Whether sessions are readable is decided when the program is built, not at run time.
    return std::string("vitrolux ") + VITROLUX_VERSION + "\ndevice kinds built in: " + builtInKindsText() +
           "\nPulseView sessions (.sr): " +
#ifdef VITROLUX_HAVE_LIBSIGROK
           "read through libsigrok\n";
#else
           "not built in (convert them with sigrok-cli)\n";
#endif
}

std::string usageErrorLine(const CommandLine& cl) {
    // An error with no command points to the top-level help.
    const std::string where = cl.command.empty() ? "--help" : "vitrolux " + cl.command + " --help";
    // A file name may hold an ESC or a newline: the line stays one line.
    return printable(cl.error) + "; see " + where;
}

}  // namespace vitrolux
