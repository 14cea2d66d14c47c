/*
 * Checks which LPT ports receive a VirtualModule, first through installVirtualDevices given the
 * options and a count of listed ports, then through the whole setUpPorts with KernelPort entries
 * beside them. VirtualWindowTest puts the module on LPT1 and checks the VirtualModuleWindow that
 * appears as a child of the form once that port opens. The window redraws only when poll finds
 * that the lines have moved, and its timer calls poll only while the window is shown. The window
 * shows the glass image, the levels of the lines and the text of the registers. Every test drives
 * the same bench through its lines and reads the result from the window or from bench.VicLPT.
 */
#include <QLabel>
#include <QTimer>
#include <memory>

#include "app/port_setup.h"
#include "app/virtual_device.h"
#include "form_fixture.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "devices/parport_device.h"
#include "view/lcd_glass_view.h"
#include "view/line_leds_view.h"
#include "view/virtual_module_window.h"

namespace vitrolux::testing {
namespace {

// Which port gets the virtual module, from the options and the ports the
// system lists.
struct MappingCase {
    // Used as the test's name suffix by the name generator in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* lpt1;
    const char* lpt2;
    // How many ports the system lists, passed as the third argument of installVirtualDevices.
    std::size_t listed;
    bool realDeviceOnLpt1;  // what the real-port set-up installed before
    // The expected results: whether LPT1 and LPT2 each hold a VirtualModule.
    bool virtual1, virtual2;
    // The expected Lpt_Count after installation.
    int count;
};

class VirtualMapping : public FormTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(VirtualMapping, ChoosesPorts) {
    const MappingCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    // Prepares LPT1 as an earlier real-port set-up would leave it, with one port counted, before
    // installVirtualDevices runs.
    if (c.realDeviceOnLpt1) {
        recordOn(1);
        bench.VicLPT.setPortCount(1);
    }
    installVirtualDevices(bench, options, c.listed);
    // dynamic_cast gives false both for a port holding a different device and for a port holding
    // no device.
    auto isVirtual = [&](int n) {
        return dynamic_cast<VirtualModule*>(bench.VicLPT.device(n)) != nullptr;
    };
    EXPECT_EQ(isVirtual(1), c.virtual1);
    EXPECT_EQ(isVirtual(2), c.virtual2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), c.count);
}

// Traced rows: with nothing chosen and no port listed, LPT1 becomes virtual and the count is 1.
// With one listed port, no virtual module is added and the count stays 0. An LPT1 option that
// names a device path instead of "virtual" adds none.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualMapping,
    ::testing::Values(MappingCase{"NoPortListed", "", "", 0, false, true, false, 1},
                      MappingCase{"Lpt2Chosen", "", "virtual", 0, false, true, true, 2},
                      MappingCase{"Lpt1ChosenBesideRealPorts", "virtual", "", 2, false, true,
                                  false, 1},
                      MappingCase{"RealPortListed", "", "", 1, false, false, false, 0},
                      MappingCase{"RealDeviceKept", "", "", 0, true, false, false, 1},
                      MappingCase{"Lpt1NamedOtherwise", "/dev/parport3", "", 0, false, false,
                                  false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rules through the whole port set-up, beside the kernel's ports.
struct SetUpCase {
    const char* name;
    const char* lpt1;
    const char* lpt2;
    // The number of kernel ports to list, numbered from 0 with the paths /dev/parport0,
    // /dev/parport1 and so on.
    int listed;
    // The expected description of LPT1: either "virtual" or the path of the ParportDevice placed
    // there.
    const char* path1;  // a real port's device, or "virtual"
    const char* path2;
};

class VirtualBesideRealPorts : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(VirtualBesideRealPorts, SetUpPortsInstallsBoth) {
    const SetUpCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    std::vector<KernelPort> listed;
    // Each KernelPort gets index i and the path /dev/parport<i>, which are the paths path1 and
    // path2 refer to.
    for (int i = 0; i < c.listed; ++i) listed.push_back({i, "/dev/parport" + std::to_string(i)});
    Workbench bench;
    std::string error;
    ASSERT_TRUE(setUpPorts(bench, options, listed, error)) << error;
    // Returns "virtual", the path of a ParportDevice, or an empty string for any other device or
    // for no device.
    auto what = [&](int n) -> std::string {
        PortDevice* d = bench.VicLPT.device(n);
        if (dynamic_cast<VirtualModule*>(d) != nullptr) return "virtual";
        if (auto* p = dynamic_cast<ParportDevice*>(d)) return p->path();
        return "";
    };
    EXPECT_EQ(what(1), c.path1);
    EXPECT_EQ(what(2), c.path2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), 2);
}

// With LPT1 chosen and two ports listed, LPT2 gets /dev/parport1. With LPT2 chosen and one port
// listed, LPT1 keeps /dev/parport0. Every row ends with two ports.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualBesideRealPorts,
    ::testing::Values(
        SetUpCase{"Lpt1Chosen", "virtual", "", 2, "virtual", "/dev/parport1"},
        SetUpCase{"Lpt2Chosen", "", "virtual", 1, "/dev/parport0", "virtual"},
        SetUpCase{"BothChosen", "virtual", "virtual", 2, "virtual", "virtual"}),
    [](const auto& info) { return std::string(info.param.name); });

// LPT1 is the virtual module and its port is open.
class VirtualWindowTest : public FormTest {
protected:
    // Empty options and no listed ports put the module on LPT1, as in the NoPortListed row. If it
    // is missing, the ASSERT stops the test.
    void SetUp() override {
        installVirtualDevices(bench, CommandLine{}, 0);
        module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
        ASSERT_NE(module, nullptr);
    }
    // Returns null until the port has first been opened.
    VirtualModuleWindow* window() const { return form->findChild<VirtualModuleWindow*>(); }
    // Supply and reset come first, then the controller's initialisation, so that later uploads
    // reach the module's registers.
    void powerOn() {
        Supply_And_Reset(bench);
        Init_Controller(bench.lines);
    }
    VirtualModule* module = nullptr;
};

// The window is created on the first open as a top-level window. It is hidden and the port is
// closed and opened again, and then the same object is shown again instead of a new window.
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

// Upload_Frame makes many writes without processing any event, and the refresh count stays the
// same. A poll after that redraws once. A second poll with nothing moved does not redraw. One
// change on SCLK is enough for one more redraw.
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

// The timer's interval is between 4 ms and 34 ms, which fits screens from 240 Hz down to 30 Hz.
// Hiding the window stops the timer.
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

// Byte bank*84+x holds column x, with bit n at row bank*8+n. So frame[0] bit 0 is pixel (0,0), and
// frame[2*84+5] bit 7 is row 2*8+7=23 in column 5.
TEST_F(VirtualWindowTest, ShowsGlassLinesAndState) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow& w = *window();
    powerOn();
    LcdRam frame{};
    frame[0] = 0x01;          // pixel (0, 0)
    frame[2 * 84 + 5] = 0x80;  // pixel (5, 23)
    Upload_Frame(bench.lines, frame);
    bench.lines.Set_SDIN(1);  // leaves SCE and SDIN high, SCLK low
    w.poll();

    const QImage& img = w.glass().image();
    const QRgb dark = img.pixel(0, 0);
    const QRgb light = img.pixel(1, 0);
    // Dark must be more than 60 grey levels below light. The rows just above and below (5,23) must
    // stay light, which shows that only the addressed bit lit.
    EXPECT_LT(qGray(dark), qGray(light) - 60);
    EXPECT_EQ(img.pixel(5, 23), dark);
    for (QPoint p : {QPoint(5, 22), QPoint(5, 24), QPoint(83, 47)}) EXPECT_EQ(img.pixel(p), light);

    // SCLK is missing from the mask because upload and Set_SDIN leave it low.
    EXPECT_EQ(w.leds().levels(), pin::VDD | pin::RES | pin::SCE | pin::DC | pin::SDIN);

    using F = VirtualModuleWindow::Field;
    EXPECT_EQ(w.fieldText(F::Supply), QStringLiteral("oui"));
    EXPECT_EQ(w.fieldText(F::Registers), QStringLiteral("définis"));
    EXPECT_EQ(w.fieldText(F::PowerDown), QStringLiteral("non"));
    EXPECT_EQ(w.fieldText(F::InstructionSet), QStringLiteral("de base"));
    EXPECT_EQ(w.fieldText(F::Addressing), QStringLiteral("horizontal"));
    EXPECT_EQ(w.fieldText(F::Display), QStringLiteral("normal"));
    EXPECT_EQ(w.fieldText(F::X), QStringLiteral("0"));
    EXPECT_EQ(w.fieldText(F::Y), QStringLiteral("0"));
    // Worked value: VLCD is 3.06 + 0.06 × 72 = 7.38 V.
    EXPECT_EQ(w.fieldText(F::Vop), QStringLiteral("72 (VLCD 7,38 V)"));
    EXPECT_EQ(w.fieldText(F::TemperatureCoefficient), QStringLiteral("2"));
    // Bias register 3 corresponds to the 1/8 ratio.
    EXPECT_EQ(w.fieldText(F::Bias), QStringLiteral("3 (1/8)"));
    EXPECT_EQ(w.fieldText(F::Bytes), QStringLiteral("522"));

    // Supply removed: clear glass, registers no longer shown.
    Lines_Off(bench);
    // Once the supply is off, the register fields show a dash and the pixel returns to the colour
    // of glassColour(0).
    w.poll();
    EXPECT_EQ(w.fieldText(F::Supply), QStringLiteral("non"));
    EXPECT_EQ(w.fieldText(F::Vop), QStringLiteral("—"));
    EXPECT_EQ(img.pixel(0, 0), glassColour(0));
}

// VDD is raised with RES already high, so no reset pulse was seen and the registers are reported
// undefined. Pulling RES low then shows the reset as active and power-down as on.
TEST_F(VirtualWindowTest, UndefinedRegistersSaidSoUntilReset) {
    ASSERT_TRUE(Open_Port(bench, 1));
    bench.lines.Set_RES(1);
    bench.lines.Set_VDD(1);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Registers),
              QStringLiteral("indéfinis (pas de reset)"));
    bench.lines.Set_RES(0);
    window()->poll();
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::Reset), QStringLiteral("actif"));
    EXPECT_EQ(window()->fieldText(VirtualModuleWindow::Field::PowerDown), QStringLiteral("oui"));
}

// Removing the device from LPT1 ends the module while the window still exists. The poll must not
// use the module, and afterwards the window's timer is stopped.
TEST_F(VirtualWindowTest, ModuleReplacedWhileWindowLives) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow* w = window();
    bench.VicLPT.setDevice(1, nullptr);  // the module and its listener go
    w->poll();                           // must not touch the dead module
    EXPECT_FALSE(w->findChild<QTimer*>()->isActive());
}

}  // namespace
}  // namespace vitrolux::testing
