#include "cli/convert_command.h"
#include "cli/exit_codes.h"

#include <cstdio>

#include "cli/glass_option.h"
#include "files/file_kind.h"
#include "cli/picture_options.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "convert/c_array.h"

namespace vitrolux {

namespace {

constexpr const char* kFooter =
    "INPUT: .ima (as LOAD reads it), .txt (a listing as SAVE writes it), .h/.c\n"
    "(a C array: the 504 values after the first '{', 528 in the row layouts),\n"
    ".bin (504 or 528 bytes), or any\n"
    "image Qt reads (BMP, PNG, GIF, JPEG, PBM/PGM/PPM, XBM, XPM, ICO, ...).\n"
    "OUTPUT: .ima and .txt (byte for byte what SAVE writes), .h/.c, .bin,\n"
    ".pbm, .xbm, .png; '-' is standard output. Without an option an image\n"
    "becomes pixels as the window imports it: laid over white by its alpha,\n"
    "dark below half luminance, its top left 84 x 48 pixels, light outside.\n"
    "Steps in order: rotate, flip, place, then threshold or dither, invert.\n"
    "The output is written whole under a temporary name, then renamed.\n"
    "Examples:\n"
    "  vitrolux convert logo.png logo.h --fit --dither floyd --progmem\n"
    "  vitrolux convert logo.h logo.bin --layout rows-msb\n"
    "  vitrolux convert picture.ima - --to ascii\n"
    "Exit codes: 0 done, 2 bad usage or an input that cannot be read or an\n"
    "output that cannot be written.\n";

std::optional<FileKind> outputKind(const CommandLine& cl) {
    if (!cl.convert.to.empty()) return fileKindFromName(cl.convert.to);
    return fileKindOfExtension(cl.convert.files[1]);
}

}  // namespace

void addConvertOptions(CLI::App& app, CommandLine& cl) {
    ConvertOptions& c = cl.convert;
    app.footer(kFooter);
    app.add_option("files", c.files, "the picture to read and the file to write")
        ->type_name("INPUT OUTPUT")
        ->required();
    app.add_option("--to", c.to,
                   "write OUTPUT as this kind whatever its extension:\n"
                   "ima, txt, c (or h), bin, pbm, xbm, png, ascii")
        ->type_name("KIND")
        ->check(oneOf({"ima", "txt", "c", "h", "bin", "pbm", "xbm", "png", "ascii"}));
    addPictureOptions(app, cl.picture);
    app.add_option("--name", c.name, "the C array's (or XBM's) name; default from OUTPUT")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& s) { return isCIdentifier(s) ? std::string() : "'" + s + "' is no C name"; },
            ""));
    app.add_flag("--progmem", c.progmem, "C array kept in an AVR's flash (PROGMEM)");
    addScaleOption(app, c.scale, "PNG");
    addGlassOption(app, c.glass, c.vth,
                   "PNG: the glass of a module switched on as the window does,\n"
                   "as the virtual module draws it, on the preset's liquid",
                   false);
    app.callback([&cl] {
        const std::size_t n = cl.convert.files.size();
        if (n == 1 && cl.convert.to == "ascii") cl.convert.files.push_back("-");
        if (cl.convert.files.size() != 2)
            usageError("convert takes one INPUT and one OUTPUT, " + std::to_string(n) +
                       (n == 1 ? " file given" : " files given"));
        if (!outputKind(cl) || outputKind(cl) == FileKind::Image)
            usageError("OUTPUT " + cl.convert.files[1] +
                       ": unknown extension; name the kind with --to");
    });
}

int runConvert(const CommandLine& cl) {
    const std::string& input = cl.convert.files[0];
    const std::string& output = cl.convert.files[1];
    const PictureSource source = readPictureFile(input, cl.picture, false);
    if (!source.error.empty()) {
        std::fprintf(stderr, "vitrolux convert: %s\n", source.error.c_str());
        return kExitUsage;
    }
    OutputOptions out;
    out.kind = *outputKind(cl);
    out.layout = cl.picture.layout;
    out.name = cl.convert.name.empty() ? cNameFromPath(output == "-" ? input : output) : cl.convert.name;
    out.progmem = cl.convert.progmem;
    out.scale = cl.convert.scale;
    out.glass = cl.convert.glass;
    out.vth = cl.convert.vth;
    const std::string error = writeWhole(output, outputBytes(source.frames.front().grid, out));
    if (!error.empty()) {
        std::fprintf(stderr, "vitrolux convert: %s\n", error.c_str());
        return kExitUsage;
    }
    return 0;
}

}  // namespace vitrolux
