/*
 * Reads the rows of a PNG through libpng from a byte buffer and keeps only a clip of them, copied
 * as is or averaged down to the plan's size. libpng reports a failure by calling `fail`, which
 * copies its message and longjmps back into readPngPart. readPngPart then frees libpng's structs
 * and returns Failed with that message. The reading itself sets libpng to give 8-bit B, G, R, A
 * rows; readClipRows skips to the clip's first row and stops after its last. In between, it either
 * copies each row or folds it into RowSums, emitting one averaged output row each time the target
 * row changes.
 */
#include "convert/png_part_reader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace vitrolux {

namespace {

// The PNG's bytes as libpng's read callback consumes them; `at` is how far it has read.
struct Input {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
};

// Where `fail` jumps back to, and libpng's message cut to the buffer's size.
struct Failure {
    std::jmp_buf jump;
    char message[200] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    // Checked before the copy, so a short or cut file never reads past `size` and fails instead.
    if (count > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->bytes + in->at, count);
    in->at += count;
}

[[noreturn]] void fail(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

// libpng's warnings are dropped; only errors end the read.
void ignore(png_structp, png_const_charp) {}

// Sums of the colours laid over white, for one output row.
struct RowSums {
    std::vector<std::uint64_t> r, g, b, n;
    explicit RowSums(int width) : r(width), g(width), b(width), n(width) {}
    void clear() {
        std::fill(r.begin(), r.end(), 0);
        std::fill(g.begin(), g.end(), 0);
        std::fill(b.begin(), b.end(), 0);
        std::fill(n.begin(), n.end(), 0);
    }
};

// Adds a decoded row (B, G, R, A bytes) of the clip's columns.
void addRow(const png_byte* row, const DecodePlan& plan, RowSums& sums) {
    for (int x = 0; x < plan.clip.width; ++x) {
        const png_byte* p = row + 4 * (plan.clip.x + x);
        const std::uint32_t a = p[3];
        // Laid over white and rounded: alpha 0 gives 255 whatever the channel, alpha 255 gives the
        // channel itself.
        const auto over = [a](std::uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        // Output column of clip column x; with a 5-wide clip at width 2, columns 0 to 4 go to 0,
        // 0, 0, 1, 1.
        const auto ox = static_cast<std::size_t>(static_cast<long long>(x) * plan.width / plan.clip.width);
        sums.b[ox] += over(p[0]);
        sums.g[ox] += over(p[1]);
        sums.r[ox] += over(p[2]);
        ++sums.n[ox];
    }
}

void emitRow(const RowSums& sums, std::uint32_t* out) {
    for (std::size_t x = 0; x < sums.n.size(); ++x) {
        // At least 1, so a column no pixel reached divides by 1; the others get the rounded mean,
        // fully opaque.
        const std::uint64_t n = std::max<std::uint64_t>(sums.n[x], 1);
        out[x] = 0xFF000000u | static_cast<std::uint32_t>((sums.r[x] + n / 2) / n) << 16 |
                 static_cast<std::uint32_t>((sums.g[x] + n / 2) / n) << 8 |
                 static_cast<std::uint32_t>((sums.b[x] + n / 2) / n);
    }
}

// To 8-bit B, G, R, A whatever the file holds.
void asEightBitBgra(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
}

// The rows down to the clip's last into `out` (plan.width x plan.height),
// averaged where the plan scales. libpng may jump out of here on a failure:
// nothing in this frame needs a destructor.
void readClipRows(png_structp png, const DecodePlan& plan, std::vector<png_byte>& row,
                  RowSums& sums, std::uint32_t* out) {
    const bool scaled = plan.width != plan.clip.width || plan.height != plan.clip.height;
    int outRow = 0;
    for (int y = 0; y < plan.clip.y + plan.clip.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (y < plan.clip.y) continue;
        // On a little-endian machine the B, G, R, A bytes of each pixel read as one 0xAARRGGBB
        // value.
        if (!scaled) {  // the pixels as they are, alpha kept
            std::memcpy(out + static_cast<std::size_t>(y - plan.clip.y) * plan.width,
                        row.data() + 4 * plan.clip.x, 4 * static_cast<std::size_t>(plan.width));
            continue;
        }
        const int inClip = y - plan.clip.y;
        // With a 5-row clip at height 2, clip rows 0 to 4 target 0, 0, 0, 1, 1: row 0 is emitted
        // when clip row 3 arrives, and row 1 after the loop.
        const int target = static_cast<int>(static_cast<long long>(inClip) * plan.height / plan.clip.height);
        if (target != outRow) {
            emitRow(sums, out + static_cast<std::size_t>(outRow) * plan.width);
            sums.clear();
            outRow = target;
        }
        addRow(row.data(), plan, sums);
    }
    if (scaled) emitRow(sums, out + static_cast<std::size_t>(outRow) * plan.width);
}

}  // namespace

PngPart readPngPart(const std::uint8_t* bytes, std::size_t size, const DecodePlan& plan) {
    PngPart part;
    // Bytes that do not start with the PNG signature, and a plan with no area, give NotHandled.
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0 || plan.clip.width <= 0 || plan.clip.height <= 0 ||
        plan.width <= 0 || plan.height <= 0)
        return part;
    Input input{bytes, size};
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, fail, ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return part;
    }
    // What lives across libpng's calls is made before each jump point and
    // not changed itself afterwards (only what it points to), as longjmp
    // requires.
    const auto failed = [&] {
        png_destroy_read_struct(&png, &info, nullptr);
        PngPart failedPart;
        failedPart.outcome = PngPart::Outcome::Failed;
        failedPart.error = failure.message;
        return failedPart;
    };
    if (setjmp(failure.jump) != 0) return failed();
    png_set_read_fn(png, &input, readBytes);
    // Sets the largest width and height libpng will accept before it refuses the file.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // A clip past the picture's edge is NotHandled too, like an interlaced file.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        static_cast<long long>(plan.clip.x) + plan.clip.width > width ||
        static_cast<long long>(plan.clip.y) + plan.clip.height > height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return part;
    }
    asEightBitBgra(png, info);

    std::vector<png_byte> row(png_get_rowbytes(png, info));
    RowSums sums(plan.width);
    part.pixels.assign(static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height), 0);
    // Set again once the buffers exist, so that a failure while reading rows returns to a point
    // after they were made.
    if (setjmp(failure.jump) != 0) return failed();

    readClipRows(png, plan, row, sums, part.pixels.data());
    // Rows past the clip are never read.
    png_destroy_read_struct(&png, &info, nullptr);
    part.outcome = PngPart::Outcome::Read;
    part.width = plan.width;
    part.height = plan.height;
    return part;
}

}  // namespace vitrolux
