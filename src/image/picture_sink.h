// Writes what convert makes: each kind of output as bytes, and a file
// written whole under a temporary name before it replaces the target.
#pragma once

#include <string>
#include <vector>

#include "files/file_kind.h"
#include "pcd8544/module_glass.h"
#include "convert/frame_layout.h"

namespace vitrolux {

struct OutputOptions {
    FileKind kind = FileKind::Picture;
    Layout layout = Layout::Pcd8544;
    std::string name;  // C array and XBM
    bool progmem = false;
    int scale = 1;  // PNG
    bool glass = false;
    double vth = glass::kVth;  // the glass's liquid
    FrameSize size;            // C array and raw bytes: the picture's top left
};

// The bytes of the output for the picture.
std::string outputBytes(const PixelGrid& grid, const OutputOptions& options);

// Several pictures as one C array of frames, or raw frames one after the
// other; one picture as outputBytes() writes it.
std::string outputFramesBytes(const std::vector<PixelGrid>& grids, const OutputOptions& options);

// Whether an output of this kind holds several frames.
bool holdsFrames(FileKind kind);

// The PNG of the picture, each pixel a square of `scale` pixels.
std::string pngBytes(const RgbImage& image, int scale);

// Writes `bytes` to `path` whole or not at all ("-" is standard output).
// Empty, or what went wrong.
std::string writeWhole(const std::string& path, const std::string& bytes);

}  // namespace vitrolux
