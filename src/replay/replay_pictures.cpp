/*
 * Renders a snapshot of the module as an 8-bit grey image of kColumns by kRows. There are two
 * views: the pixels the controller drives, or the glass's darkness inverted into grey.
 */
#include "replay/replay_pictures.h"

namespace vitrolux {

GreyImage drivenPicture(const ModuleSnapshot& s) {
    GreyImage out{kColumns, kRows, std::vector<std::uint8_t>(kColumns * kRows, 255)};
    // Without supply the picture stays all white (255), and the registers and RAM are not read.
    if (!s.supplied) return out;
    GlassImage driven;
    drivePixels(s.registers, s.ram, 0, 255, 255, driven);
    out.pixels.assign(driven.begin(), driven.end());
    return out;
}

GreyImage glassPicture(const GlassImage& glass) {
    GreyImage out{kColumns, kRows, std::vector<std::uint8_t>(glass.size())};
    // Each darkness value v becomes grey 255 - v, so the greatest darkness is the darkest grey.
    for (std::size_t i = 0; i < glass.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(255 - glass[i]);
    return out;
}

GreyImage glassPicture(const ModuleSnapshot& s) {
    GlassImage glass;
    renderGlass({s.supplied, s.defined, &s.registers, &s.ram}, glass);
    return glassPicture(glass);
}

}  // namespace vitrolux
