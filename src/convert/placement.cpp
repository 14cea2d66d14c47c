#include "convert/placement.h"

#include <algorithm>
#include <cmath>

namespace vitrolux {

namespace {

// The picture after rotation and flip, read through a coordinate map so
// that nothing is copied.
class TurnedPicture {
public:
    TurnedPicture(const ArgbView& source, int rotate, Flip flip)
        : src_(source), rotate_(rotate), flip_(flip) {
        const bool swap = rotate == 90 || rotate == 270;
        width_ = swap ? source.height : source.width;
        height_ = swap ? source.width : source.height;
    }
    int width() const { return width_; }
    int height() const { return height_; }

    double lightAt(int u, int v) const {
        if (flip_ == Flip::Horizontal) u = width_ - 1 - u;
        if (flip_ == Flip::Vertical) v = height_ - 1 - v;
        int x = u, y = v;
        switch (rotate_) {
        case 90: x = v, y = src_.height - 1 - u; break;  // clockwise
        case 180: x = src_.width - 1 - u, y = src_.height - 1 - v; break;
        case 270: x = src_.width - 1 - v, y = u; break;
        default: break;
        }
        return lightOf(src_.pixels[y * src_.stride + x]);
    }

private:
    ArgbView src_;
    int rotate_;
    Flip flip_;
    int width_ = 0, height_ = 0;
};

constexpr double kWhite = 1.0;

// Glass pixels [left, left + w) x [top, top + h) show the whole picture
// scaled to w x h; each is the mean light over the picture area it covers.
void drawScaled(const TurnedPicture& p, int left, int top, int w, int h, LightImage& out) {
    const double sx = static_cast<double>(p.width()) / w;
    const double sy = static_cast<double>(p.height()) / h;
    for (int gy = std::max(0, top); gy < std::min(kRows, top + h); ++gy) {
        const double y0 = (gy - top) * sy, y1 = y0 + sy;
        for (int gx = std::max(0, left); gx < std::min(kColumns, left + w); ++gx) {
            const double x0 = (gx - left) * sx, x1 = x0 + sx;
            double sum = 0, area = 0;
            for (int v = static_cast<int>(y0); v < p.height() && v < y1; ++v) {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < p.width() && u < x1; ++u) {
                    const double wx = std::min<double>(u + 1, x1) - std::max<double>(u, x0);
                    sum += wx * wy * p.lightAt(u, v);
                    area += wx * wy;
                }
            }
            out[gy * kColumns + gx] = area > 0 ? sum / area : kWhite;
        }
    }
}

// Unscaled, the picture's pixel (0, 0) on glass pixel (left, top).
void drawUnscaled(const TurnedPicture& p, int left, int top, LightImage& out) {
    for (int gy = std::max(0, top); gy < std::min(kRows, top + p.height()); ++gy)
        for (int gx = std::max(0, left); gx < std::min(kColumns, left + p.width()); ++gx)
            out[gy * kColumns + gx] = p.lightAt(gx - left, gy - top);
}

int centredStart(int glass, int picture) {
    return static_cast<int>(std::floor((glass - picture) / 2.0));
}

}  // namespace

double lightOf(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const auto over = [a](std::uint32_t channel) { return channel * a + 255 * (255 - a); };
    const std::uint32_t sum = 299 * over((argb >> 16) & 0xFF) + 587 * over((argb >> 8) & 0xFF) +
                              114 * over(argb & 0xFF);
    return sum / (1000.0 * 255.0 * 255.0);
}

LightImage placePicture(const ArgbView& picture, const PlaceOptions& options) {
    LightImage out;
    out.fill(kWhite);
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels == nullptr) return out;
    const TurnedPicture p(picture, options.rotate, options.flip);
    switch (options.placement) {
    case Placement::Crop: drawUnscaled(p, 0, 0, out); break;
    case Placement::Center:
        drawUnscaled(p, centredStart(kColumns, p.width()), centredStart(kRows, p.height()), out);
        break;
    case Placement::Stretch: drawScaled(p, 0, 0, kColumns, kRows, out); break;
    case Placement::Fit: {
        const double scale = std::min(static_cast<double>(kColumns) / p.width(),
                                      static_cast<double>(kRows) / p.height());
        const int w = std::clamp(static_cast<int>(std::lround(p.width() * scale)), 1, kColumns);
        const int h = std::clamp(static_cast<int>(std::lround(p.height() * scale)), 1, kRows);
        drawScaled(p, (kColumns - w) / 2, (kRows - h) / 2, w, h, out);
        break;
    }
    }
    return out;
}

}  // namespace vitrolux
