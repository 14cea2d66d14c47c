/*
 * Switches the module on for pictures that the caller supplies instead of the greeting, then
 * uploads each picture as one whole frame. It reuses the power sequence's supply-and-reset and
 * initialisation steps, then applies the plan's own settings.
 */
#include "lcdlink/send_sequence.h"

#include "lcdlink/bring_up.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"

namespace vitrolux {

void switchOnForPictures(Workbench& bench, const SendPlan& plan) {
    Supply_And_Reset(bench);
    Init_Controller(bench.lines);
    // A given bias goes out together with the contrast in one call; when no contrast is given, the
    // vop that a default ContrastSetting holds is sent with it.
    if (plan.bias >= 0) {
        ContrastSetting setting;
        if (plan.contrast >= 0) setting.vop = static_cast<std::uint8_t>(plan.contrast);
        setting.bs = static_cast<std::uint8_t>(plan.bias);
        Set_Contrast_And_Bias(bench.lines, setting);
    } else if (plan.contrast >= 0) {
        Set_Contrast(bench.lines, static_cast<std::uint8_t>(plan.contrast));
    }
    // The raw commands go last, so any of them can change what the contrast and bias steps set.
    for (std::uint8_t c : plan.commands) Send_Byte(bench.lines, c, kCommand);
}

void showPicture(Workbench& bench, const PixelGrid& grid) {
    bench.picture.Pixel_Grid = grid;
    Send_Picture(bench);
}

}  // namespace vitrolux
