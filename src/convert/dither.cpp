#include "convert/dither.h"

#include <vector>

namespace vitrolux {

namespace {

// Bayer's index matrix of side n (a power of two), values 0 .. n * n - 1.
int bayerIndex(int n, int x, int y) {
    int value = 0;
    // The lowest bits of x and y choose the most significant digit: each
    // 2 x 2 step is 0 top left, 2 top right, 3 bottom left, 1 bottom right.
    for (int bit = 1; bit < n; bit *= 2) {
        const int xb = (x & bit) != 0, yb = (y & bit) != 0;
        value = value * 4 + ((xb ^ yb) << 1 | yb);
    }
    return value;
}

struct Spread {
    int dx, dy;
    double share;
};

constexpr Spread kFloyd[] = {{1, 0, 7 / 16.0}, {-1, 1, 3 / 16.0}, {0, 1, 5 / 16.0}, {1, 1, 1 / 16.0}};
// Atkinson passes on three quarters of the error, an eighth to each.
constexpr Spread kAtkinson[] = {{1, 0, 1 / 8.0}, {2, 0, 1 / 8.0}, {-1, 1, 1 / 8.0},
                                {0, 1, 1 / 8.0}, {1, 1, 1 / 8.0}, {0, 2, 1 / 8.0}};

template <std::size_t N>
PixelGrid diffuse(const LightImage& light, double threshold, const Spread (&spread)[N]) {
    std::vector<double> v(light.begin(), light.end());
    PixelGrid grid{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const double value = v[y * kColumns + x];
            const bool dark = value < threshold;
            grid[cellIndex(x, y)] = dark ? 1 : 0;
            const double error = value - (dark ? 0.0 : 1.0);
            for (const Spread& s : spread) {
                const int nx = x + s.dx, ny = y + s.dy;
                if (nx >= 0 && nx < kColumns && ny < kRows) v[ny * kColumns + nx] += error * s.share;
            }
        }
    return grid;
}

PixelGrid ordered(const LightImage& light, double threshold, int n) {
    PixelGrid grid{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const double level = (bayerIndex(n, x % n, y % n) + 0.5) / (n * n) + threshold - 0.5;
            grid[cellIndex(x, y)] = light[y * kColumns + x] < level ? 1 : 0;
        }
    return grid;
}

}  // namespace

PixelGrid toneToGrid(const LightImage& light, const ToneOptions& options) {
    const double threshold = options.thresholdPercent / 100.0;
    PixelGrid grid{};
    switch (options.dither) {
    case Dither::None:
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                grid[cellIndex(x, y)] = light[y * kColumns + x] < threshold ? 1 : 0;
        break;
    case Dither::Bayer4: grid = ordered(light, threshold, 4); break;
    case Dither::Bayer8: grid = ordered(light, threshold, 8); break;
    case Dither::Floyd: grid = diffuse(light, threshold, kFloyd); break;
    case Dither::Atkinson: grid = diffuse(light, threshold, kAtkinson); break;
    }
    if (options.invert) invertGrid(grid);
    return grid;
}

void invertGrid(PixelGrid& grid) {
    for (std::int32_t& cell : grid) cell = cell != 0 ? 0 : 1;
}

}  // namespace vitrolux
