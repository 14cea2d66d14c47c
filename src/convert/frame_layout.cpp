/*
 * Converts between the picture's pixel grid and frame bytes in each layout, for the whole 84 x 48
 * picture or a smaller sprite at its top left. frameSize gives the byte count that packFrame
 * allocates and unpackFrame requires. Column layouts put eight vertical pixels in a byte placed by
 * columnByteIndex; row layouts put eight horizontal pixels in byte y * rowBytes + x / 8, with the
 * bit from rowBit. kLayouts supplies the names and descriptions that the C array comment records,
 * and kAliases adds library names that layoutFromName accepts.
 */
#include "convert/frame_layout.h"

namespace vitrolux {

namespace {

struct LayoutInfo {
    Layout layout;
    const char* name;
    const char* description;
};

// recordedLayout reads a name back only as letters, digits and '-', so the names here keep to
// those.
constexpr LayoutInfo kLayouts[] = {
    {Layout::Pcd8544, "pcd8544",
     "bank after bank (8 rows each), a byte a column, bit 0 at the top (horizontal addressing)"},
    {Layout::Vertical, "vertical",
     "column after column, a byte a bank (8 rows), bit 0 at the top (vertical addressing)"},
    {Layout::RowsMsb, "rows-msb", "row after row, each padded to whole bytes, leftmost pixel in bit 7"},
    {Layout::RowsLsb, "rows-lsb", "row after row, each padded to whole bytes, leftmost pixel in bit 0"},
    {Layout::Tiles, "u8x8-tiles",
     "8 x 8 tiles row after row, 8 column bytes a tile, bit 0 at the top"},
};

// Other names of the same byte orders: what draws them.
struct LayoutAlias {
    const char* name;
    Layout layout;
};
// layoutFromName tries kLayouts first, so an alias matters only under a name of its own;
// layoutName never returns one.
constexpr LayoutAlias kAliases[] = {
    {"adafruit-gfx", Layout::RowsMsb},  // Adafruit GFX's drawBitmap()
    {"u8g2-xbm", Layout::RowsLsb},      // u8g2's drawXBM()
};

// A value missing from the table falls back to the first entry, pcd8544.
const LayoutInfo& infoOf(Layout layout) {
    for (const LayoutInfo& info : kLayouts)
        if (info.layout == layout) return info;
    return kLayouts[0];
}

// Rounded up: a height of 48 gives 6 banks, 20 gives 3; a width of 84 gives 11 row bytes.
int banksOf(FrameSize size) { return (size.height + 7) / 8; }
int rowBytesOf(FrameSize size) { return (size.width + 7) / 8; }

// A tile byte is also a column of eight rows, so Tiles packs like the column layouts and differs
// only in its index.
bool byColumns(Layout layout) { return layout == Layout::Pcd8544 || layout == Layout::Vertical || layout == Layout::Tiles; }

// Where bank `bank` of column x goes in the layouts of column bytes; a
// tile row is a bank as wide as the width rounded up to whole tiles.
std::size_t columnByteIndex(Layout layout, FrameSize size, int bank, int x) {
    switch (layout) {
    // Column 2, bank 1 of 84 x 48 is byte 2 * 6 + 1 = 13 here; in pcd8544 it is 1 * 84 + 2 = 86.
    case Layout::Vertical: return static_cast<std::size_t>(x * banksOf(size) + bank);
    // A tile row spans rowBytes * 8 columns: 88 for a width of 84, so bytes for columns 84 to 87
    // stay padding.
    case Layout::Tiles: return static_cast<std::size_t>(bank * rowBytesOf(size) * 8 + x);
    default: return static_cast<std::size_t>(bank * size.width + x);
    }
}

// The bit of pixel x inside its row byte.
int rowBit(Layout layout, int x) { return layout == Layout::RowsMsb ? 7 - x % 8 : x % 8; }

bool isWholeFrame(FrameSize size) { return size.width == kColumns && size.height == kRows; }

}  // namespace

bool FrameSize::fits() const { return width >= 1 && height >= 1 && width <= kColumns && height <= kRows; }

// For 84 x 48: pcd8544 and vertical 84 * 6 = 504, tiles 11 * 8 * 6 = 528, rows 11 * 48 = 528; a 10
// x 10 sprite takes 20, 32 and 20.
std::size_t frameSize(Layout layout, FrameSize size) {
    switch (layout) {
    case Layout::Pcd8544:
    case Layout::Vertical: return static_cast<std::size_t>(size.width * banksOf(size));
    case Layout::Tiles: return static_cast<std::size_t>(rowBytesOf(size) * 8 * banksOf(size));
    case Layout::RowsMsb:
    case Layout::RowsLsb: break;
    }
    return static_cast<std::size_t>(rowBytesOf(size) * size.height);
}

FrameBytes packFrame(const PixelGrid& grid, Layout layout, FrameSize size) {
    // The vector starts zeroed, so padding bits and light pixels stay 0 and only dark bits are
    // set.
    FrameBytes bytes(frameSize(layout, size));
    if (byColumns(layout) && isWholeFrame(size)) {
        // Foreign cell values carry into the byte as Pack_Pixel_Grid's do.
        for (int b = 0; b < kBanks; ++b)
            for (int x = 0; x < kColumns; ++x) bytes[columnByteIndex(layout, size, b, x)] = packedByte(grid, b, x);
        return bytes;
    }
    // Sprites, and the row layouts at any size, set one bit per nonzero cell of the grid's top
    // left.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            if (grid[cellIndex(x, y)] == 0) continue;
            if (byColumns(layout))
                bytes[columnByteIndex(layout, size, y / 8, x)] |= static_cast<std::uint8_t>(1u << (y % 8));
            else
                bytes[static_cast<std::size_t>(y * rowBytesOf(size) + x / 8)] |=
                    static_cast<std::uint8_t>(1u << rowBit(layout, x));
        }
    return bytes;
}

PixelGrid unpackFrame(const FrameBytes& bytes, Layout layout, FrameSize size) {
    PixelGrid grid{};
    // Too few bytes or a size outside 1 x 1 to 84 x 48 gives an all-light grid; extra bytes are
    // ignored.
    if (bytes.size() < frameSize(layout, size) || !size.fits()) return grid;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint8_t byte = byColumns(layout)
                                          ? bytes[columnByteIndex(layout, size, y / 8, x)]
                                          : bytes[static_cast<std::size_t>(y * rowBytesOf(size) + x / 8)];
            const int bit = byColumns(layout) ? y % 8 : rowBit(layout, x);
            grid[cellIndex(x, y)] = (byte >> bit) & 1;
        }
    return grid;
}

const char* layoutName(Layout layout) { return infoOf(layout).name; }

const char* layoutDescription(Layout layout) { return infoOf(layout).description; }

std::optional<Layout> layoutFromName(const std::string& name) {
    for (const LayoutInfo& info : kLayouts)
        if (name == info.name) return info.layout;
    for (const LayoutAlias& alias : kAliases)
        if (name == alias.name) return alias.layout;
    return std::nullopt;
}

// The five layout names in table order, then the two aliases.
std::vector<std::string> layoutNames() {
    std::vector<std::string> names;
    for (const LayoutInfo& info : kLayouts) names.emplace_back(info.name);
    for (const LayoutAlias& alias : kAliases) names.emplace_back(alias.name);
    return names;
}

}  // namespace vitrolux
