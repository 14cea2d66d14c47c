// The timed scroll.
#include <QTimer>

#include "window/form1.h"
#include "controls/colors.h"
#include "controls/joystick.h"
#include "controls/led_button.h"
#include "controls/slider.h"
#include "lcdlink/frame_upload.h"
#include "scroll/scroll_speed.h"
#include "scroll/scroll_step.h"

namespace vitrolux {

void TForm1::Timer1Timer() {
    scrollTickStarts();
    Scroll_Step(bench_.picture.Pixel_Grid, bench_.Scroll_Dir);
    Send_Picture(bench_);
    Paint_Cells();
}

void TForm1::JoyStick1Down() {
    if (const auto dir = scrollDirForButton(JoyStick1->Button().toLatin1()))
        bench_.Scroll_Dir = *dir;
}

void TForm1::On_Off_ScrollDown() {
    if (bench_.VicLPT.Lpt_Open_Number() != 0) {
        On_Off_Scroll->setColLed(colors::clRed);
        // Enabled := true; a timer that already runs keeps its count.
        if (!Timer1->isActive()) Timer1->start();
    } else {
        // No module to scroll on: the button springs back, silently.
        On_Off_Scroll->setDown(false);
        Timer1->stop();
        closeScrollRun();
    }
}

void TForm1::On_Off_ScrollUp() {
    On_Off_Scroll->setColLed(colors::clOlive);
    Timer1->stop();
    closeScrollRun();  // the run from ON to OFF is one step
}

void TForm1::Vitesse_ScrollChanged() {
    // QTimer restarts its count when the interval of a running timer changes.
    if (const auto ms = scrollIntervalMs(Vitesse_Scroll->Value())) Timer1->setInterval(*ms);
}

}  // namespace vitrolux
