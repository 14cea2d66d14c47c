/*
 * Builds RGB pictures of a module at the module's size: the modelled glass in its palette, the
 * drive in black and white, or the raw RAM bits. glassPicture runs renderGlass and colours the
 * result with glassColours. drivenPicture runs drivePixels and colours it with drivenColours.
 * ramPicture and stateAfter build the ModuleState these take: the first forces normal display
 * mode, the second replays command bytes on a freshly reset controller.
 */
#include "pcd8544/glass_picture.h"

#include "pcd8544/glass_colour.h"
#include "pcd8544/pcd8544_controller.h"

namespace vitrolux {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

RgbImage moduleSized() {
    return {kColumns, kRows, std::vector<std::uint32_t>(static_cast<std::size_t>(kColumns * kRows), kWhite)};
}

}  // namespace

RgbImage glassColours(const GlassImage& glass) {
    RgbImage out = moduleSized();
    // glassRgb sets the alpha byte; masking it off leaves 0xRRGGBB, the same form as kBlack and
    // kWhite.
    for (std::size_t i = 0; i < glass.size(); ++i) out.pixels[i] = glassRgb(glass[i]) & 0xFFFFFFu;
    return out;
}

RgbImage glassPicture(const ModuleState& s, double vth) {
    GlassImage glass{};
    renderGlass({s.supplied, s.defined, &s.registers, &s.ram, vth}, glass);
    return glassColours(glass);
}

RgbImage drivenColours(const GlassImage& driven) {
    RgbImage out = moduleSized();
    for (std::size_t i = 0; i < driven.size(); ++i) out.pixels[i] = driven[i] != 0 ? kBlack : kWhite;
    return out;
}

RgbImage drivenPicture(const ModuleState& s) {
    GlassImage driven{};
    // Here on is 1 and off and none are 0, so power-down and a missing supply both come out all
    // white; `defined` is not consulted.
    if (s.supplied) drivePixels(s.registers, s.ram, 1, 0, 0, driven);
    return drivenColours(driven);
}

RgbImage ramPicture(const LcdRam& ram) {
    ModuleState s;
    s.supplied = s.defined = true;
    s.registers.PD = false;
    s.registers.D = true;  // normal mode: the RAM bits as they are
    s.ram = ram;
    return drivenPicture(s);
}

ModuleState stateAfter(std::span<const std::uint8_t> commands, const LcdRam& ram) {
    Pcd8544Controller chip;
    chip.reset();
    // dc is false, so every byte is taken as a command; the RAM comes from `ram`, not from the
    // chip.
    for (std::uint8_t c : commands) chip.receive(c, false);
    return {true, true, chip.registers(), ram};
}

}  // namespace vitrolux
