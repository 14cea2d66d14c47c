/*
 * Turns a PixelGrid into byte or text forms by packing it with packFrame and wrapping the bytes in
 * each format's header.
 */
#include "convert/bitmap_text.h"

#include <cstdio>

#include "convert/frame_layout.h"

namespace vitrolux {

std::string pbmBytes(const PixelGrid& grid) {
    const FrameBytes rows = packFrame(grid, Layout::RowsMsb);
    // Each 84-pixel row packs into 11 bytes, with the last 4 bits as padding, so the body is 528
    // bytes.
    std::string out = "P4\n" + std::to_string(kColumns) + " " + std::to_string(kRows) + "\n";
    out.append(reinterpret_cast<const char*>(rows.data()), rows.size());
    return out;
}

std::string xbmText(const PixelGrid& grid, const std::string& name, bool progmem) {
    const FrameBytes rows = packFrame(grid, Layout::RowsLsb);
    std::string out = "#define " + name + "_width " + std::to_string(kColumns) + "\n#define " +
                      name + "_height " + std::to_string(kRows) + "\n";
    out += progmem ? "static const unsigned char " + name + "_bits[] PROGMEM = {\n"
                   : "static unsigned char " + name + "_bits[] = {\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "0x%02x", rows[i]);
        // Twelve values go on each line, the first indented by three spaces; the last value closes
        // the array instead of taking a comma.
        out += i % 12 == 0 ? "   " : " ";
        out += value;
        out += i + 1 < rows.size() ? "," : " };";
        if (i % 12 == 11 || i + 1 == rows.size()) out += "\n";
    }
    return out;
}

std::string asciiArt(const PixelGrid& grid) {
    std::string out;
    // Each of the 48 rows takes 84 characters plus a newline.
    out.reserve((kColumns + 1) * kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) out += grid[cellIndex(x, y)] != 0 ? '#' : '.';
        out += '\n';
    }
    return out;
}

}  // namespace vitrolux
