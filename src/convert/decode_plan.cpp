#include "convert/decode_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/picture.h"

namespace vitrolux {

namespace {

enum class Turn { Mirror, Flip, Quarter };

// The rectangle of the picture before `turn` (of a picture w x h before
// it) whose pixels make `r` after it.
PixelRect before(Turn turn, int w, int h, const PixelRect& r) {
    switch (turn) {
    case Turn::Mirror: return {w - r.x - r.width, r.y, r.width, r.height};
    case Turn::Flip: return {r.x, h - r.y - r.height, r.width, r.height};
    case Turn::Quarter: break;
    }
    // A quarter turn clockwise takes (x, y) to (h - 1 - y, x).
    return {r.y, h - r.x - r.width, r.height, r.width};
}

std::vector<Turn> turnsOf(const FileOrientation& o, const PlaceOptions& place) {
    std::vector<Turn> turns;
    if (o.rotate270) {
        turns.insert(turns.end(), 3, Turn::Quarter);
    } else {
        if (o.mirror) turns.push_back(Turn::Mirror);
        if (o.flip) turns.push_back(Turn::Flip);
        if (o.rotate90) turns.push_back(Turn::Quarter);
    }
    turns.insert(turns.end(), static_cast<std::size_t>((place.rotate / 90) % 4), Turn::Quarter);
    if (place.flip == Flip::Horizontal) turns.push_back(Turn::Mirror);
    if (place.flip == Flip::Vertical) turns.push_back(Turn::Flip);
    return turns;
}

// The part of a picture `w` wide that an unscaled placement shows, `glass`
// pixels wide, starting at `start` on the glass.
void shown(int w, int glass, int start, int& from, int& length) {
    from = std::clamp(-start, 0, w);
    length = std::clamp(glass - std::max(start, 0), 0, w - from);
}

}  // namespace

DecodePlan planDecode(int width, int height, const FileOrientation& orientation, const PlaceOptions& place) {
    const std::vector<Turn> turns = turnsOf(orientation, place);
    // The size before each turn, and at the end.
    std::vector<std::pair<int, int>> sizes{{width, height}};
    for (Turn t : turns) {
        const auto [w, h] = sizes.back();
        sizes.push_back(t == Turn::Quarter ? std::pair{h, w} : std::pair{w, h});
    }
    const auto [fw, fh] = sizes.back();

    DecodePlan plan{{0, 0, width, height}, width, height};
    if (width <= 0 || height <= 0) return plan;
    switch (place.placement) {
    case Placement::Crop:
    case Placement::Center: {
        // The same starts as the placement's own (floor of half the
        // difference for center).
        const bool centre = place.placement == Placement::Center;
        const int sx = centre ? static_cast<int>(std::floor((kColumns - fw) / 2.0)) : 0;
        const int sy = centre ? static_cast<int>(std::floor((kRows - fh) / 2.0)) : 0;
        PixelRect r;
        shown(fw, kColumns, sx, r.x, r.width);
        shown(fh, kRows, sy, r.y, r.height);
        for (std::size_t i = turns.size(); i-- > 0;)
            r = before(turns[i], sizes[i].first, sizes[i].second, r);
        plan.clip = r;
        plan.width = r.width;
        plan.height = r.height;
        return plan;
    }
    case Placement::Fit:
    case Placement::Stretch: break;
    }
    if (static_cast<long long>(width) * height <= kScaledDecodeAbovePixels) return plan;
    // One copy for every scaled placement, whatever its turn: its shorter
    // side kDecodeOversample times the glass's longer one, the aspect
    // kept, so that fit and stretch land at least that much smaller on
    // either axis.
    const long long shorter = std::min(width, height);
    const long long target = static_cast<long long>(kDecodeOversample) * kColumns;
    if (shorter <= target) return plan;
    plan.width = static_cast<int>((width * target + shorter - 1) / shorter);
    plan.height = static_cast<int>((height * target + shorter - 1) / shorter);
    return plan;
}

}  // namespace vitrolux
