// The window is a module the program loads only to open a window: the
// commands start without Qt Widgets, and a program without its module
// says so in one line while its commands still work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli_run.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

// The shared objects the dynamic loader opened for a run (LD_DEBUG's
// "calling init" lines name each one as it starts).
ProgramRun runTracingLibraries(const QStringList& args) { return runProgram(args, {"LD_DEBUG=libs"}); }

bool loaded(const ProgramRun& run, const std::string& name) {
    return run.err.find("calling init: ") != std::string::npos &&
           run.err.find(name) != std::string::npos;
}

TEST(WindowModule, CommandsStartWithoutQtWidgets) {
    const std::string dir = newTestFolder().string();
    std::string frame(504, '\0');
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 37);
    writeFileBytes(dir + "/frame.bin", frame);
    const QString at = QString::fromStdString(dir);
    const QList<QStringList> commands = {
        {"--help"},
        {"convert", at + "/frame.bin", at + "/frame.h"},
        {"send", at + "/frame.h", "--lpt1", "virtual", "--trace", at + "/sent.vcd", "--off"},
        {"replay", at + "/sent.vcd", "--png", at + "/replayed.png"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun run = runTracingLibraries(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(loaded(run, "libQt6Core")) << "LD_DEBUG said nothing the test can read";
        EXPECT_FALSE(loaded(run, "libQt6Widgets"));
        EXPECT_FALSE(loaded(run, "vitrolux-window.so"));
    }
    // The control: the window loads both, then finds no display.
    const ProgramRun window = runTracingLibraries({"--lpt1", "virtual"});
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_TRUE(loaded(window, "vitrolux-window.so"));
    EXPECT_TRUE(loaded(window, "libQt6Widgets"));
}

TEST(WindowModule, AProgramWithoutItsModuleSaysSoAndItsCommandsWork) {
    // Two folders down, so that the install's place seen from the copy
    // (../lib/…) is inside the test's folder, where nothing is.
    const std::filesystem::path bin = std::filesystem::path(newTestFolder()) / "usr" / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path copy = bin / "vitrolux";
    std::filesystem::copy_file(VITROLUX_PROGRAM, copy);

    const ProgramRun window = runProgram({"--lpt1", "virtual"}, {}, QString::fromStdString(copy.string()));
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_EQ(window.err.rfind("vitrolux: the window is not installed (looked for " + (bin / "vitrolux-window.so").string(), 0), 0u)
        << window.err;
    EXPECT_NE(window.err.find("; the commands convert, send and replay need none\n"), std::string::npos) << window.err;
    EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;

    const std::string text = (bin / "frame.txt").string();
    writeFileBytes((bin / "frame.bin").string(), std::string(504, '\x01'));
    const ProgramRun convert = runProgram({"convert", QString::fromStdString((bin / "frame.bin").string()),
                                           QString::fromStdString(text), "--to", "ascii"},
                                          {}, QString::fromStdString(copy.string()));
    EXPECT_EQ(convert.exitCode, 0) << convert.err;
    // 0x01 in every byte: the top row of each bank dark, the rest clear.
    const std::string art = fileBytes(text);
    EXPECT_EQ(art.substr(0, 85), std::string(84, '#') + "\n") << art;
    EXPECT_EQ(art.substr(85, 85), std::string(84, '.') + "\n") << art;
}

}  // namespace
}  // namespace vitrolux::testing
