/*
 * Reads an 84 x 48 reference picture from a file into DarkDots and writes one back. readGolden
 * reads at most one byte past the size limit and chooses the parser from the file's leading bytes.
 * Each parser fills `out` cell by cell, so it may be partly written when the parser stops, and
 * sets `why` at the first problem. readGolden then puts the path in front of that reason.
 * writeGolden chooses the form from the path's extension instead: it builds an RgbImage for PNG,
 * or goes through gridOf for PBM and text.
 */
#include "sim/golden_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "convert/bitmap_text.h"
#include "convert/png_part_reader.h"
#include "files/file_prefix_reader.h"
#include "files/png_file.h"
#include "files/replacing_file.h"

namespace vitrolux {

namespace {

// A reference of 84 x 48 pixels is a few kilobytes in any of its forms;
// more than this is not one.
constexpr std::size_t kMaxReferenceBytes = 4u << 20;

using Bytes = std::vector<std::uint8_t>;

// Stores the reason and returns false, so that a parser can report a problem and return in one
// statement.
bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

std::string sizeText(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, not 84 x 48";
}

// Only `s` is lowered, so `tail` must be given in lower case; "A.PNG" matches ".png".
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Example: the bytes 00 00 00 54 give 84.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool readPng(const Bytes& bytes, DarkDots& out, std::string& why) {
    // The size sits in IHDR, right after the signature: bytes 16 to 23.
    if (bytes.size() < 24) return fail(why, "PNG cut short");
    const std::uint32_t width = bigEndian32(&bytes[16]), height = bigEndian32(&bytes[20]);
    // The size is checked before any decoding, so that a picture of the wrong size is reported
    // with its numbers.
    if (width != kColumns || height != kRows) return fail(why, "PNG of " + sizeText(width, height));
    DecodePlan plan;
    plan.clip = {0, 0, kColumns, kRows};
    plan.width = kColumns;
    plan.height = kRows;
    const PngPart part = readPngPart(bytes.data(), bytes.size(), plan);
    // The reader's NotHandled outcome is reported as interlacing.
    if (part.outcome == PngPart::Outcome::NotHandled) return fail(why, "interlaced PNG (save it without interlacing)");
    if (part.outcome == PngPart::Outcome::Failed) return fail(why, "broken PNG: " + part.error);
    // Laid over white by the reader; dark is below the middle grey.
    for (int i = 0; i < kCells; ++i) {
        const std::uint32_t p = part.pixels[static_cast<std::size_t>(i)];
        // These are integer luma weights summing to 1000. Middle grey 0x808080 gives 128000 / 1000
        // = 128, which is clear; 0x7F7F7F gives 127, which is dark.
        const unsigned luma = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
        out[static_cast<std::size_t>(i)] = luma < 128 ? 1 : 0;
    }
    return true;
}

// PBM headers: magic, width, height, with '#' comments between the fields.
class PbmReader {
public:
    explicit PbmReader(const Bytes& bytes) : bytes_(bytes) {}

    bool number(long long& value) {
        skipSpaceAndComments();
        if (at_ >= bytes_.size() || !std::isdigit(bytes_[at_])) return false;
        value = 0;
        // Saturated: a size of any length is read whole and refused.
        while (at_ < bytes_.size() && std::isdigit(bytes_[at_]))
            value = std::min(value * 10 + (bytes_[at_++] - '0'), 1000000LL);
        return true;
    }
    void skipSpaceAndComments() {
        while (at_ < bytes_.size()) {
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else if (std::isspace(bytes_[at_])) {
                ++at_;
            } else {
                break;
            }
        }
    }
    std::size_t at() const { return at_; }
    void skipOne() { ++at_; }

private:
    const Bytes& bytes_;
    // Starts past the two-byte magic ("P1" or "P4"), which readGolden has already checked.
    std::size_t at_ = 2;
};

bool readPbm(const Bytes& bytes, DarkDots& out, std::string& why) {
    const bool plain = bytes[1] == '1';
    PbmReader reader(bytes);
    long long width = 0, height = 0;
    if (!reader.number(width) || !reader.number(height)) return fail(why, "PBM header without its size");
    if (width != kColumns || height != kRows) return fail(why, "PBM of " + sizeText(width, height));
    if (plain) {
        // Each pixel is a single '0' or '1', and white space between pixels is optional, so "0101"
        // and "0 1 0 1" read alike.
        for (std::size_t i = 0; i < out.size(); ++i) {
            reader.skipSpaceAndComments();
            const std::size_t at = reader.at();
            if (at >= bytes.size()) return fail(why, "PBM cut short after " + std::to_string(i) + " of 4032 pixels");
            if (bytes[at] != '0' && bytes[at] != '1')
                return fail(why, "PBM pixel " + std::to_string(i) + " is neither 0 nor 1");
            out[i] = bytes[at] == '1' ? 1 : 0;  // 1 is black
            reader.skipOne();
        }
        return true;
    }
    // One white-space byte ends the header; then 48 rows of 11 bytes,
    // leftmost pixel in bit 7.
    const std::size_t start = reader.at() + 1;
    constexpr std::size_t kRowBytes = (kColumns + 7) / 8;
    // Checking at() against the size makes sure the separator exists. The pixel bytes take 11 x 48
    // = 528 bytes; anything after them is ignored.
    if (reader.at() >= bytes.size() || bytes.size() < start + kRowBytes * kRows)
        return fail(why, "PBM cut short: " + std::to_string(kRowBytes * kRows) + " bytes of pixels expected");
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const std::size_t row = start + static_cast<std::size_t>(y) * kRowBytes;
            const std::uint8_t byte = bytes[row + static_cast<std::size_t>(x / 8)];
            // Example: x = 10 reads byte 1 of the row, bit 7 - 2 = 5.
            out[static_cast<std::size_t>(y * kColumns + x)] = (byte >> (7 - x % 8)) & 1;
        }
    return true;
}

bool readText(const Bytes& bytes, DarkDots& out, std::string& why) {
    std::size_t at = 0;
    for (int y = 0; y < kRows; ++y) {
        const std::string line = "line " + std::to_string(y + 1) + ": ";
        if (at >= bytes.size()) return fail(why, "text of " + std::to_string(y) + " lines, not 48");
        int x = 0;
        for (; at < bytes.size() && bytes[at] != '\n'; ++at) {
            const std::uint8_t c = bytes[at];
            // A '\r' is skipped only right before '\n' or at the end, so CRLF files read like LF
            // files.
            if (c == '\r' && (at + 1 == bytes.size() || bytes[at + 1] == '\n')) continue;
            if (c != '#' && c != '.')
                return fail(why, line + "column " + std::to_string(x + 1) + " is neither '#' (dark) nor '.' (clear)");
            if (x >= kColumns) return fail(why, line + "more than 84 characters");
            out[static_cast<std::size_t>(y * kColumns + x++)] = c == '#' ? 1 : 0;
        }
        if (x != kColumns) return fail(why, line + std::to_string(x) + " characters, not 84");
        // This may step past the end; the next row then fails on the first check of its loop.
        ++at;  // the newline, or the end
    }
    // Only white space may follow the 48th line.
    for (; at < bytes.size(); ++at)
        if (!std::isspace(bytes[at])) return fail(why, "text of more than 48 lines");
    return true;
}

// Reorders row-after-row dots into the PixelGrid's layout through cellIndex, for the text and PBM
// writers.
PixelGrid gridOf(const DarkDots& dots) {
    PixelGrid grid{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) grid[cellIndex(x, y)] = dots[static_cast<std::size_t>(y * kColumns + x)];
    return grid;
}

}  // namespace

bool readGolden(const std::string& path, DarkDots& out, std::string& error) {
    // One byte more than the limit is asked for, so that a file over the limit shows up as too
    // long here.
    const FilePrefix file = readFilePrefix(path, kMaxReferenceBytes + 1);
    std::string why;
    if (file.outcome != FilePrefix::Outcome::Read) {
        why = file.err == EACCES ? "not a regular file, or not readable" : std::strerror(file.err);
    } else if (file.bytes.size() > kMaxReferenceBytes) {
        why = "more than 4 MiB: no reference picture";
    } else if (file.bytes.empty()) {
        why = "empty: no reference picture";
    } else {
        const Bytes& b = file.bytes;
        static const std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0) {
            if (readPng(b, out, why)) return true;
        } else if (b.size() >= 2 && b[0] == 'P' && (b[1] == '1' || b[1] == '4')) {
            if (readPbm(b, out, why)) return true;
        } else if (b[0] == '#' || b[0] == '.') {
            if (readText(b, out, why)) return true;
        } else {
            why = "neither PNG, PBM (P1, P4) nor the text form ('#' dark, '.' clear)";
        }
    }
    error = path + ": " + why;
    return false;
}

std::string goldenText(const DarkDots& dots) { return asciiArt(gridOf(dots)); }

bool writeGolden(const std::string& path, const DarkDots& dots, std::string& error) {
    // Dark dots become black and the rest white.
    if (endsWith(path, ".png")) {
        RgbImage image{kColumns, kRows, std::vector<std::uint32_t>(kCells)};
        for (int i = 0; i < kCells; ++i)
            image.pixels[static_cast<std::size_t>(i)] = dots[static_cast<std::size_t>(i)] != 0 ? 0x000000u : 0xFFFFFFu;
        return writePng(path, image, error);
    }
    // Any extension other than ".png" or ".pbm" gets the text form.
    const std::string bytes = endsWith(path, ".pbm") ? pbmBytes(gridOf(dots)) : goldenText(dots);
    return writeWholeFile(path, bytes, error);
}

}  // namespace vitrolux
