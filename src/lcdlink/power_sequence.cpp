#include "lcdlink/power_sequence.h"

#include <array>
#include <cstdint>

#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "pcd8544/description/controller_setup.h"
#include "text/text_render.h"

namespace vitrolux {

namespace {

enum class Op : std::uint8_t { VDD, SCE, RES, WaitMs };
struct Step {
    Op op;
    std::uint16_t value;  // line level, or milliseconds
};

// Reset is still low from Lines_Off when the supply comes on, so the
// controller stays in reset while its supply settles.
constexpr std::array<Step, 8> kSupplyAndReset{{
    {Op::VDD, 1},
    {Op::WaitMs, 500},
    {Op::SCE, 1},  // chip enable inactive
    {Op::RES, 1},
    {Op::WaitMs, 200},
    {Op::RES, 0},  // reset pulse
    {Op::WaitMs, 200},
    {Op::RES, 1},
}};

constexpr char kGreetingTop[] = "Pixado";
constexpr char kGreetingBottom[] = "GLOWBAR";

}  // namespace

void Supply_And_Reset(Workbench& bench) {
    LptPort::Burst burst(bench.VicLPT);
    LineDriver& lines = bench.lines;
    for (const Step& s : kSupplyAndReset) {
        const auto level = static_cast<std::uint8_t>(s.value);
        switch (s.op) {
        case Op::VDD: lines.Set_VDD(level); break;
        case Op::SCE: lines.Set_SCE(level); break;
        case Op::RES: lines.Set_RES(level); break;
        case Op::WaitMs:
            // What comes before the wait must be on the wire while it lasts.
            bench.VicLPT.flush();
            Wait_Ms(*bench.ticks, s.value);
            break;
        }
    }
}

void Init_Controller(LineDriver& lines) {
    LptPort::Burst burst(lines.port());
    // No wait after the reset pulse: the controller takes commands at once.
    for (std::uint8_t c : kInitCommands) Send_Byte(lines, c, kCommand);
}

std::span<const std::uint8_t> initCommands() { return kInitCommands; }

void Show_Greeting(Workbench& bench) {
    LptPort::Burst burst(bench.VicLPT);
    Picture& picture = bench.picture;
    Clear_LCD_Ram(picture);
    Upload_Frame(bench.lines, picture.LCD_Ram);
    Draw_Text(picture, kNormalSize, kGreetingTop);
    Upload_Frame(bench.lines, picture.LCD_Ram);
    // Row 3 is the lower half of the double-size line: banks 1 and 2.
    Set_Text_Pos(picture, 1, 3);
    Draw_Text(picture, kDoubleSize, kGreetingBottom);
    Upload_Frame(bench.lines, picture.LCD_Ram);
    Unpack_LCD_Ram(picture);
}

void Power_On_Module(Workbench& bench) {
    LptPort::Burst burst(bench.VicLPT);
    Supply_And_Reset(bench);
    Init_Controller(bench.lines);
    Show_Greeting(bench);
}

}  // namespace vitrolux
