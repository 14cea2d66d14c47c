// The virtual module's window: when it appears, how often it looks at the
// module, and that hiding it or losing its module leaves the module alone.
#include <QKeySequence>
#include <QTest>
#include <QTimer>

#include <string>

#include "lcdlink/frame_upload.h"
#include "main/command_table.h"
#include "virtual_window_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(VirtualWindowTest, AppearsWhenItsPortOpens) {
    EXPECT_EQ(window(), nullptr);
    ASSERT_TRUE(Open_Port(bench, 1));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->isWindow());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Module virtuel (LPT1)"));
    // Closed and opened again: the same window, shown again.
    VirtualModuleWindow* first = window();
    first->hide();
    bench.VicLPT.Lpt_Close();
    ASSERT_TRUE(Open_Port(bench, 1));
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(VirtualWindowTest, RedrawsOncePerLookNotPerWrite) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    const int before = w.refreshes();
    powerOn();
    LcdRam frame{};
    Upload_Frame(bench.lines, frame);  // thousands of writes, no event processed
    EXPECT_EQ(w.refreshes(), before);
    w.poll();
    EXPECT_EQ(w.refreshes(), before + 1);
    w.poll();  // nothing moved since
    EXPECT_EQ(w.refreshes(), before + 1);
    bench.lines.Set_SCLK(1);
    w.poll();
    EXPECT_EQ(w.refreshes(), before + 2);
}

TEST_F(VirtualWindowTest, LooksAtTheScreenRateWhileShown) {
    ASSERT_TRUE(Open_Port(bench, 1));
    auto* timer = window()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), window()->pollIntervalMs());
    EXPECT_GE(timer->interval(), 4);   // no faster than a 240 Hz screen
    EXPECT_LE(timer->interval(), 34);  // no slower than 30 Hz
    window()->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(VirtualWindowTest, ModuleReplacedWhileWindowLives) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow* w = window();
    bench.VicLPT.setDevice(1, nullptr);  // the module and its listener go
    w->poll();                           // must not touch the dead module
    EXPECT_FALSE(w->findChild<QTimer*>()->isActive());
}

TEST_F(VirtualWindowTest, ClosingHidesAndCtrlMBringsItBackWithoutTouchingTheModule) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    VirtualModuleWindow* w = window();
    ASSERT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(window(), w);  // hidden, not gone
    const std::uint64_t writes = module->changeCount();
    const std::uint8_t lines = module->lines();

    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(module->changeCount(), writes);
    EXPECT_EQ(module->lines(), lines);
    EXPECT_TRUE(bench.portOpen());
}

TEST(ShowModuleWindowKey, ListedInTheHelp) {
    EXPECT_EQ(kShowModuleWindowsKey, QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_NE(programUsageText().find("Ctrl+M"), std::string::npos);
}

}  // namespace
}  // namespace vitrolux::testing
