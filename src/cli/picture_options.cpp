/*
 * Declares the options shared by commands that read pictures, and the validators they use. Used
 * through transform, a validator both checks a value and may rewrite it: asDecimal strips leading
 * zeros before CLI11 converts the value. checkInputOptions runs once the inputs are known. It
 * reports an option that does not fit them through usageError, which throws.
 */
#include "cli/picture_options.h"

#include <cstdio>
#include <cstdlib>

#include "files/file_kind.h"
#include "convert/frame_layout.h"

namespace vitrolux {

// Checks membership and puts the joined list in the error, as in "'x' is not one of h|v". An empty
// string means the value is accepted.
CLI::Validator oneOf(std::initializer_list<const char*> names) {
    std::vector<std::string> list(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : list) joined += (joined.empty() ? "" : "|") + n;
    return CLI::Validator(
        [list, joined](std::string& value) -> std::string {
            for (const std::string& n : list)
                if (value == n) return {};
            return "'" + value + "' is not one of " + joined;
        },
        "");
}

// Needs a non-empty value. It accepts an optional sign, at least one digit and an optional
// fraction, and returns the reason otherwise.
std::string asDecimal(std::string& value) {
    std::size_t i = value[0] == '+' || value[0] == '-' ? 1 : 0;
    const std::size_t digits = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == digits) return "'" + value + "' is not a number";
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    }
    if (i != value.size()) return "'" + value + "' is not a number";
    // Leading zeros are decimal: the parser behind would read 010 as 8.
    std::size_t zeros = digits;
    while (zeros + 1 < value.size() && value[zeros] == '0' && value[zeros + 1] >= '0' && value[zeros + 1] <= '9')
        ++zeros;
    // Only zeros followed by another digit are dropped. "+010" becomes "+10" and "007" becomes
    // "7", while "0.5" and "0" stay as they are.
    value.erase(digits, zeros - digits);
    return {};
}

CLI::Validator inRange(double low, double high, bool whole) {
    const auto written = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    // %g keeps the range short in messages, as in "0 to 100".
    const std::string range = written(low) + " to " + written(high);
    return CLI::Validator(
        [low, high, range, whole](std::string& value) -> std::string {
            // The text as given is kept for messages, since asDecimal rewrites value.
            const std::string given = value;
            if (value.empty()) return "'' is not a number";
            if (std::string error = asDecimal(value); !error.empty()) return error;
            if (whole && value.find('.') != std::string::npos) return "'" + given + "' is not a whole number";
            const double v = std::strtod(value.c_str(), nullptr);
            // Fails for a value outside the range in either direction: "--threshold 150" gives
            // "150 is not in range 0 to 100".
            if (!(v >= low && v <= high)) return given + " is not in range " + range;
            return {};
        },
        "");
}

bool isImageInput(const std::string& path, const PictureInputOptions& p) {
    // With --from, its kind counts for every input; without it, the extension decides.
    const std::optional<FileKind> kind = p.from.empty() ? fileKindOfExtension(path) : fileKindFromName(p.from);
    // An unknown extension counts as an image, as do Pbm, Xbm, Png and Image. Only picture,
    // listing, C array and raw inputs are not images.
    return !kind || (kind != FileKind::Picture && kind != FileKind::Listing && kind != FileKind::CArray &&
                     kind != FileKind::Raw);
}

void checkInputOptions(const CLI::App& app, const std::vector<std::string>& inputs,
                       const PictureInputOptions& p) {
    bool image = false, array = false;
    for (const std::string& input : inputs) {
        image = image || isImageInput(input, p);
        const std::optional<FileKind> kind = p.from.empty() ? fileKindOfExtension(input) : fileKindFromName(p.from);
        array = array || kind == FileKind::CArray || kind == FileKind::Raw;
    }
    // The message names the input when there is only one, and says "any INPUT" otherwise.
    const std::string which = inputs.size() == 1 ? "INPUT " + inputs.front() : "any INPUT";
    if (!array && app.count("--in-layout") > 0)
        usageError("--in-layout does not apply to " + which + "; only to .h, .c and .bin");
    // One image among the inputs is enough to allow the placement and tone options. --invert is
    // not in the list, so it is accepted with any input.
    if (image) return;
    for (const char* option : {"--crop", "--fit", "--stretch", "--center", "--rotate", "--flip", "--threshold",
                               "--dither"})
        if (app.count(option) > 0)
            usageError(std::string(option) + " does not apply to " + which + "; only to images");
}

// Throws, so the first problem ends parsing with its message as the one line.
void usageError(const std::string& what) { throw CLI::ValidationError(what); }

const std::initializer_list<const char*> kLayoutNames = {"pcd8544",  "vertical",     "rows-msb",
                                                         "rows-lsb", "u8x8-tiles",   "adafruit-gfx",
                                                         "u8g2-xbm"};

// One declaration per option, in --help's order: a table in code, longer
// than 60 lines because there are that many options, not that many steps.
void addPictureOptions(CLI::App& app, PictureInputOptions& p) {
    app.add_option("--from", p.from,
                   "read INPUT as this kind whatever its extension:\n"
                   "ima, txt, c (or h), bin, or image (any format Qt reads)")
        ->type_name("KIND")
        ->check(oneOf({"ima", "txt", "c", "h", "bin", "image", "pbm", "xbm", "png"}));
    app.add_option_function<std::string>(
           "--in-layout", [&p](const std::string& s) { p.inLayout = layoutFromName(s); },
           "byte order of a C array or .bin read (as --layout);\n"
           "default: the layout that a C array written by convert\n"
           "records, else the likeliest for its length (528:\n"
           "rows-msb, 32: a 16x16 sprite in rows-msb, ...)")
        ->type_name("LAYOUT")
        ->check(oneOf(kLayoutNames));
    app.add_option("--threshold", p.tone.thresholdPercent,
                   "dark below this luminance, in percent (default 50)")
        ->type_name("PERCENT")
        ->transform(inRange(0, 100));
    app.add_option_function<std::string>(
           "--dither",
           [&p](const std::string& s) {
               // The oneOf check admits only these words and "none", which falls to Dither::None.
               p.tone.dither = s == "bayer4"   ? Dither::Bayer4
                               : s == "bayer8" ? Dither::Bayer8
                               : s == "floyd"  ? Dither::Floyd
                               : s == "atkinson" ? Dither::Atkinson
                                                 : Dither::None;
           },
           "none (default), bayer4, bayer8, floyd (Floyd-Steinberg),\n"
           "atkinson")
        ->type_name("METHOD")
        ->check(oneOf({"none", "bayer4", "bayer8", "floyd", "atkinson"}));
    app.add_flag("--invert", p.tone.invert, "swap dark and light");
    struct PlacementFlag {
        const char* name;
        Placement placement;
        const char* help;
    };
    static constexpr PlacementFlag kPlacements[] = {
        {"--crop", Placement::Crop, "top left 84 x 48 unscaled, light outside (default,\nthe window's import rule)"},
        {"--fit", Placement::Fit, "scaled to fit, aspect kept, centred, light around"},
        {"--stretch", Placement::Stretch, "scaled to 84 x 48"},
        {"--center", Placement::Center, "unscaled, centred, light around"},
    };
    std::vector<CLI::Option*> flags;
    for (const PlacementFlag& f : kPlacements)
        flags.push_back(app.add_flag_callback(
            f.name, [&p, placement = f.placement] { p.place.placement = placement; }, f.help));
    // Each placement flag excludes every other one, so giving two of them is a parse error.
    for (CLI::Option* a : flags)
        for (CLI::Option* b : flags)
            if (a != b) a->excludes(b);
    // std::stoi only sees one of the four words that the check admits.
    app.add_option_function<std::string>(
           "--rotate", [&p](const std::string& s) { p.place.rotate = std::stoi(s); },
           "turn clockwise by 0 (default), 90, 180 or 270 degrees,\n"
           "first")
        ->type_name("DEGREES")
        ->check(oneOf({"0", "90", "180", "270"}));
    app.add_option_function<std::string>(
           "--flip", [&p](const std::string& s) { p.place.flip = s == "h" ? Flip::Horizontal : Flip::Vertical; },
           "mirror after the rotation: h (left-right) or v\n"
           "(top-bottom)")
        ->type_name("h|v")
        ->check(oneOf({"h", "v"}));
}

void addScaleOption(CLI::App& command, int& scale, const std::string& what) {
    command.add_option("--scale", scale, what + ": each module pixel as an N x N square (1 to " +
                                             std::to_string(kMaxScale) + ")")
        ->type_name("N")
        ->transform(CLI::Validator(
            [](std::string& s) {
                const std::string given = s;
                int n = 0;
                // Requires digits only, then leading zeros stripped by asDecimal, then at most
                // three digits, so stoi cannot overflow. "0005" becomes "5" and passes, while
                // "1000" does not.
                const bool whole = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos &&
                                   asDecimal(s).empty() && s.size() < 4 && (n = std::stoi(s)) >= 1 &&
                                   n <= kMaxScale;
                return whole ? std::string()
                             : given + " is not a whole number from 1 to " + std::to_string(kMaxScale);
            },
            ""));
}

}  // namespace vitrolux
