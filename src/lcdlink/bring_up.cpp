/*
 * Turns the sweep constants into contrast positions and sends the bring-up pictures over the
 * serial link. Each sender holds a Burst, so a whole sequence reaches a queueing device as one
 * flush. Set_Contrast_And_Bias returns to the basic set, which Show_Bring_Up_Picture needs.
 */
#include "lcdlink/bring_up.h"

#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"

namespace vitrolux {

namespace {
// Side of a checker square in pixels: half of a bank's eight rows.
constexpr int kCheckerSquare = 4;
}

// With Vop 30 to 90 in steps of 4, each bias gives 16 positions, and all four biases give 64.
std::vector<ContrastSetting> contrastSweep(int onlyBs) {
    std::vector<ContrastSetting> positions;
    for (std::uint8_t bs : sweep::kBiasSystems) {
        // An onlyBs outside 0..7 fails this test and keeps every bias.
        if (onlyBs >= 0 && onlyBs <= 7 && bs != onlyBs) continue;
        for (int vop = sweep::kLowVop; vop <= sweep::kHighVop; vop += sweep::kVopStep)
            positions.push_back({static_cast<std::uint8_t>(vop), bs});
    }
    // A bias outside the four is swept on its own.
    if (positions.empty() && onlyBs >= 0 && onlyBs <= 7)
        for (int vop = sweep::kLowVop; vop <= sweep::kHighVop; vop += sweep::kVopStep)
            positions.push_back({static_cast<std::uint8_t>(vop), static_cast<std::uint8_t>(onlyBs)});
    return positions;
}

void Set_Contrast_And_Bias(LineDriver& lines, ContrastSetting setting) {
    LptPort::Burst burst(lines.port());
    Send_Byte(lines, cmd::FunctionExtended, kCommand);
    // The masks keep bs to 3 bits and Vop to 7, so neither value spills outside its field of the
    // command byte.
    Send_Byte(lines, static_cast<std::uint8_t>(cmd::BiasSystem | (setting.bs & 0x07)), kCommand);
    Send_Byte(lines, static_cast<std::uint8_t>(cmd::SetVop | (setting.vop & 0x7F)), kCommand);
    Send_Byte(lines, cmd::FunctionBasic, kCommand);
}

LcdRam checkerRam() {
    LcdRam ram{};
    for (int bank = 0; bank < kBanks; ++bank)
        for (int x = 0; x < kColumns; ++x) {
            // Bits 0-3 are rows 8 bank to 8 bank + 3, bits 4-7 the next square down.
            const bool darkOnTop = (x / kCheckerSquare) % 2 == 0;
            // Columns 0-3 give 0x0F and columns 4-7 give 0xF0, so the squares alternate every four
            // columns and every four rows.
            ram[static_cast<std::size_t>(bank * kColumns + x)] = darkOnTop ? 0x0F : 0xF0;
        }
    return ram;
}

void Show_Bring_Up_Picture(Workbench& bench, BringUpPicture picture) {
    LineDriver& lines = bench.lines;
    LptPort::Burst burst(bench.VicLPT);
    switch (picture) {
    case BringUpPicture::AllDark:
        Send_Byte(lines, cmd::DisplayAllOn, kCommand);
        return;
    case BringUpPicture::AllClear:
        Send_Byte(lines, cmd::DisplayNormal, kCommand);
        Upload_Frame(lines, LcdRam{});
        return;
    case BringUpPicture::Checker:
        Send_Byte(lines, cmd::DisplayNormal, kCommand);
        Upload_Frame(lines, checkerRam());
        return;
    }
}

}  // namespace vitrolux
