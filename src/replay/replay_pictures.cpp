#include "replay/replay_pictures.h"

namespace vitrolux {

GreyImage drivenPicture(const ModuleSnapshot& s) {
    GreyImage out{kColumns, kRows, std::vector<std::uint8_t>(kColumns * kRows, 255)};
    const Pcd8544Registers& r = s.registers;
    if (!s.supplied || r.PD) return out;
    const DisplayMode mode = displayMode(r);
    if (mode == DisplayMode::Blank) return out;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            bool on = ((s.ram[(y / 8) * kColumns + x] >> (y % 8)) & 1) != 0;
            if (mode == DisplayMode::AllOn) on = true;
            if (mode == DisplayMode::Inverse) on = !on;
            out.pixels[y * kColumns + x] = on ? 0 : 255;
        }
    }
    return out;
}

GreyImage glassPicture(const GlassImage& glass) {
    GreyImage out{kColumns, kRows, std::vector<std::uint8_t>(glass.size())};
    for (std::size_t i = 0; i < glass.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(255 - glass[i]);
    return out;
}

GreyImage glassPicture(const ModuleSnapshot& s) {
    GlassImage glass;
    renderGlass({s.supplied, s.defined, &s.registers, &s.ram}, glass);
    return glassPicture(glass);
}

}  // namespace vitrolux
