// One program for the window and the commands: the commands create no
// QApplication, so they run where no display is (DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM unset), while the window cannot start there.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "cli_run.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

TEST(NoDisplay, EveryCommandRunsWhereTheWindowCannotStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto at = [&](const char* name) { return dir.filePath(name); };

    // The control: the window needs a display, and says so in one line.
    const ProgramRun window = runProgram({"--lpt1", "virtual"});
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_EQ(window.err,
              "vitrolux: no display: DISPLAY and WAYLAND_DISPLAY are unset; the commands convert, "
              "send and replay need none\n");

    std::string frame(504, '\0');
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 37);
    writeFileBytes(at("frame.bin").toStdString(), frame);

    const QList<QStringList> commands = {
        {"convert", at("frame.bin"), at("frame.h")},
        {"convert", at("frame.bin"), at("glass.png"), "--glass", "--scale", "2"},
        {"send", at("frame.h"), "--lpt1", "virtual", "--png", at("sent.png"), "--trace",
         at("sent.vcd"), "--off"},
        {"replay", at("sent.vcd"), "--png", at("replayed.png"), "--log"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("qt.qpa"), std::string::npos) << run.err;
    }
    for (const char* made : {"frame.h", "glass.png", "sent.png", "sent.vcd", "replayed.png"})
        EXPECT_TRUE(QFileInfo::exists(at(made))) << made;
}

// Where DISPLAY names a server that does not answer, or the replay window
// is asked for, Qt's abort (exit 134) becomes the same one line and exit 2.
TEST(NoDisplay, TheWindowEndsWithOneLineAndExitTwo) {
    const QString capture = QString::fromStdString(testPath("empty.vcd"));
    writeFileBytes(capture.toStdString(), "$timescale 1us $end\n$enddefinitions $end\n");
    const struct {
        QStringList args;
        QStringList env;
    } cases[] = {
        {{"--lpt1", "virtual"}, {"DISPLAY=:97", "XAUTHORITY=/nonexistent"}},
        {{"--replay", capture}, {}},
        {{"-platform", "nosuchplatform"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.args + c.env).join(' ').toStdString());
        const ProgramRun run = runProgram(c.args, c.env);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind("vitrolux: no display: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("; the commands convert, send and replay need none\n"), std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
}  // namespace vitrolux::testing
