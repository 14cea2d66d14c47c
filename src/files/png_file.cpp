/*
 * Encodes an RgbImage as PNG bytes and writes them through writeWholeFile. encodePng chooses grey
 * scale when every pixel has equal red, green and blue, otherwise RGB. It lays the pixels out as
 * unfiltered rows, compresses them with zlib, and wraps the header, the data and the end marker in
 * chunks, each closed by a CRC.
 */
#include "files/png_file.h"

#include <zlib.h>

#include "files/replacing_file.h"

namespace vitrolux {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk is length, type, data, then CRC. The CRC covers the type and the data but not the
// length, which is why start is taken after put32.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

// A pixel is read as 0xRRGGBB in its low 24 bits and the top byte is ignored. An image with no
// pixels counts as grey.
bool allGrey(const RgbImage& image) {
    for (std::uint32_t p : image.pixels) {
        const std::uint32_t b = p & 0xFF;
        if (((p >> 8) & 0xFF) != b || ((p >> 16) & 0xFF) != b) return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbImage& image) {
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool grey = allGrey(image);
    const std::size_t channels = grey ? 1 : 3;
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    // 8 bits a channel, grey (0) or RGB (2), no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(grey ? 0 : 2), 0, 0, 0});
    chunk(out, "IHDR", header);
    // Each row starts with its filter type, 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((width * channels + 1) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // A row begins at each multiple of width and gets a leading filter byte: with width 3,
        // indices 0, 3 and 6 each start a row.
        if (i % width == 0) raw.push_back(0);
        const std::uint32_t p = image.pixels[i];
        if (grey) {
            raw.push_back(static_cast<std::uint8_t>(p));
        } else {
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    // compressBound leaves room for the worst case. compress2 then sets size to the bytes actually
    // used, and packed is trimmed to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace vitrolux
