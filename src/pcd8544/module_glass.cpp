#include "pcd8544/module_glass.h"

#include <memory>

#include "lcdlink/send_sequence.h"
#include "lcdlink/leaping_ticks.h"
#include "pcd8544/glass_colour.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

RgbPicture glassColours(const GlassImage& glass) {
    RgbPicture out{};
    for (std::size_t i = 0; i < glass.size(); ++i) out[i] = glassRgb(glass[i]);
    return out;
}

RgbPicture blackOnWhite(const PixelGrid& grid) {
    RgbPicture out{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            out[y * kColumns + x] = grid[cellIndex(x, y)] != 0 ? 0xFF000000u : 0xFFFFFFFFu;
    return out;
}

GlassImage glassShowing(const PixelGrid& grid) {
    LeapingTicks ticks;
    Workbench bench(ticks);
    auto owned = std::make_unique<VirtualModule>();
    VirtualModule& module = *owned;
    bench.VicLPT.setDevice(1, std::move(owned));
    Open_Port(bench, 1);
    switchOnForPictures(bench, SendPlan{});
    showPicture(bench, grid);
    GlassImage glass{};
    module.renderGlass(glass);
    return glass;
}

}  // namespace vitrolux
