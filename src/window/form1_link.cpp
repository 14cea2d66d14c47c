// Port choice, window activation and close, contrast, power-down, transfer.
#include <QCheckBox>
#include <cstdio>

#include "window/form1.h"
#include "cli/exit_codes.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/slider.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "window/port_failure_text.h"

namespace vitrolux {

namespace {

// What ends the program when a chosen port cannot be opened.

}  // namespace

void TForm1::FormActivate() {
    const std::uint8_t c = bench_.VicLPT.Lpt_Count();
    Sel_LPT1->setVisible(c == 1 || c == 2);
    Sel_LPT2->setVisible(c == 2);
}

void TForm1::FormClose() {
    Lines_Off(bench_);
    bench_.VicLPT.Lpt_Close();
}

void TForm1::Sel_LPT1Click() { Sel_LPTClick(Sel_LPT1, 1); }
void TForm1::Sel_LPT2Click() { Sel_LPTClick(Sel_LPT2, 2); }

void TForm1::Sel_LPTClick(QCheckBox* box, int number) {
    if (box->isChecked()) {
        if (Open_Port(bench_, number)) {
            startFromKeptContrast();
            return;
        }
        std::fprintf(stderr, "vitrolux: LPT%d: %s\n", number,
                     bench_.VicLPT.lastOpenError().c_str());
        std::fflush(stderr);
        services().showMessage(this, tr("Port LPT%1 occupé !").arg(number));
        services().endProgram(kExitFailed);
        return;  // nothing more of this handler once the program is ending
    }
    if (!bench_.portOpen()) return;
    Lines_Off(bench_);
    bench_.VicLPT.Lpt_Close();
    LCD_on_off->setDown(false);  // repaints up; fires no event, so no power-off
    LCD_on_off->setColLed(colors::clActiveCaption);
}

void TForm1::portFailed(std::uint8_t number, const DeviceFailure& failure) {
    // Told in the middle of a handler: the box waits until it has ended.
    QMetaObject::invokeMethod(
        this, [this, number, failure] { showPortFailure(number, failure); },
        Qt::QueuedConnection);
}

void TForm1::showPortFailure(int number, const DeviceFailure& failure) {
    std::fprintf(stderr, "vitrolux: LPT%d: %s\n", number, failure.detail.c_str());
    std::fflush(stderr);
    (number == 2 ? Sel_LPT2 : Sel_LPT1)->setChecked(false);
    if (LCD_on_off->Down()) {
        LCD_on_off->setDown(false);  // from code: fires no event
        LCD_on_offUp();              // its Lines_Off reaches no port any more
    }
    services().showError(this, portFailureText(number, failure));
}

void TForm1::ContrasteChanged() { Set_Contrast(bench_.lines, contrastByte(Contraste->Value())); }

void TForm1::Control_PowerDown() { Send_Byte(bench_.lines, cmd::FunctionBasic, kCommand); }

void TForm1::Control_PowerUp() { Send_Byte(bench_.lines, cmd::FunctionPowerDown, kCommand); }

void TForm1::Transfert_LCDClick() { Send_Picture(bench_); }

}  // namespace vitrolux
