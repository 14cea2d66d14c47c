// One program for the window and the commands: the commands create no
// QApplication, so they run where no display is (DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM unset), while the window cannot start there.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "cli_run.h"

namespace vitrolux::testing {
namespace {

TEST(NoDisplay, EveryCommandRunsWhereTheWindowCannotStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto at = [&](const char* name) { return dir.filePath(name); };

    // The control: the window needs a display, and says so.
    const ProgramRun window = runProgram({"--lpt1", "virtual"});
    EXPECT_NE(window.exitCode, 0);
    EXPECT_NE(window.err.find("platform plugin"), std::string::npos) << window.err;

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

}  // namespace
}  // namespace vitrolux::testing
