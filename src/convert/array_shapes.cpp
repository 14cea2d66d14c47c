#include "convert/array_shapes.h"

#include <algorithm>

#include "model/picture.h"

namespace vitrolux {

namespace {

constexpr FrameSize kCommonSizes[] = {{kColumns, kRows}, {8, 8}, {16, 16}, {24, 24}, {32, 32}, {48, 48}};

// Rows first for sprites, the controller's order first for the picture.
constexpr Layout kSpriteOrder[] = {Layout::RowsMsb, Layout::RowsLsb, Layout::Pcd8544, Layout::Vertical,
                                   Layout::Tiles};
constexpr Layout kPictureOrder[] = {Layout::Pcd8544, Layout::Vertical, Layout::RowsMsb, Layout::RowsLsb,
                                    Layout::Tiles};

// Whether two layouts put every pixel of a frame this size in the same
// byte and bit: the column layouts agree where there is one bank (or one
// column), and tiles agree with pcd8544 where the width is whole tiles.
bool sameBytes(Layout a, Layout b, FrameSize size) {
    if (a == b) return true;
    const auto pair = [&](Layout x, Layout y) { return (a == x && b == y) || (a == y && b == x); };
    const bool oneBank = size.height <= 8;
    if (pair(Layout::Pcd8544, Layout::Vertical)) return oneBank || size.width == 1;
    if (pair(Layout::Pcd8544, Layout::Tiles)) return oneBank || size.width % 8 == 0;
    if (pair(Layout::Vertical, Layout::Tiles))
        return sameBytes(Layout::Pcd8544, Layout::Vertical, size) && sameBytes(Layout::Pcd8544, Layout::Tiles, size);
    return false;
}

}  // namespace

std::vector<ArrayShape> arrayShapesOf(std::size_t count) {
    std::vector<ArrayShape> shapes;
    for (const FrameSize& size : kCommonSizes) {
        const bool whole = size == FrameSize{};
        for (Layout layout : whole ? kPictureOrder : kSpriteOrder) {
            if (frameSize(layout, size) != count) continue;
            const auto same = std::find_if(shapes.begin(), shapes.end(), [&](const ArrayShape& s) {
                return s.size == size && sameBytes(s.layouts.front(), layout, size);
            });
            if (same != shapes.end())
                same->layouts.push_back(layout);
            else
                shapes.push_back({size, {layout}});
        }
    }
    return shapes;
}

std::optional<ArrayShape> likeliestShape(std::size_t count, std::optional<Layout> layout) {
    for (const ArrayShape& shape : arrayShapesOf(count)) {
        if (!layout) return shape;
        if (std::find(shape.layouts.begin(), shape.layouts.end(), *layout) != shape.layouts.end())
            return ArrayShape{shape.size, {*layout}};
    }
    return std::nullopt;
}

std::string shapeName(const ArrayShape& shape) {
    std::string name = std::to_string(shape.size.width) + " x " + std::to_string(shape.size.height) + ", ";
    for (std::size_t i = 0; i < shape.layouts.size(); ++i)
        name += (i > 0 ? " = " : "") + std::string(layoutName(shape.layouts[i]));
    return name;
}

}  // namespace vitrolux
