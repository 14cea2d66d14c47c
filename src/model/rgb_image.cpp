/*
 * Enlarges a picture by copying each pixel into a block; a scale of 1 or less, 0 and negatives
 * included, returns it as it is.
 */
#include "model/rgb_image.h"

namespace vitrolux {

RgbImage scaled(const RgbImage& image, int scale) {
    if (scale <= 1) return image;
    RgbImage out{image.width * scale, image.height * scale, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::size_t i = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[i++] = image.at(x / scale, y / scale);
    return out;
}

}  // namespace vitrolux
