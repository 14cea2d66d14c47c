/*
 * Compares two pictures of dark dots cell by cell. differingPixels counts the cells where exactly
 * one side is dark, while diffPicture and diffText pass each cell through agreement and use its
 * class as an index into a table of colours or of marks. The picture is built at one pixel per
 * cell and then enlarged by kDiffScale.
 */
#include "sim/golden_diff.h"

namespace vitrolux {

namespace {

constexpr std::uint32_t kDark = 0x000000, kClear = 0xFFFFFF, kOnlyHere = 0xFF0000, kOnlyThere = 0x0000FF;

// 0 both clear, 1 both dark, 2 dark here only, 3 dark in the reference only.
int agreement(const DarkDots& actual, const DarkDots& reference, std::size_t i) {
    const bool here = actual[i] != 0, there = reference[i] != 0;
    // For example, dark here and clear in the reference gives 2, which is red in the picture and
    // '+' in the text.
    return here == there ? (here ? 1 : 0) : (here ? 2 : 3);
}

}  // namespace

int differingPixels(const DarkDots& actual, const DarkDots& reference) {
    int n = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) n += (actual[i] != 0) != (reference[i] != 0) ? 1 : 0;
    return n;
}

RgbImage diffPicture(const DarkDots& actual, const DarkDots& reference) {
    static constexpr std::uint32_t kColours[] = {kClear, kDark, kOnlyHere, kOnlyThere};
    RgbImage image{kColumns, kRows, std::vector<std::uint32_t>(kCells)};
    for (std::size_t i = 0; i < actual.size(); ++i) image.pixels[i] = kColours[agreement(actual, reference, i)];
    return scaled(image, kDiffScale);
}

std::string diffText(const DarkDots& actual, const DarkDots& reference) {
    static constexpr char kMarks[] = {'.', '#', '+', '-'};
    std::string out;
    out.reserve((kColumns + 1) * kRows);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        out += kMarks[agreement(actual, reference, i)];
        // A newline follows every 84th cell (i = 83, 167, ...), so the text reserved above is 85
        // bytes for each of the 48 rows.
        if (i % kColumns == kColumns - 1) out += '\n';
    }
    return out;
}

}  // namespace vitrolux
