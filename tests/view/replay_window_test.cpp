// The replay window plays a capture into its virtual module: forward, back
// with the slider, at real-time speed or as fast as possible, the log
// following; the module window offers to open one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <cstdio>
#include <fstream>

#include "firmware_capture.h"
#include "pcd8544/virtual_module.h"
#include "view/app_settings.h"
#include "view/controller_log_view.h"
#include "view/lcd_glass_view.h"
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
    EXPECT_TRUE(early.contains(QStringLiteral("Vop 72 (VLCD 7,38 V)"))) << early.toStdString();
    EXPECT_FALSE(early.contains(QStringLiteral("Affichage inversé"))) << early.toStdString();
    window.seek(window.durationFs());
    window.pause();
    // Each line with its time in the capture, to the microsecond.
    const QStringList lines = window.logText().split(QLatin1Char('\n'));
    const QRegularExpression timed(QStringLiteral("^\\d+,\\d{6} s  \\S"));
    for (const QString& line : lines) EXPECT_TRUE(timed.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Affichage inversé"))) << lines.last().toStdString();
    // One log, with the play's Pause only.
    EXPECT_TRUE(window.moduleWindow().log().pauseButton()->isHidden());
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

TEST_F(ReplayWindowTest, SpeedsInOrderAndAClickOnTheTrackJumpsThere) {
    auto* speeds = window.findChild<QComboBox*>(QStringLiteral("ReplaySpeed"));
    ASSERT_NE(speeds, nullptr);
    QStringList labels;
    for (int i = 0; i < speeds->count(); ++i) labels << speeds->itemText(i);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("×0,1"), QStringLiteral("×1 (temps réel)"),
                                   QStringLiteral("×10"), QStringLiteral("×100"),
                                   QStringLiteral("×1 000"), QStringLiteral("×10 000"),
                                   QStringLiteral("au plus vite")}));
    EXPECT_EQ(speeds->currentIndex(), 1);

    auto* slider = window.findChild<QSlider*>(QStringLiteral("ReplayPosition"));
    ASSERT_NE(slider, nullptr);
    window.resize(600, window.sizeHint().height());
    window.show();
    // Three quarters along the track, far from the handle at the start.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    const double at = static_cast<double>(window.positionFs()) / static_cast<double>(window.durationFs());
    EXPECT_NEAR(at, 0.75, 0.05);
    window.hide();
}

// On 1280 x 800 under a window manager, the whole window, frame included,
// is on the screen, a size remembered from a bigger screen included.
TEST_F(ReplayWindowTest, FitsTheScreenWithItsFrame) {
    const QMargins frame(1, 21, 1, 5);
    for (const QRect screen : {QRect(0, 0, 1280, 800), QRect(0, 0, 1366, 768), QRect(0, 0, 1280, 720)}) {
        for (const QSize kept : {QSize(), QSize(3000, 3000)}) {
            AppSettings().setValue(QStringLiteral("ReplayWindow/size"), kept);
            window.placeOnScreen(screen, {}, frame, 1.0, LcdGlassView::kDefaultScale);
            // move() places the frame's corner, resize() the client.
            const QRect frameAt(window.pos(), window.size().grownBy(frame));
            EXPECT_TRUE(screen.contains(frameAt))
                << screen.width() << "x" << screen.height() << ": " << frameAt.x() << "," << frameAt.y()
                << " " << frameAt.width() << "x" << frameAt.height();
            EXPECT_LE(window.minimumSizeHint().height(), screen.height() - frame.top() - frame.bottom());
        }
    }
    AppSettings().remove(QStringLiteral("ReplayWindow"));
}

// Beside the module window it came from and the bench, covering neither,
// its glass as big as the module window's where there is room.
TEST_F(ReplayWindowTest, BesideTheModuleWindowAndTheBench) {
    const QMargins frame(1, 21, 1, 5);
    const QRect screen(0, 0, 1920, 1080);
    const QRect moduleFrame(878, 117, 379, 679), benchFrame(175, 117, 695, 577);
    const QRect taken[] = {moduleFrame, benchFrame};
    window.placeOnScreen(screen, taken, frame, 1.0, 4);
    const QRect frameAt(window.pos(), window.size().grownBy(frame));
    EXPECT_TRUE(screen.contains(frameAt));
    EXPECT_FALSE(frameAt.intersects(moduleFrame));
    EXPECT_FALSE(frameAt.intersects(benchFrame));
    EXPECT_EQ(window.moduleWindow().glass().preferredScale(), 4);
}

// Every control says what it is for, the module's included.
TEST_F(ReplayWindowTest, EveryControlHasATooltip) {
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
                             qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QSlider*>(c) ||
                             c->objectName() == QStringLiteral("ReplayTime");
        if (!control || qobject_cast<const QTabBar*>(c->parentWidget()) != nullptr) continue;
        EXPECT_FALSE(c->toolTip().isEmpty()) << c->metaObject()->className() << " "
                                             << c->objectName().toStdString();
    }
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

// Opened from a module window, the capture plays at once, its glass at that
// window's scale where the screen has room.
TEST(ReplayWindowOpen, PlaysBesideTheModuleWindowAtItsScale) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.end(10000000);
    const std::string path = testPath("replay_window_open.vcd");
    fw.save(path);
    VirtualModule module;
    VirtualModuleWindow moduleWindow(module, 1);
    moduleWindow.arrange(3, VirtualModuleWindow::Arrangement::PanelBelow);
    moduleWindow.move(0, 0);
    moduleWindow.show();
    QString error;
    ReplayWindow* replay = ReplayWindow::openCapture(QString::fromStdString(path), &moduleWindow, error);
    ASSERT_NE(replay, nullptr) << error.toStdString();
    EXPECT_TRUE(replay->playing());
    EXPECT_EQ(replay->moduleWindow().glass().preferredScale(), moduleWindow.glass().scale());
    const QRect screen = moduleWindow.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(replay->frameGeometry()));
    delete replay;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vitrolux::testing
