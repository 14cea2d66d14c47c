// Module power-on and power-off.
#include <QAction>
#include <QTimer>

#include "window/form1.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "controls/slider.h"
#include "lcdlink/power_sequence.h"

namespace vitrolux {

void TForm1::LCD_on_offDown() {
    if (bench_.VicLPT.Lpt_Open_Number() == 0) {
        // Back up from code: fires no OnUp, so nothing else changes.
        LCD_on_off->setDown(false);
        return;
    }
    Contraste->setEnabled(true);
    contrastSweepAction->setEnabled(true);
    Memo1->setEnabled(true);
    Transfert_LCD->setEnabled(true);
    On_Off_Scroll->setEnabled(true);
    Timer1->stop();
    On_Off_Scroll->setDown(false);
    On_Off_Scroll->setColLed(colors::clOlive);
    LCD_on_off->setColLed(colors::clYellow);
    // Down from code, so Control_PowerDown does not run: the initialisation
    // below already leaves the controller active.
    Control_Power->setEnabled(true);
    Control_Power->setDown(true);
    Control_Power->setColLed(colors::clYellow);

    // The greeting replaces the picture and is sent: a step of its own.
    const EditStep step = beginStep();
    Power_On_Module(bench_);
    applyKeptContrast();
    endStep(step, true);
    Paint_Cells();
}

void TForm1::LCD_on_offUp() {
    Timer1->stop();
    closeScrollRun();
    On_Off_Scroll->setDown(false);
    On_Off_Scroll->setColLed(colors::clOlive);
    LCD_on_off->setColLed(colors::clActiveCaption);
    Contraste->setEnabled(false);
    contrastSweepAction->setEnabled(false);
    Memo1->setEnabled(false);
    Transfert_LCD->setEnabled(false);
    On_Off_Scroll->setEnabled(false);
    // Control_Power keeps its Down state and LED colour; disabled, it shows grey.
    Control_Power->setEnabled(false);
    // The supply goes with every other line; the picture stays as it is.
    Lines_Off(bench_);
}

}  // namespace vitrolux
