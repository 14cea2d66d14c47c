// The link's handlers driven through the window: port boxes, activation,
// close, contrast, power-down and transfer, each against recording devices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QTimer>

#include "link_timeline.h"
#include "link_fixture.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/slider.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

// What opening a port sends: a mode write, then a control byte and a data byte of zero.
const std::vector<PortWrite> kLinesOffAfterOpen{ModeW(1), ControlW(0x00), DataW(0x00)};
// What driving the lines low sends on a port that is already open: control, then data, with no
// mode write.
const std::vector<PortWrite> kLinesOff{ControlW(0x00), DataW(0x00)};

// The port handlers driven through the window. activate() sends the activation event after which
// the window shows or hides its port boxes.
class LinkHandlers : public FormTest {
protected:
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &e);
    }
    // As the module looks while it is on: LED button down and lit, the
    // controls of a live module enabled, the scroll timer running.
    void moduleOn() {
        form->LCD_on_off->setDown(true);
        form->LCD_on_off->setColLed(colors::clRed);
        form->Transfert_LCD->setEnabled(true);
        form->Contraste->setEnabled(true);
        form->Control_Power->setEnabled(true);
        form->Timer1->start();
    }
};

// A port count and whether each LPT box should then be visible.
struct LinkCountCase {
    std::uint8_t count;
    bool lpt1, lpt2;
};

// Gives gtest a readable name for the case.
void PrintTo(const LinkCountCase& c, std::ostream* os) { *os << "count " << int(c.count); }

class ActivationBoxes : public LinkHandlers, public ::testing::WithParamInterface<LinkCountCase> {};

// The boxes follow the port count: 1 shows LPT1, 2 shows both, and 0 or 3 show none. A checked box
// is hidden like any other.
TEST_P(ActivationBoxes, FollowThePortCount) {
    const LinkCountCase c = GetParam();
    form->Sel_LPT1->show();
    form->Sel_LPT2->show();
    form->Sel_LPT2->setChecked(true);  // a checked box is hidden all the same
    bench.VicLPT.setPortCount(c.count);
    activate();
    EXPECT_EQ(!form->Sel_LPT1->isHidden(), c.lpt1);
    EXPECT_EQ(!form->Sel_LPT2->isHidden(), c.lpt2);
}

INSTANTIATE_TEST_SUITE_P(Counts, ActivationBoxes,
                         ::testing::Values(LinkCountCase{0, false, false}, LinkCountCase{1, true, false},
                                           LinkCountCase{2, true, true}, LinkCountCase{3, false, false}),
    ::vitrolux::testing::CaseName{});

// Clicking LPT1 opens port 1 with no message and sends the open sequence. It also resets the
// cursor position and scroll direction, set here to 17 and 2, to 0.
TEST_F(LinkHandlers, CheckingABoxOpensItsPortWithEveryLineLow) {
    RecordingDevice& lpt1 = recordOn(1);
    bench.picture.Cursor_Pos = 17;
    bench.Scroll_Dir = 2;
    form->Sel_LPT1->click();
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_FALSE(services.ended);
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 1);
    EXPECT_EQ(lpt1.writes, kLinesOffAfterOpen);
    EXPECT_EQ(bench.picture.Cursor_Pos, 0);
    EXPECT_EQ(bench.Scroll_Dir, 0);
}

// With LPT1 open and VDD high, clicking LPT2 does not switch ports. Port 1 stays open and receives
// the full open sequence again, mode write included, LPT2's device is never opened, and the LED
// button keeps its state.
TEST_F(LinkHandlers, SecondBoxWhileOnePortIsOpenKeepsItsNumberAndDrivesItsLinesLow) {
    RecordingDevice& lpt1 = recordOn(1);
    RecordingDevice& lpt2 = recordOn(2);
    form->Sel_LPT1->click();
    moduleOn();
    // VDD is raised so the lines are not all low before the click.
    bench.lines.Set_VDD(1);
    lpt1.writes.clear();

    form->Sel_LPT2->click();
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 1);
    EXPECT_EQ(lpt1.writes, kLinesOffAfterOpen);
    EXPECT_EQ(lpt2.opens, 0);
    EXPECT_TRUE(form->LCD_on_off->Down()) << "the button keeps what it shows";
}

// Which box opened the port, and which box is then unchecked.
struct UncheckCase {
    int openedBy;
    int unchecked;
};

void PrintTo(const UncheckCase& c, std::ostream* os) {
    *os << "opened by LPT" << c.openedBy << ", LPT" << c.unchecked << " unchecked";
}

class Unchecking : public LinkHandlers, public ::testing::WithParamInterface<UncheckCase> {};

// Unchecking either box closes whichever port is open. The lines go low with two writes before the
// single close, and the LED button shows LCD OFF in its idle colour. The controls and timer
// enabled by moduleOn stay as they were.
TEST_P(Unchecking, EitherBoxReleasesTheOpenPortAfterDrivingItsLinesLow) {
    const UncheckCase c = GetParam();
    RecordingDevice* ports[] = {&recordOn(1), &recordOn(2)};
    QCheckBox* boxes[] = {form->Sel_LPT1, form->Sel_LPT2};
    boxes[c.openedBy - 1]->click();
    // When the box to uncheck is the other one, it is checked first; with a port already open that
    // click does not switch ports.
    if (!boxes[c.unchecked - 1]->isChecked()) boxes[c.unchecked - 1]->click();
    moduleOn();
    bench.lines.Set_VDD(1);
    // ports[] is indexed by port number minus one, so this is the device of the box that opened
    // the port.
    RecordingDevice& open = *ports[c.openedBy - 1];
    open.writes.clear();

    boxes[c.unchecked - 1]->click();
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0);
    EXPECT_EQ(open.closes, 1);
    EXPECT_EQ(open.writes, kLinesOff);
    EXPECT_EQ(open.writesAtLastClose, 2) << "lines low before the release";
    EXPECT_FALSE(form->LCD_on_off->Down());
    EXPECT_EQ(form->LCD_on_off->shownCaption(), "LCD OFF");
    EXPECT_EQ(form->LCD_on_off->ColLed(), colors::clActiveCaption);
    // The power-off handler did not run: what it would disable stays enabled.
    EXPECT_TRUE(form->Transfert_LCD->isEnabled());
    EXPECT_TRUE(form->Contraste->isEnabled());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(services.messages.isEmpty());
}

// Cases: LPT1 opened and unchecked; LPT2 opened and LPT1 unchecked; LPT1 opened and LPT2
// unchecked.
INSTANTIATE_TEST_SUITE_P(Boxes, Unchecking,
                         ::testing::Values(UncheckCase{1, 1}, UncheckCase{2, 1},
                                           UncheckCase{1, 2}), ::vitrolux::testing::CaseName{});

// Checking and then unchecking LPT2's box closes port 1 while LPT1's box stays checked. Unchecking
// that box afterwards writes nothing, closes nothing more and leaves the LED button down and red.
TEST_F(LinkHandlers, UncheckingWithNoPortOpenTouchesNothing) {
    RecordingDevice& lpt1 = recordOn(1);
    form->Sel_LPT1->click();
    form->Sel_LPT2->click();  // LPT1 stays the open port
    form->Sel_LPT2->click();  // releases it; LPT1's box is still checked
    moduleOn();
    lpt1.writes.clear();

    form->Sel_LPT1->click();
    EXPECT_TRUE(lpt1.writes.empty());
    EXPECT_EQ(lpt1.closes, 1);
    EXPECT_TRUE(form->LCD_on_off->Down());
    EXPECT_EQ(form->LCD_on_off->ColLed(), colors::clRed);
}

class FailedOpen : public LinkHandlers, public ::testing::WithParamInterface<int> {};

// A device that refuses to open leads to one message naming the port, then the end of the program
// with code 1, no port open and no writes. Standard error carries the port name with the device's
// reason and the reason's second line.
TEST_P(FailedOpen, ShowsTheMessageThenEndsAndTellsWhyOnStandardError) {
    const int n = GetParam();
    RecordingDevice& device = recordOn(n);
    device.failOpen = true;
    // The reason has two lines, so both checks together show that the whole reason reaches
    // standard error, not only its first line.
    device.failReason = "/dev/parport0: Permission denied\nhint: join group 'lp'";
    QCheckBox* box = n == 1 ? form->Sel_LPT1 : form->Sel_LPT2;

    ::testing::internal::CaptureStderr();
    box->click();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Port LPT%1 occupé !").arg(n)});
    EXPECT_TRUE(services.ended);
    EXPECT_EQ(services.endCode, 1);
    EXPECT_EQ(services.messagesAtEnd, 1) << "the message comes first, then the end";
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0);
    EXPECT_TRUE(device.writes.empty());
    EXPECT_NE(err.find("LPT" + std::to_string(n) + ": /dev/parport0: Permission denied"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("hint: join group 'lp'"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Ports, FailedOpen, ::testing::Values(1, 2),
    ::vitrolux::testing::CaseName{});

// With no device behind LPT2 the open fails the same way. Standard error is captured only to keep
// the output quiet.
TEST_F(LinkHandlers, BoxWithoutAnyDeviceIsAFailedOpenToo) {
    ::testing::internal::CaptureStderr();
    form->Sel_LPT2->click();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("Port LPT2 occupé !")});
    EXPECT_TRUE(services.ended);
}

// Closing the window with VDD and SCE high drives the lines low with two writes, then releases
// port 1 once, after those writes.
TEST_F(LinkHandlers, ClosingTheWindowDrivesTheLinesLowThenReleasesThePort) {
    RecordingDevice& lpt1 = recordOn(1);
    form->Sel_LPT1->click();
    bench.lines.Set_VDD(1);
    bench.lines.Set_SCE(1);
    lpt1.writes.clear();

    form->close();
    EXPECT_EQ(lpt1.writes, kLinesOff);
    EXPECT_EQ(lpt1.closes, 1);
    EXPECT_EQ(lpt1.writesAtLastClose, 2);
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0);
}

// With no port open, contrast, power-down, transfer and close act on the window only. The captions
// still toggle, but no device is opened, written or closed.
TEST_F(LinkHandlers, WithNoPortOpenNothingReachesAnyDevice) {
    RecordingDevice& lpt1 = recordOn(1);
    RecordingDevice& lpt2 = recordOn(2);
    moduleOn();
    form->Contraste->setValue(40.5);
    // The handler is reached by emitting OnChanged directly after setting the value.
    emit form->Contraste->OnChanged();
    clickCentre(form->Control_Power);
    EXPECT_TRUE(form->Control_Power->Down());
    EXPECT_EQ(form->Control_Power->shownCaption(), "ON");
    clickCentre(form->Control_Power);
    EXPECT_EQ(form->Control_Power->shownCaption(), "Power Down");
    // A marker byte and a set cell: packing the grid would turn byte 0 from 0x5A into 0x01.
    bench.picture.LCD_Ram[0] = 0x5A;
    bench.picture.Pixel_Grid[cellIndex(0, 0)] = 1;
    clickCentre(form->Transfert_LCD);
    EXPECT_EQ(bench.picture.LCD_Ram[0], 0x5A) << "no port: not even packed";
    form->close();

    for (RecordingDevice* d : {&lpt1, &lpt2}) {
        EXPECT_TRUE(d->writes.empty());
        EXPECT_EQ(d->opens, 0);
        EXPECT_EQ(d->closes, 0);
    }
}

// A slider value and the command byte it should produce.
struct SliderCase {
    double value;
    std::uint8_t vop;
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << "slider " << c.value; }

class ContrastSlider : public LinkHandlers, public ::testing::WithParamInterface<SliderCase> {};

// A contrast change goes out as three command bytes: 0x21, the value byte, then 0x20.
TEST_P(ContrastSlider, SendsTheRoundedValueAsVop) {
    RecordingDevice& lpt1 = recordOn(1);
    form->Sel_LPT1->click();
    moduleOn();
    lpt1.writes.clear();
    form->Contraste->setValue(GetParam().value);
    emit form->Contraste->OnChanged();
    EXPECT_EQ(decodeSerial(lpt1.dataWrites()).bytes,
              (std::vector<SerialByte>{cmdByte(0x21), cmdByte(GetParam().vop), cmdByte(0x20)}));
}

// The value byte is 0x80 plus the rounded value, with ties going to even: 0 gives 0x80, 127 gives
// 0xFF, 126.5 rounds to 126 for 0xFE, and 71.5 rounds to 72 for 0xC8.
INSTANTIATE_TEST_SUITE_P(Values, ContrastSlider,
                         ::testing::Values(SliderCase{0.0, 0x80}, SliderCase{127.0, 0xFF},
                                           SliderCase{126.5, 0xFE}, SliderCase{71.5, 0xC8}),
    ::vitrolux::testing::CaseName{});

// Pressing the button sends command 0x20 and releasing it sends 0x24, the same byte with 0x04 set.
TEST_F(LinkHandlers, PowerDownButtonTogglesTheControllersPowerDownBit) {
    RecordingDevice& lpt1 = recordOn(1);
    form->Sel_LPT1->click();
    moduleOn();
    lpt1.writes.clear();

    clickCentre(form->Control_Power);  // down: controller active
    EXPECT_EQ(decodeSerial(lpt1.dataWrites()).bytes, std::vector<SerialByte>{cmdByte(0x20)});
    lpt1.writes.clear();
    // The writes of the first batch were cleared, so the second decode starts from the data byte
    // that batch left on the lines.
    const std::uint8_t before = bench.lines.Data_Image;
    clickCentre(form->Control_Power);  // up: power-down mode
    EXPECT_EQ(decodeSerial(lpt1.dataWrites(), before).bytes, std::vector<SerialByte>{cmdByte(0x24)});
}

TEST_F(LinkHandlers, TransferSendsTheDrawnPicture) {
    RecordingDevice& lpt1 = recordOn(1);
    form->Sel_LPT1->click();
    moduleOn();
    bench.picture.Pixel_Grid[cellIndex(83, 47)] = 1;  // bank 5, column 83, bit 7
    lpt1.writes.clear();

    clickCentre(form->Transfert_LCD);
    // Cell (83,47) lies in bank 47/8 = 5 at bit 47%8 = 7, so byte 5*84+83 = 503 holds 0x80.
    LcdRam expected{};
    expected[503] = 0x80;
    EXPECT_EQ(bench.picture.LCD_Ram, expected);
    // The serial stream must be exactly the frame of that packed memory.
    EXPECT_EQ(decodeSerial(lpt1.dataWrites()).bytes, frameBytes(expected));
}

}  // namespace
}  // namespace vitrolux::testing
