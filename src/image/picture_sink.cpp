/*
 * Turns a picture grid into the bytes of each output kind and writes them to a path or standard
 * output. outputBytes picks the encoding by kind, but the two frame kinds, C array and raw, go
 * through outputFramesBytes, which packs each grid as a frame. For any other kind
 * outputFramesBytes hands the first grid back to outputBytes, so the two calls never loop.
 */
#include "image/picture_sink.h"

#include <cerrno>
#include <cstdio>

#include "convert/bitmap_text.h"
#include "convert/c_array.h"
#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "files/png_file.h"
#include "files/replacing_file.h"

namespace vitrolux {

std::string pngBytes(const RgbImage& image, int scale) {
    const std::vector<std::uint8_t> bytes = encodePng(scaled(image, scale));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string outputBytes(const PixelGrid& grid, const OutputOptions& options) {
    switch (options.kind) {
    case FileKind::Picture: {
        const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    case FileKind::Listing: return pictureListing(grid);
    case FileKind::CArray:
    case FileKind::Raw: return outputFramesBytes({grid}, options);
    case FileKind::Pbm: return pbmBytes(grid);
    case FileKind::Xbm: return xbmText(grid, options.name, options.progmem);
    case FileKind::Png:
        // The glass look renders what the module shows with the liquid's vth; otherwise plain
        // black on white.
        return pngBytes(options.glass ? glassPicture(moduleShowing(grid), options.vth) : blackOnWhite(grid),
                        options.scale);
    // Ascii, Image and any kind the switch does not list end as ASCII art below.
    case FileKind::Ascii:
    case FileKind::Image: break;
    }
    return asciiArt(grid);
}

bool holdsFrames(FileKind kind) { return kind == FileKind::CArray || kind == FileKind::Raw; }

std::string outputFramesBytes(const std::vector<PixelGrid>& grids, const OutputOptions& options) {
    // Only the first grid is written for these kinds; no grids gives an empty string.
    if (!holdsFrames(options.kind)) return grids.empty() ? std::string() : outputBytes(grids.front(), options);
    std::vector<FrameBytes> frames;
    for (const PixelGrid& grid : grids) frames.push_back(packFrame(grid, options.layout, options.size));
    if (options.kind == FileKind::CArray)
        return cArrayText(frames, {options.name, options.layout, options.progmem, options.size});
    std::string bytes;
    // Raw frames are joined with no header, so a reader must know the frame size.
    for (const FrameBytes& frame : frames) bytes.append(reinterpret_cast<const char*>(frame.data()), frame.size());
    return bytes;
}

std::string writeWhole(const std::string& path, const std::string& bytes) {
    if (path == "-") {
        // A short write or a failed flush counts as failure and reports errno.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            return "standard output: " + writeFailureText(ioerr::kNone, errno);
        return {};
    }
    std::string error;
    // An empty error means the file was written.
    writeWholeFile(path, bytes, error);
    return error;
}

}  // namespace vitrolux
