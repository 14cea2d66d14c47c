#include "cli/picture_options.h"

#include "convert/frame_layout.h"

namespace vitrolux {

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

void usageError(const std::string& what) { throw CLI::ValidationError(what); }

void addPictureOptions(CLI::App& app, PictureInputOptions& p) {
    app.add_option("--from", p.from,
                   "read INPUT as this kind whatever its extension:\n"
                   "ima, txt, c (or h), bin, or image (any format Qt reads)")
        ->type_name("KIND")
        ->check(oneOf({"ima", "txt", "c", "h", "bin", "image", "pbm", "xbm", "png"}));
    app.add_option_function<std::string>(
           "--layout", [&p](const std::string& s) { p.layout = *layoutFromName(s); },
           "byte order of C arrays and .bin, read and written:\n"
           "pcd8544 (default: byte i = column i%84 of bank i/84, bit 0 at the top),\n"
           "vertical (byte i = bank i%6 of column i/6), rows-msb (11 bytes a row,\n"
           "leftmost pixel in bit 7), rows-lsb (the same, leftmost in bit 0)")
        ->type_name("LAYOUT")
        ->check(oneOf({"pcd8544", "vertical", "rows-msb", "rows-lsb"}));
    app.add_option("--threshold", p.tone.thresholdPercent,
                   "dark below this luminance, in percent (default 50)")
        ->type_name("PERCENT")
        ->check(CLI::Range(0.0, 100.0).description(""));
    app.add_option_function<std::string>(
           "--dither",
           [&p](const std::string& s) {
               p.tone.dither = s == "bayer4"   ? Dither::Bayer4
                               : s == "bayer8" ? Dither::Bayer8
                               : s == "floyd"  ? Dither::Floyd
                               : s == "atkinson" ? Dither::Atkinson
                                                 : Dither::None;
           },
           "none (default), bayer4, bayer8, floyd (Floyd-Steinberg), atkinson")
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
    for (CLI::Option* a : flags)
        for (CLI::Option* b : flags)
            if (a != b) a->excludes(b);
    app.add_option_function<std::string>(
           "--rotate", [&p](const std::string& s) { p.place.rotate = std::stoi(s); },
           "turn clockwise by 90, 180 or 270 degrees first")
        ->type_name("DEGREES")
        ->check(oneOf({"0", "90", "180", "270"}));
    app.add_option_function<std::string>(
           "--flip", [&p](const std::string& s) { p.place.flip = s == "h" ? Flip::Horizontal : Flip::Vertical; },
           "mirror after the rotation: h (left-right) or v (top-bottom)")
        ->type_name("h|v")
        ->check(oneOf({"h", "v"}));
}

void addScaleOption(CLI::App& command, int& scale, const std::string& what) {
    command.add_option("--scale", scale, what + ": each module pixel as an N x N square (1 to " +
                                             std::to_string(kMaxScale) + ")")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& s) {
                int n = 0;
                const bool whole = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos &&
                                   s.size() < 4 && (n = std::stoi(s)) >= 1 && n <= kMaxScale;
                return whole ? std::string()
                             : s + " is not a whole number from 1 to " + std::to_string(kMaxScale);
            },
            ""));
}

}  // namespace vitrolux
