#include "convert/frame_layout.h"

namespace vitrolux {

namespace {

struct LayoutInfo {
    Layout layout;
    const char* name;
    const char* description;
};

constexpr LayoutInfo kLayouts[] = {
    {Layout::Pcd8544, "pcd8544",
     "byte i = column i % 84 of bank i / 84, bit 0 at the top (horizontal addressing)"},
    {Layout::Vertical, "vertical",
     "byte i = bank i % 6 of column i / 6, bit 0 at the top (vertical addressing)"},
    {Layout::RowsMsb, "rows-msb", "11 bytes a row, top row first, leftmost pixel in bit 7"},
    {Layout::RowsLsb, "rows-lsb", "11 bytes a row, top row first, leftmost pixel in bit 0"},
};

const LayoutInfo& infoOf(Layout layout) {
    for (const LayoutInfo& info : kLayouts)
        if (info.layout == layout) return info;
    return kLayouts[0];
}

// Where bank b of column x goes in the two column layouts.
int columnLayoutIndex(Layout layout, int bank, int x) {
    return layout == Layout::Vertical ? x * kBanks + bank : bank * kColumns + x;
}

// The bit of pixel x inside its row byte.
int rowBit(Layout layout, int x) { return layout == Layout::RowsMsb ? 7 - x % 8 : x % 8; }

}  // namespace

std::size_t frameSize(Layout layout) {
    return layout == Layout::Pcd8544 || layout == Layout::Vertical ? kRamBytes : kRowBytes * kRows;
}

FrameBytes packFrame(const PixelGrid& grid, Layout layout) {
    FrameBytes bytes(frameSize(layout));
    if (layout == Layout::Pcd8544 || layout == Layout::Vertical) {
        for (int b = 0; b < kBanks; ++b)
            for (int x = 0; x < kColumns; ++x)
                bytes[columnLayoutIndex(layout, b, x)] = packedByte(grid, b, x);
        return bytes;
    }
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            if (grid[cellIndex(x, y)] != 0)
                bytes[y * kRowBytes + x / 8] |= static_cast<std::uint8_t>(1u << rowBit(layout, x));
    return bytes;
}

PixelGrid unpackFrame(const FrameBytes& bytes, Layout layout) {
    PixelGrid grid{};
    if (bytes.size() < frameSize(layout)) return grid;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            int bit;
            std::uint8_t byte;
            if (layout == Layout::Pcd8544 || layout == Layout::Vertical) {
                byte = bytes[columnLayoutIndex(layout, y / 8, x)];
                bit = y % 8;
            } else {
                byte = bytes[y * kRowBytes + x / 8];
                bit = rowBit(layout, x);
            }
            grid[cellIndex(x, y)] = (byte >> bit) & 1;
        }
    return grid;
}

const char* layoutName(Layout layout) { return infoOf(layout).name; }

const char* layoutDescription(Layout layout) { return infoOf(layout).description; }

std::optional<Layout> layoutFromName(const std::string& name) {
    for (const LayoutInfo& info : kLayouts)
        if (name == info.name) return info.layout;
    return std::nullopt;
}

}  // namespace vitrolux
