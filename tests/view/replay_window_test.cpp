// The replay window plays a capture into its virtual module: forward, back
// with the slider, at real-time speed or as fast as possible, the log
// following; the module window offers to open one.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QPushButton>
#include <QSlider>
#include <fstream>

#include "firmware_capture.h"
#include "pcd8544/virtual_module.h"
#include "view/replay_window.h"
#include "view/virtual_module_window.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

class ReplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw.powerUp();
        fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40});
        for (int i = 0; i < 84; ++i) fw.data(0x0F);
        fw.end(10000000);  // 10 ms: one frame
        fw.commands({0x80, 0x41});
        for (int i = 0; i < 84; ++i) fw.data(0xF0);
        fw.end(10000000);
        fw.command(0x0D);  // inverse
        fw.end(10000000);
        fw.save(path);
        expected = replayText(fw.vcd());
        ASSERT_EQ(expected.error, "");
        ASSERT_GE(expected.frames.size(), 3u);
        QString error;
        ASSERT_TRUE(window.load(QString::fromStdString(path), error)) << error.toStdString();
    }

    GlassImage glass() const {
        GlassImage g;
        window.module().renderGlass(g);
        return g;
    }

    // A file for each test: ctest runs them side by side.
    const std::string path = testing::testPath("replay_window.vcd");
    FirmwareCapture fw;
    Replayed expected;
    ReplayWindow window;
};

TEST_F(ReplayWindowTest, SeekingForwardAndBackShowsEachFrameAsTheReplayDoes) {
    for (std::size_t k : {std::size_t{2}, std::size_t{0}, std::size_t{1}}) {
        window.seek(expected.frames[k].fs);
        EXPECT_EQ(glass(), expected.glasses[k]) << "frame " << k;
        EXPECT_EQ(window.module().ram(), expected.frames[k].ram) << "frame " << k;
    }
    window.seek(window.durationFs());
    EXPECT_EQ(window.module().ram(), expected.end.ram);
    EXPECT_EQ(window.module().registers(), expected.end.registers);
}

TEST_F(ReplayWindowTest, RealTimeMovesByTheRealTimeAndMaximumSpeedPlaysToTheEnd) {
    window.setSpeed(1.0);
    window.play();
    window.advance(1000000);  // 1 ms of real time
    EXPECT_EQ(window.positionFs(), 1000000000000u);
    EXPECT_TRUE(window.playing());
    window.setSpeed(10.0);
    window.advance(1000000);
    EXPECT_EQ(window.positionFs(), 11000000000000u);
    window.setSpeed(0.0);
    window.advance(1000);
    EXPECT_FALSE(window.playing());  // stopped at the end
    EXPECT_EQ(window.positionFs(), window.durationFs());
    EXPECT_EQ(window.module().ram(), expected.end.ram);
}

TEST_F(ReplayWindowTest, LogFollowsThePlayHeadWithTheControllerLogsWords) {
    window.seek(expected.frames[0].fs);
    window.pause();
    const QString early = window.logText();
    EXPECT_TRUE(early.contains(QStringLiteral("Vop 72 (VLCD 7.38 V)"))) << early.toStdString();
    EXPECT_FALSE(early.contains(QStringLiteral("Display inverse"))) << early.toStdString();
    window.seek(window.durationFs());
    window.pause();
    EXPECT_TRUE(window.logText().contains(QStringLiteral("Display inverse")));
    // Back to the start: the log starts again.
    window.seek(0);
    window.pause();
    EXPECT_FALSE(window.logText().contains(QStringLiteral("Vop 72")));
}

TEST_F(ReplayWindowTest, PositionSliderSeeks) {
    auto* slider = window.findChild<QSlider*>(QStringLiteral("ReplayPosition"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(slider->maximum());
    EXPECT_EQ(window.positionFs(), window.durationFs());
    EXPECT_EQ(window.module().ram(), expected.end.ram);
    slider->setValue(0);
    EXPECT_EQ(window.positionFs(), 0u);
    // The capture starts with the supply rising under reset.
    EXPECT_EQ(window.module().registers(), Pcd8544Registers{});
    EXPECT_EQ(window.module().bytesReceived(), 0u);
}

TEST(ReplayWindowLoad, UnreadableCaptureKeepsWhatTheWindowHad) {
    ReplayWindow window;
    QString error;
    EXPECT_FALSE(window.load(QStringLiteral("/nonexistent/capture.vcd"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/capture.vcd"))) << error.toStdString();
    EXPECT_EQ(window.durationFs(), 0u);
}

TEST(ReplayWindowOpen, ModuleWindowOffersToReplayACapture) {
    VirtualModule module;
    VirtualModuleWindow moduleWindow(module, 1);
    auto* open = moduleWindow.findChild<QPushButton*>(QStringLiteral("OpenReplay"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isHidden());
    // The window only asks: the bench's side opens the player.
    QSignalSpy asked(&moduleWindow, &VirtualModuleWindow::replayRequested);
    open->click();
    EXPECT_EQ(asked.count(), 1);
    ReplayWindow replay;  // its own module window has no such button
    auto* inner = replay.moduleWindow().findChild<QPushButton*>(QStringLiteral("OpenReplay"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isHidden());
}

}  // namespace
}  // namespace vitrolux::testing
