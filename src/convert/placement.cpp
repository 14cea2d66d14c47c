#include "convert/placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

    double lightAt(int u, int v) const { return lumaAt(u, v) / static_cast<double>(kFullLuma); }

    // Row v of the turned picture as the source holds it, when no quarter
    // turn reorders it: `backwards` when it runs right to left. Null for
    // 90 and 270 degrees.
    const std::uint32_t* sourceRow(int v, bool& backwards) const {
        if (rotate_ != 0 && rotate_ != 180) return nullptr;
        backwards = (rotate_ == 180) != (flip_ == Flip::Horizontal);
        const bool upsideDown = (rotate_ == 180) != (flip_ == Flip::Vertical);
        return src_.pixels + (upsideDown ? src_.height - 1 - v : v) * src_.stride;
    }

    std::uint32_t lumaAt(int u, int v) const { return lumaOf(*pixelAt(u, v)); }

    const std::uint32_t* pixelAt(int u, int v) const {
        if (flip_ == Flip::Horizontal) u = width_ - 1 - u;
        if (flip_ == Flip::Vertical) v = height_ - 1 - v;
        int x = u, y = v;
        switch (rotate_) {
        case 90: x = v, y = src_.height - 1 - u; break;  // clockwise
        case 180: x = src_.width - 1 - u, y = src_.height - 1 - v; break;
        case 270: x = src_.width - 1 - v, y = u; break;
        default: break;
        }
        return src_.pixels + y * src_.stride + x;
    }

    // After a quarter turn, pixel (u, v + 1) lies next to (u, v) in the
    // source's row: this many pixels on.
    int quarterTurnStep() const {
        const int step = rotate_ == 90 ? 1 : -1;
        return flip_ == Flip::Vertical ? -step : step;
    }

private:
    ArgbView src_;
    int rotate_;
    Flip flip_;
    int width_ = 0, height_ = 0;
};

constexpr double kWhite = 1.0;

// Where each picture pixel along one axis lands when a picture of `size`
// pixels shrinks to `glass` pixels: the first glass pixel it touches and
// the share of it that falls in that one and in the next.
struct AxisShare {
    std::vector<int> first;
    std::vector<double> here, next;
    AxisShare(int size, int glass) : first(size), here(size), next(size) {
        const double step = static_cast<double>(glass) / size;  // at most 1
        for (int i = 0; i < size; ++i) {
            const double start = i * step, end = start + step;
            first[i] = std::min(static_cast<int>(start), glass - 1);
            const double edge = first[i] + 1.0;
            here[i] = std::min(end, edge) - start;
            next[i] = end > edge && first[i] + 1 < glass ? end - edge : 0.0;
        }
    }
};

// Adds a band of picture rows from row `v0`, each already spread over the
// `w` glass columns, to the glass rows they fall on.
void addBandRows(const AxisShare& ys, int v0, int band, int w, const std::vector<double>& rows,
                 const std::vector<double>& rowWeights, std::vector<double>& sum,
                 std::vector<double>& weight) {
    const std::size_t width = static_cast<std::size_t>(w);
    for (int k = 0; k < band; ++k) {
        const int v = v0 + k;
        const double* row = rows.data() + static_cast<std::size_t>(k) * width;
        const double* rowWeight = rowWeights.data() + static_cast<std::size_t>(k) * width;
        const int gy = ys.first[static_cast<std::size_t>(v)];
        for (int g = 0; g < w; ++g) {
            sum[gy * w + g] += row[g] * ys.here[static_cast<std::size_t>(v)];
            weight[gy * w + g] += rowWeight[g] * ys.here[static_cast<std::size_t>(v)];
            if (ys.next[static_cast<std::size_t>(v)] > 0) {
                sum[(gy + 1) * w + g] += row[g] * ys.next[static_cast<std::size_t>(v)];
                weight[(gy + 1) * w + g] += rowWeight[g] * ys.next[static_cast<std::size_t>(v)];
            }
        }
    }
}

// The same average as drawScaled for a picture that shrinks on both axes,
// one pass over the picture: each pixel adds its light to at most 2 x 2
// glass pixels.
void drawShrunk(const TurnedPicture& p, int left, int top, int w, int h, LightImage& out) {
    const AxisShare xs(p.width(), w), ys(p.height(), h);
    std::vector<double> sum(static_cast<std::size_t>(w) * h, 0.0), weight(sum.size(), 0.0);
    // A quarter turn reads the source down its columns: a band of turned
    // rows at once reads it along its rows instead. Each row still adds
    // its pixels in the same order, so the result is the same to the bit.
    constexpr int kBand = 16;
    const std::size_t width = static_cast<std::size_t>(w);
    std::vector<double> rows(width * kBand), rowWeights(width * kBand);
    for (int v0 = 0; v0 < p.height(); v0 += kBand) {
        const int band = std::min(kBand, p.height() - v0);
        std::fill(rows.begin(), rows.end(), 0.0);
        std::fill(rowWeights.begin(), rowWeights.end(), 0.0);
        const auto add = [&](int k, int u, double light) {
            // Divided by kFullLuma once per glass pixel below.
            double* row = rows.data() + static_cast<std::size_t>(k) * width;
            double* rowWeight = rowWeights.data() + static_cast<std::size_t>(k) * width;
            const int g = xs.first[static_cast<std::size_t>(u)];
            row[g] += light * xs.here[static_cast<std::size_t>(u)];
            rowWeight[g] += xs.here[static_cast<std::size_t>(u)];
            if (xs.next[static_cast<std::size_t>(u)] > 0) {
                row[g + 1] += light * xs.next[static_cast<std::size_t>(u)];
                rowWeight[g + 1] += xs.next[static_cast<std::size_t>(u)];
            }
        };
        bool backwards = false;
        if (p.sourceRow(v0, backwards) != nullptr) {
            for (int k = 0; k < band; ++k) {
                const std::uint32_t* source = p.sourceRow(v0 + k, backwards);
                const int last = p.width() - 1;
                for (int u = 0; u < p.width(); ++u)
                    add(k, u, lumaOf(source[backwards ? last - u : u]));
            }
        } else {
            const int step = p.quarterTurnStep();
            for (int u = 0; u < p.width(); ++u) {
                const std::uint32_t* pixel = p.pixelAt(u, v0);
                for (int k = 0; k < band; ++k) add(k, u, lumaOf(pixel[k * step]));
            }
        }
        addBandRows(ys, v0, band, w, rows, rowWeights, sum, weight);
    }
    for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx) {
            const std::size_t i = static_cast<std::size_t>(gy) * width + static_cast<std::size_t>(gx);
            out[static_cast<std::size_t>((top + gy) * kColumns + left + gx)] =
                weight[i] > 0 ? sum[i] / weight[i] / kFullLuma : kWhite;
        }
}

// Glass pixels [left, left + w) x [top, top + h) show the whole picture
// scaled to w x h; each is the mean light over the picture area it covers.
void drawScaled(const TurnedPicture& p, int left, int top, int w, int h, LightImage& out) {
    if (p.width() >= w && p.height() >= h && left >= 0 && top >= 0 && left + w <= kColumns &&
        top + h <= kRows)
        return drawShrunk(p, left, top, w, h, out);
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

double lightOf(std::uint32_t argb) { return lumaOf(argb) / static_cast<double>(kFullLuma); }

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
