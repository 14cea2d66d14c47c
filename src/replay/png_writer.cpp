/*
 * Encodes an 8-bit grey image as a PNG in memory and writes it through writeWholeFile. encodePng
 * emits the signature, an IHDR chunk, one IDAT chunk and an empty IEND. The IDAT chunk holds every
 * row, each prefixed with filter byte 0 and compressed by zlib at its fastest level. chunk()
 * frames each chunk with its length and CRC, and scaled() enlarges an image by pixel repetition.
 */
#include "replay/png_writer.h"

#include <zlib.h>

#include "files/replacing_file.h"

namespace vitrolux {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts only the data, while the CRC covers the type and the data, which is why
// `start` is taken before the type is appended.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// Each output pixel copies the source pixel at its coordinates divided by scale; with scale 3,
// output (5, 2) takes source (1, 0). A scale of 1 or less returns a copy unchanged.
GreyImage scaled(const GreyImage& image, int scale) {
    if (scale <= 1) return image;
    GreyImage out{image.width * scale, image.height * scale, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                image.pixels[static_cast<std::size_t>(y / scale) * image.width + x / scale];
    return out;
}

std::vector<std::uint8_t> encodePng(const GreyImage& image) {
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    chunk(out, "IHDR", header);
    // Each row starts with its filter type, 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        raw.insert(raw.end(), row, row + image.width);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const GreyImage& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    return writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace vitrolux
