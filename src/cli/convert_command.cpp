/*
 * Declares the convert command's options and runs it. Parsing fills ConvertOptions and
 * PictureInputOptions through the option callbacks. The callback set on the app then checks the
 * whole command line and throws a usage error at the first problem it finds. runConvert runs only
 * after that. It reads every INPUT in turn into one list of frames, stopping at the first input
 * that cannot be read. It then builds the whole output from those frames and hands it to
 * writeWhole in one call. Either failure prints one line and returns kExitUsage.
 */
#include "cli/convert_command.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/glass_option.h"
#include "cli/picture_options.h"
#include "files/file_kind.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "convert/c_array.h"
#include "convert/sheet_cells.h"
#include "replay/printable.h"

namespace vitrolux {

namespace {

// The text shown below the options in convert --help. It covers what the option lines cannot:
// which lengths a foreign C array may have, and the order in which placement and tone are applied.
constexpr const char* kFooter =
    "INPUT: .ima (as LOAD reads it), .txt (a listing as SAVE writes it), .h/.c\n"
    "(a C array: the 504 values after the first '{', 528 in the row layouts;\n"
    "one written by convert records its layout, size and frames and is read\n"
    "back in them; a foreign one is known by its length: 528 rows-msb, 8, 32,\n"
    "72, 128, 288 a sprite of 8x8 to 48x48 in rows-msb, or in --in-layout),\n"
    ".bin (the same lengths), or any\n"
    "image Qt reads (BMP, PNG, GIF, JPEG, PBM/PGM/PPM, XBM, XPM, ICO, ...);\n"
    "'-' is standard input (an image, or what --from names).\n"
    "OUTPUT: .ima and .txt (byte for byte what SAVE writes), .h/.c, .bin,\n"
    ".pbm, .xbm, .png; '-' is standard output. Without an option an image\n"
    "becomes pixels as the window imports it: laid over white by its alpha,\n"
    "dark below half luminance, its top left 84 x 48 pixels, light outside.\n"
    "A photo's EXIF orientation turns it upright first. Then, in order:\n"
    "rotate, flip, place, then threshold or dither, invert. A big photo is\n"
    "decoded at the size it needs: only the part shown for crop and center,\n"
    "a smaller copy for fit and stretch.\n"
    "The output is written whole under a temporary name, then renamed.\n"
    "Examples:\n"
    "  vitrolux convert logo.png logo.h --fit --dither floyd --progmem\n"
    "  vitrolux convert logo.h logo.bin --layout rows-msb\n"
    "  vitrolux convert picture.ima - --to ascii\n"
    "  vitrolux convert icon.png icon.h --size 16x16 --layout adafruit-gfx\n"
    "  vitrolux convert a.png b.png c.png frames.h\n"
    "  vitrolux convert font.png font.h --tile 6x8 --layout vertical\n"
    "Exit codes: 0 done, 2 bad usage or an input that cannot be read or an\n"
    "output that cannot be written.\n";

// --to decides over the extension, so `out.dat --to bin` is written as raw bytes. An unknown
// extension without --to gives no kind, which the app's callback refuses.
std::optional<FileKind> outputKind(const CommandLine& cl) {
    if (!cl.convert.to.empty()) return fileKindFromName(cl.convert.to);
    return fileKindOfExtension(cl.convert.files.back());
}

// Names a kind in error messages; Image reaches the return after the switch and reads as "an
// image".
const char* kindWords(FileKind kind) {
    switch (kind) {
    case FileKind::Picture: return "a picture file (.ima)";
    case FileKind::Listing: return "a listing (.txt)";
    case FileKind::CArray: return "a C array (.h, .c)";
    case FileKind::Raw: return "raw bytes (.bin)";
    case FileKind::Pbm: return "a PBM";
    case FileKind::Xbm: return "an XBM";
    case FileKind::Png: return "a PNG";
    case FileKind::Ascii: return "text art";
    case FileKind::Image: break;
    }
    return "an image";
}

// The output options and the kinds of output that take them.
struct OutputOption {
    const char* name;
    std::initializer_list<FileKind> kinds;
    const char* where;
};

// Each output option with the kinds of output it changes. checkOutputOptions refuses the option
// for any other kind, and `where` ends that message.
const OutputOption kOutputOptions[] = {
    {"--name", {FileKind::CArray, FileKind::Xbm}, ".h, .c and .xbm"},
    {"--progmem", {FileKind::CArray, FileKind::Xbm}, ".h, .c and .xbm"},
    {"--layout", {FileKind::CArray, FileKind::Raw}, ".h, .c and .bin"},
    {"--size", {FileKind::CArray, FileKind::Raw}, ".h, .c and .bin"},
    {"--tile", {FileKind::CArray, FileKind::Raw}, ".h, .c and .bin"},
    {"--scale", {FileKind::Png}, ".png"},
    {"--glass", {FileKind::Png}, ".png"},
};

// Checks a WxH value by reading it into a throwaway FrameSize, so --size and --tile refuse a bad
// value at parse time. Their callbacks then read it again into the real field.
CLI::Validator frameSizeCheck() {
    return CLI::Validator(
        [](std::string& s) {
            FrameSize size;
            return readFrameSize(s, size) ? std::string() : s + " is not WxH from 1x1 to 84x48";
        },
        "");
}

// Only options given on the command line count. For a PNG output with --layout the message is
// "--layout does not apply to a PNG output; only to .h, .c and .bin".
void checkOutputOptions(const CLI::App& app, FileKind kind) {
    for (const OutputOption& o : kOutputOptions)
        if (app.count(o.name) > 0 && std::find(o.kinds.begin(), o.kinds.end(), kind) == o.kinds.end())
            usageError(std::string(o.name) + " does not apply to " + kindWords(kind) + " output; only to " +
                       o.where);
}

}  // namespace

// One declaration per option, in --help's order: a table in code, longer
// than 60 lines because there are that many options, not that many steps.
void addConvertOptions(CLI::App& app, CommandLine& cl) {
    ConvertOptions& c = cl.convert;
    app.footer(kFooter);
    app.add_option("files", c.files,
                   "the pictures to read and the file to write; several\n"
                   "inputs (or an animated GIF's frames) make one C array\n"
                   "of frames, or raw frames one after another")
        ->type_name("INPUT... OUTPUT")
        ->required();
    app.add_option("--to", c.to,
                   "write OUTPUT as this kind whatever its extension:\n"
                   "ima, txt, c (or h), bin, pbm, xbm, png, ascii")
        ->type_name("KIND")
        ->check(oneOf({"ima", "txt", "c", "h", "bin", "pbm", "xbm", "png", "ascii"}));
    addPictureOptions(app, cl.picture);
    // The oneOf check limits the word to kLayoutNames before this callback sees it.
    app.add_option_function<std::string>(
           "--layout", [&c](const std::string& s) { c.layout = *layoutFromName(s); },
           "byte order of the C array or .bin written: pcd8544\n"
           "(default: byte i = column i%84 of bank i/84, bit 0 at\n"
           "the top), vertical (byte i = bank i%6 of column i/6),\n"
           "rows-msb or adafruit-gfx (11 bytes a row, leftmost\n"
           "pixel in bit 7: drawBitmap), rows-lsb or u8g2-xbm (the\n"
           "same, leftmost pixel in bit 0: XBM, drawXBM),\n"
           "u8x8-tiles (8 x 8 tiles, 8 column bytes each, bit 0 at\n"
           "the top: drawTile)")
        ->type_name("LAYOUT")
        ->check(oneOf(kLayoutNames));
    app.add_option_function<std::string>(
           "--size",
           [&c](const std::string& s) { readFrameSize(s, c.size); },
           "the C array's or .bin's frame: the picture's top left\n"
           "WxH pixels (1x1 to 84x48), rows padded as the layout\n"
           "needs; --fit, --stretch and --center fill that box")
        ->type_name("WxH")
        ->check(frameSizeCheck());
    // --tile sets the written frame size as well as the cell, so each cell is written as a frame
    // of exactly its own size. It excludes --size, which could disagree.
    app.add_option_function<std::string>(
           "--tile",
           [&cl](const std::string& s) {
               FrameSize cell;
               readFrameSize(s, cell);
               cl.convert.size = cell;
               cl.picture.tileWidth = cell.width;
               cl.picture.tileHeight = cell.height;
           },
           "cut each INPUT image, a sheet of glyphs or sprites,\n"
           "into cells of WxH (1x1 to 84x48), left to right then\n"
           "top to bottom, each cell one frame of that size (as\n"
           "--size writes it); a sheet that is not whole cells is\n"
           "refused. Placement and tone apply to each cell")
        ->type_name("WxH")
        ->check(frameSizeCheck())
        ->excludes("--size");
    // cNameProblem gives an empty string for an acceptable name and the reason otherwise; the name
    // is quoted before that reason.
    app.add_option("--name", c.name, "the C array's (or XBM's) name; default from OUTPUT")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& s) {
                const std::string problem = cNameProblem(s);
                return problem.empty() ? problem : "'" + s + "' " + problem;
            },
            ""));
    app.add_flag("--progmem", c.progmem, "C array kept in an AVR's flash (PROGMEM)");
    addScaleOption(app, c.scale, "PNG");
    addGlassOption(app, c.glass, c.vth,
                   "PNG: the glass of a module switched on as the window does,\n"
                   "as the virtual module draws it, on the preset's liquid");
    // Runs after every option has been read, so it sees the whole command line. Each usageError
    // throws and ends parsing with that one message.
    app.callback([&cl, &app] {
        const std::size_t n = cl.convert.files.size();
        // With --to ascii, a lone file is the input and standard output is the output: `convert
        // pic.ima --to ascii` becomes pic.ima and '-'. The count in the next message is taken
        // before this push.
        if (n == 1 && cl.convert.to == "ascii") cl.convert.files.push_back("-");
        if (cl.convert.files.size() < 2)
            usageError("convert takes INPUT and OUTPUT, " + std::to_string(n) + " file given");
        // Image is a kind only for reading, so `--to image` is refused here just as an unknown
        // extension is.
        if (!outputKind(cl) || outputKind(cl) == FileKind::Image)
            usageError("OUTPUT " + cl.convert.files.back() +
                       ": unknown extension; name the kind with --to");
        // Three or more files mean several inputs, which only a kind that holds frames can take;
        // `a.png b.png out.pbm` stops here.
        if (cl.convert.files.size() > 2 && !holdsFrames(*outputKind(cl)))
            usageError(std::string("several INPUTs make frames, which only .h, .c and .bin hold; OUTPUT is ") +
                       kindWords(*outputKind(cl)));
        checkOutputOptions(app, *outputKind(cl));
        // Every file but the last is an INPUT.
        const std::vector<std::string> inputs(cl.convert.files.begin(), cl.convert.files.end() - 1);
        checkInputOptions(app, inputs, cl.picture);
        // Each INPUT must be an image as isImageInput judges it; with --from, the named kind
        // decides for every input.
        if (app.count("--tile") > 0)
            for (const std::string& input : inputs)
                if (!isImageInput(input, cl.picture))
                    usageError("--tile does not apply to INPUT " + input + "; only to images");
    });
}

int runConvert(const CommandLine& cl) {
    const std::string& output = cl.convert.files.back();
    const FileKind kind = *outputKind(cl);
    // A copy, so the placement box can be set from the frame size without changing the parsed
    // options.
    PictureInputOptions picture = cl.picture;
    // Fit, stretch and center fill the frame written.
    if (picture.place.placement != Placement::Crop) {
        picture.place.boxWidth = cl.convert.size.width;
        picture.place.boxHeight = cl.convert.size.height;
    }
    std::vector<PixelGrid> frames;
    // Frames from all inputs are joined in command-line order, and an animated GIF can add
    // several. The first input that cannot be read ends the run before anything is written.
    for (auto input = cl.convert.files.begin(); input + 1 != cl.convert.files.end(); ++input) {
        const PictureSource source = readPictureFile(*input, picture, holdsFrames(kind));
        if (!source.error.empty()) {
            std::fprintf(stderr, "vitrolux convert: %s\n", printable(source.error).c_str());
            return kExitUsage;
        }
        for (const PictureFrame& frame : source.frames) frames.push_back(frame.grid);
    }
    OutputOptions out;
    out.kind = kind;
    out.layout = cl.convert.layout;
    // With OUTPUT '-' there is no output path to take a C name from, so the first INPUT's path
    // gives it.
    out.name = cl.convert.name.empty() ? cNameFromPath(output == "-" ? cl.convert.files.front() : output)
                                       : cl.convert.name;
    out.progmem = cl.convert.progmem;
    out.scale = cl.convert.scale;
    out.glass = cl.convert.glass;
    out.vth = cl.convert.vth;
    out.size = cl.convert.size;
    // The bytes of every frame are built before writeWhole is called once. Its error, if any, is
    // the line printed.
    const std::string error = writeWhole(output, outputFramesBytes(frames, out));
    if (!error.empty()) {
        std::fprintf(stderr, "vitrolux convert: %s\n", printable(error).c_str());
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace vitrolux
