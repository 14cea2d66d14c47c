// Grey-scale PNG files, written whole or not at all (writeWholeFile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrolux {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row after row, 0 black, 255 white
};

// Each pixel becomes a scale x scale block.
GreyImage scaled(const GreyImage& image, int scale);

// The PNG file's bytes.
std::vector<std::uint8_t> encodePng(const GreyImage& image);

// False with `error` ("path: reason") when the file cannot be written.
bool writePng(const std::string& path, const GreyImage& image, std::string& error);

}  // namespace vitrolux
