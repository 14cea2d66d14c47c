// The commands' options as the parser reads them, and their help.
#include <gtest/gtest.h>

#include "main/command_table.h"
#include "cli/command_line.h"
#include "cli_run.h"
#include "case_name.h"

#include <sstream>
#include <tuple>
#include <functional>

namespace vitrolux::testing {
namespace {

// One parse of a convert line checks where each option lands: the file list, layout, name and
// PROGMEM flag in cl.convert, the tone, placement and source kind in the shared cl.picture.
TEST(CommandOptions, ConvertReadsEveryPictureOption) {
    const CommandLine cl = parseProgramCommandLine(
        {"convert", "in.png", "out.h", "--layout", "rows-lsb", "--dither", "atkinson", "--threshold",
         "40", "--invert", "--fit", "--rotate", "270", "--flip", "v", "--name", "logo", "--progmem",
         "--from", "image"});
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.command, "convert");
    EXPECT_EQ(cl.convert.files, (std::vector<std::string>{"in.png", "out.h"}));
    EXPECT_EQ(cl.convert.layout, Layout::RowsLsb);
    EXPECT_EQ(cl.picture.inLayout, std::nullopt);
    EXPECT_EQ(parseProgramCommandLine({"convert", "in.bin", "out.h", "--in-layout", "vertical"}).picture.inLayout,
              Layout::Vertical);
    EXPECT_EQ(cl.picture.tone, (ToneOptions{40, Dither::Atkinson, true}));
    // The command line gives no size, so the last two values, 84 and 48, come from the parser's
    // own defaults for placement.
    EXPECT_EQ(cl.picture.place, (PlaceOptions{270, Flip::Vertical, Placement::Fit, 84, 48}));
    EXPECT_EQ(cl.picture.from, "image");
    EXPECT_EQ(cl.convert.name, "logo");
    EXPECT_TRUE(cl.convert.progmem);
}

// Words before the command word, such as Qt's --platform offscreen, are not the program's options;
// they are kept in order in passThrough for the toolkit.
TEST(CommandOptions, SendReadsItsOptionsAndQtsPassThrough) {
    const CommandLine cl = parseProgramCommandLine({"--platform", "offscreen", "send", "a.ima", "b.gif",
                                             "--lpt2", "virtual", "--cmd", "0x21,20,0x20",
                                             "--contrast", "0", "--interval", "40", "--loop", "--off"});
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.command, "send");
    EXPECT_EQ(cl.passThrough, (std::vector<std::string>{"--platform", "offscreen"}));
    EXPECT_EQ(cl.send.inputs, (std::vector<std::string>{"a.ima", "b.gif"}));
    EXPECT_EQ(cl.lpt2, "virtual");
    // --cmd reads each comma-separated byte on its own base: "0x21,20,0x20" gives 0x21, decimal 20
    // and 0x20, so the middle 20 is not 0x20.
    EXPECT_EQ(cl.send.commands, (std::vector<std::uint8_t>{0x21, 20, 0x20}));
    EXPECT_EQ(cl.send.contrast, 0);
    EXPECT_EQ(cl.send.intervalMs, 40);
    EXPECT_TRUE(cl.send.loop);
    EXPECT_TRUE(cl.send.off);
}

// One refused command line: its words, the command the parser should still recognise (empty when
// none is), and a piece its error must contain.
struct WrongCase {
    std::vector<std::string> args;
    const char* command;
    const char* errorPart;
};

// Lets GoogleTest print a failing case as its words joined by spaces instead of raw bytes.
void PrintTo(const WrongCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << " ";
}

class WrongOptions : public ::testing::TestWithParam<WrongCase> {};

// For each case, the command is still recognised, the error holds the expected piece on a single
// line, and usageErrorLine points to the right help.
TEST_P(WrongOptions, SayWhatIsWrongOnOneLine) {
    const WrongCase& c = GetParam();
    const CommandLine cl = parseProgramCommandLine(c.args);
    EXPECT_EQ(cl.command, c.command);
    EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
    EXPECT_EQ(cl.error.find('\n'), std::string::npos) << cl.error;
    const std::string line = usageErrorLine(cl);
    // With command "convert" the line must contain "see vitrolux convert --help"; with the empty
    // command of "bogus" it must contain just "see --help".
    EXPECT_NE(line.find("see " + (*c.command ? "vitrolux " + std::string(c.command) + " --help" : "--help")),
              std::string::npos)
        << line;
}

// Cases cover options that exclude each other, unknown choice values, out-of-range numbers, a
// missing option value, wrong file counts, and options that only apply to another output or input
// kind.
INSTANTIATE_TEST_SUITE_P(
    Args, WrongOptions,
    ::testing::Values(WrongCase{{"convert", "a.png", "b.h", "--fit", "--stretch"}, "convert", "excludes"},
                      WrongCase{{"convert", "a.png", "b.h", "--dither", "floydd"}, "convert", "'floydd' is not one of"},
                      WrongCase{{"convert", "a.png", "b.h", "--threshold", "101"}, "convert", "--threshold"},
                      WrongCase{{"convert", "a.png", "b.h", "--layout"}, "convert", "--layout needs a value"},
                      WrongCase{{"convert", "a.png"}, "convert", "1 file given"},
                      WrongCase{{"convert"}, "convert", "files"},
                      WrongCase{{"send", "a.ima", "--scale", "2"}, "send", "--scale applies only to --png"},
                      WrongCase{{"send", "a.ima", "--fit"}, "send", "--fit does not apply to INPUT a.ima; only to images"},
                      WrongCase{{"bogus"}, "", "unexpected argument: bogus"}),
    ::vitrolux::testing::CaseName{});

// Every command of the table has its own help, and the window's names them.
TEST(CommandHelp, EachCommandHasItsOwnHelp) {
    // The program's general usage text must name every command found in the table.
    const std::string window = programUsageText();
    for (const CommandEntry& entry : programCommands()) {
        const CommandLine cl = parseProgramCommandLine({entry.name, "--help"});
        EXPECT_TRUE(cl.help);
        EXPECT_EQ(cl.command, entry.name);
        // rfind with position 0 can only match at the start, so this requires the help text to
        // begin with the command's summary.
        EXPECT_EQ(cl.helpText.rfind(std::string(entry.summary), 0), 0u) << cl.helpText;
        EXPECT_NE(cl.helpText.find(std::string("Usage: vitrolux ") + entry.name), std::string::npos);
        EXPECT_NE(cl.helpText.find("Exit codes"), std::string::npos);
        EXPECT_NE(window.find(entry.name), std::string::npos);
    }
    // -h works like --help; convert's help must mention its main options and one choice value,
    // rows-msb.
    const CommandLine convert = parseProgramCommandLine({"convert", "-h"});
    for (const char* part : {"--layout", "rows-msb", "--dither", "--fit", "--rotate", "--progmem", "--glass"})
        EXPECT_NE(convert.helpText.find(part), std::string::npos) << part;
    const CommandLine send = parseProgramCommandLine({"send", "--help"});
    for (const char* part : {"--lpt1", "--contrast", "--cmd", "--interval", "--loop", "--off", "--png"})
        EXPECT_NE(send.helpText.find(part), std::string::npos) << part;
}

// Each help fits an 80-column terminal, and names each value once.
TEST(CommandHelp, LinesFitEightyColumns) {
    std::vector<std::string> texts{programUsageText()};
    // Collects the general usage plus each command's -h text, so every help is checked by the same
    // width and ending rules.
    for (const CommandEntry& entry : programCommands()) texts.push_back(parseProgramCommandLine({entry.name, "-h"}).helpText);
    for (const std::string& text : texts) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Columns: UTF-8 continuation bytes take none.
            const auto columns = std::count_if(line.begin(), line.end(),
                                               [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
            EXPECT_LE(columns, 80) << line;
        }
        EXPECT_EQ(text.find(" TEXT "), std::string::npos) << text;
        EXPECT_EQ(text.back(), '\n');
    }
}

// --version: the version CMake gives and the device kinds built in.
TEST(CommandHelp, VersionSaysTheProjectsVersionAndTheKindsBuiltIn) {
    // runProgram runs the whole program: --version must exit 0, start with "vitrolux " and the
    // build's VITROLUX_VERSION on its own line, and list the device kinds, among them virtual.
    const ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind(std::string("vitrolux ") + VITROLUX_VERSION + "\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("device kinds built in: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("virtual"), std::string::npos) << run.out;
}

TEST(CommandHelp, ProgramPrintsACommandsHelpWithNoDisplay) {
    // A command's help goes through the whole program to stdout with exit code 0; stderr is shown
    // if it fails.
    const ProgramRun run = runProgram({"convert", "--help"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Usage: vitrolux convert"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vitrolux::testing

namespace vitrolux {
namespace {

// Numbers are decimal wherever they are given: a leading zero is no octal
// mark, and a base prefix is no number.
TEST(NumberOptions, AreDecimalEverywhere) {
    // Each case reads its field through a function returning double, so the integer options and
    // the fractional threshold share one table.
    struct Case {
        std::vector<std::string> args;
        std::function<double(const CommandLine&)> value;
        double want;
    };
    const auto scale = [](const CommandLine& cl) { return double(cl.convert.scale); };
    // "010" must give 10, not 8, and "09", which is no octal number, must give 9; "-0" is read as
    // an interval of 0.
    const std::vector<Case> cases = {
        {{"convert", "a.ima", "a.png", "--scale", "010"}, scale, 10},
        {{"convert", "a.ima", "a.png", "--scale", "09"}, scale, 9},
        {{"send", "a.ima", "--contrast", "0100"}, [](const CommandLine& cl) { return double(cl.send.contrast); }, 100},
        {{"send", "a.ima", "--interval", "-0"}, [](const CommandLine& cl) { return double(cl.send.intervalMs); }, 0},
        {{"send", "a.ima", "--interval", "0250"}, [](const CommandLine& cl) { return double(cl.send.intervalMs); }, 250},
        {{"convert", "a.png", "a.h", "--threshold", "025.5"},
         [](const CommandLine& cl) { return cl.picture.tone.thresholdPercent; }, 25.5},
    };
    for (const Case& c : cases) {
        const CommandLine cl = parseProgramCommandLine(c.args);
        // The value is the last word of each case, so failure messages name it.
        ASSERT_EQ(cl.error, "") << c.args.back();
        EXPECT_EQ(c.value(cl), c.want) << c.args.back();
    }
    // Refused forms: a 0x prefix, an exponent, "inf", and a fraction for a whole-number option;
    // "0128" is read as decimal 128 and so fails the 0 to 127 range check rather than the number
    // check.
    for (const auto& [option, value, error] :
         {std::tuple{"--contrast", "0x40", "--contrast: '0x40' is not a number"},
          std::tuple{"--contrast", "1e2", "--contrast: '1e2' is not a number"},
          std::tuple{"--contrast", "0128", "--contrast: 0128 is not in range 0 to 127"},
          std::tuple{"--contrast", "07.5", "--contrast: '07.5' is not a whole number"},
          std::tuple{"--interval", "inf", "--interval: 'inf' is not a number"}}) {
        EXPECT_EQ(parseProgramCommandLine({"send", "a.ima", option, value}).error, error);
    }
}

// --glass takes an optional preset in every command; the word after it is
// taken only when it is meant as one, so file names after it stay files.
TEST(GlassOption, OptionalPresetTheSameInEveryCommand) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
        double vth;
    };
    // The presets' thresholds as the window's glass setting lists them.
    const double vitrolux = 1.23, medium = 1.15, verySensitive = 0.97;
    // A word after --glass is taken as a preset only when it names one: "photo.jpg" stays a file
    // and the default vitrolux threshold 1.23 applies, while "medium", the accented "Très
    // sensible" and the "=tres-sensible" form all select presets.
    const std::vector<Case> cases = {
        {{"convert", "--glass", "photo.jpg", "out.png"}, {"photo.jpg", "out.png"}, vitrolux},
        {{"convert", "photo.jpg", "out.png", "--glass"}, {"photo.jpg", "out.png"}, vitrolux},
        {{"convert", "--glass", "medium", "photo.jpg", "out.png"}, {"photo.jpg", "out.png"}, medium},
        {{"convert", "photo.jpg", "--glass", "Très sensible", "out.png"}, {"photo.jpg", "out.png"}, verySensitive},
        {{"convert", "photo.jpg", "out.png", "--glass=tres-sensible"}, {"photo.jpg", "out.png"}, verySensitive},
    };
    for (const Case& c : cases) {
        const CommandLine cl = parseProgramCommandLine(c.args);
        ASSERT_EQ(cl.error, "");
        EXPECT_EQ(cl.convert.files, c.files);
        EXPECT_TRUE(cl.convert.glass);
        EXPECT_NEAR(cl.convert.vth, c.vth, 0.001);
    }
    // In send and replay, --glass as the last word or before another option parses without error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"send", "a.ima", "--png", "g.png", "--glass"},
          std::vector<std::string>{"send", "a.ima", "--glass", "--png", "g.png"},
          std::vector<std::string>{"replay", "--glass", "t.vcd", "--png", "g.png"}}) {
        const CommandLine cl = parseProgramCommandLine(args);
        EXPECT_EQ(cl.error, "") << args.front();
    }
    EXPECT_EQ(parseProgramCommandLine({"send", "a.ima", "--png", "g.png", "--glass", "sensitive"}).error, "");
    // "t.vcd" after --glass is no preset, so replay keeps it as its capture file.
    EXPECT_EQ(parseProgramCommandLine({"replay", "--glass", "t.vcd"}).replay.capture, "t.vcd");
    // Here "opaque" is read as a preset name and refused, with the message listing all five
    // presets.
    EXPECT_EQ(parseProgramCommandLine({"convert", "a.ima", "b.png", "--glass", "opaque"}).error,
              "--glass: 'opaque' is no glass preset (very-sensitive, sensitive, medium, vitrolux, insensitive)");
}

// --scale follows one rule, with one message, in every command that draws
// pictures.
TEST(ScaleOption, OneRuleAndMessageForEveryCommand) {
    // Each command that draws pictures gets the same --scale values appended to its own valid
    // line.
    const std::vector<std::vector<std::string>> commands = {
        {"convert", "a.ima", "a.png"}, {"send", "a.ima", "--png", "g.png"}, {"replay", "a.vcd"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        // 0 and 65 fall outside 1 to 64, 2.5 is not whole and x is no number, yet all four must
        // produce exactly the same message.
        for (const char* bad : {"0", "65", "2.5", "x"}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--scale", bad});
            EXPECT_EQ(parseProgramCommandLine(args).error,
                      std::string("--scale: ") + bad + " is not a whole number from 1 to 64");
        }
        // Both ends of the range, 1 and 64, are accepted.
        for (const char* good : {"1", "64"}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--scale", good});
            EXPECT_EQ(parseProgramCommandLine(args).error, "") << good;
        }
    }
}

}  // namespace
}  // namespace vitrolux
