// The device names reach the window's LPT boxes: set up from the command
// line through the registry, on fakes of the hardware libraries, a box
// opens its device and the power-on reaches the fake.
#include <QCheckBox>

#include <algorithm>

#include "window/port_setup.h"
#include "devices/hardware_backends.h"
#include "controls/led_button.h"
#include "devices/ftdi/mpsse.h"
#include "fake_ftdi.h"
#include "fake_gpio.h"
#include "form_fixture.h"
#include "ui_input.h"

namespace vitrolux::testing {
namespace {

class DeviceBoxes : public FormTest {
protected:
    DeviceBoxes() {
        ftdi->adapters.push_back({kFtdiVendor, 0x6014, "H1", "FT232H", ""});
        gpio->chips.push_back({"gpiochip0", "pinctrl-bcm2835", 54});
        HardwareBackends hw;
        hw.set<FtdiApi>([s = ftdi] { return std::make_unique<fakes::FakeFtdi>(s); });
        hw.set<GpioApi>([g = gpio] { return std::make_unique<fakes::FakeGpio>(g); });
        installHardware(hw);
    }
    ~DeviceBoxes() override { installHardware({}); }

    std::shared_ptr<fakes::FakeFtdiState> ftdi = std::make_shared<fakes::FakeFtdiState>();
    std::shared_ptr<fakes::FakeGpioState> gpio = std::make_shared<fakes::FakeGpioState>();
};

TEST_F(DeviceBoxes, EachBoxOpensItsNamedDeviceAndPowersTheModule) {
    CommandLine options;
    options.lpt1 = "ftdi-spi";
    options.lpt2 = "gpio:gpiochip0:11,10,24,8,23,25";
    std::string error;
    ASSERT_TRUE(setUpPorts(bench, options, {}, error)) << error;
    form->FormActivate();
    ASSERT_TRUE(form->Sel_LPT2->isVisibleTo(form.get()));

    form->Sel_LPT1->click();
    ASSERT_TRUE(bench.portOpen()) << bench.VicLPT.lastOpenError();
    clickCentre(form->LCD_on_off);
    // The MPSSE stream carries the init commands, run on with the first
    // frame's two address commands (eight command bytes), then the frames.
    const std::uint8_t initRun[] = {mpsse::BytesOutFallingMsb, 7, 0, 0x21};
    const auto run = std::search(ftdi->sent.begin(), ftdi->sent.end(), std::begin(initRun),
                                 std::end(initRun));
    EXPECT_NE(run, ftdi->sent.end()) << "the init commands in one run";
    EXPECT_GT(ftdi->sent.size(), 3u * 516);

    clickCentre(form->LCD_on_off);  // off
    form->Sel_LPT1->click();        // unchecked: released
    EXPECT_FALSE(ftdi->open);
    form->Sel_LPT2->click();
    ASSERT_TRUE(bench.portOpen()) << bench.VicLPT.lastOpenError();
    EXPECT_EQ(gpio->offsets, (std::vector<unsigned>{11, 10, 24, 8, 23, 25}));
    clickCentre(form->LCD_on_off);
    // A blank frame alone is over 9 000 writes.
    EXPECT_GT(gpio->sets.size(), 3u * 9000) << "every write of three frames";
    form->close();
    EXPECT_FALSE(gpio->requested);
    EXPECT_EQ(gpio->sets.back(), std::vector<int>(6, 0)) << "every line low on close";
}

}  // namespace
}  // namespace vitrolux::testing
