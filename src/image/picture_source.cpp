#include "image/picture_source.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/array_shapes.h"
#include "convert/c_array.h"
#include "convert/decode_plan.h"
#include "convert/dither.h"
#include "convert/placement.h"
#include "convert/sheet_cells.h"
#include "files/byte_source.h"
#include "files/file_kind.h"
#include "files/file_prefix_reader.h"
#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "image/bitmap_import.h"
#include "image/library_messages.h"
#include "convert/png_part_reader.h"

namespace vitrolux {

namespace {

// Qt's guard against huge allocations, as the window's import sets it.
constexpr int kDecoderAllocationLimitMb = 128;

// Frames of an animation kept at the most: 16 KiB each.
constexpr std::size_t kMaxFrames = 4096;

// The longest frame of a common shape: the whole picture in rows.
constexpr std::size_t kMaxShapeBytes = 528;

// Listings and C arrays are a few kilobytes; a text file this long is no
// frame of ours.
constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

PictureSource failed(const std::string& path, const std::string& why) {
    PictureSource source;
    source.error = path + ": " + why;
    return source;
}

// --invert holds for frames read as bytes too.
PixelGrid inverted(PixelGrid grid, const PictureInputOptions& options) {
    if (options.tone.invert) invertGrid(grid);
    return grid;
}

PictureSource single(const PixelGrid& grid) {
    PictureSource source;
    source.frames.push_back({grid, 0});
    return source;
}

// The file's bytes, or the reason they cannot be had.
bool readBytes(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& bytes,
               std::string& why) {
    FilePrefix file = readFilePrefix(path, cap);
    if (file.refusedKind != nullptr) {
        why = std::string("is ") + file.refusedKind + ", not a regular file";
        return false;
    }
    if (file.outcome != FilePrefix::Outcome::Read) {
        why = std::strerror(file.err != 0 ? file.err : EIO);
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// The light of each glass pixel, the image turned and placed.
LightImage imageLight(const QImage& image, const PlaceOptions& place) {
    // RGB32 is ARGB32 with every alpha 255: read as it is, no copy.
    const QImage argb = image.isNull() || image.format() == QImage::Format_RGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    ArgbView view;
    if (!argb.isNull())
        view = {argb.width(), argb.height(), reinterpret_cast<const std::uint32_t*>(argb.constBits()),
                argb.bytesPerLine() / 4};
    return placePicture(view, place);
}

// `placed`, when given, keeps the light of each placement already made
// from this image, so that a change of tone alone costs no placement.
PixelGrid gridOf(const QImage& image, const PictureInputOptions& options,
                 std::vector<std::pair<PlaceOptions, LightImage>>* placed = nullptr) {
    PixelGrid grid;
    if (usesImportRule(options)) {
        // The rule reads the top left 84 x 48 alone, pixel by pixel: a
        // photo's other millions need not be turned to two levels.
        const QImage corner = image.width() > kColumns || image.height() > kRows
                                  ? image.copy(0, 0, std::min(image.width(), kColumns),
                                               std::min(image.height(), kRows))
                                  : image;
        grid = gridFromImage(twoLevelImage(corner));
        if (options.tone.invert) invertGrid(grid);
        return grid;
    }
    if (placed == nullptr) return toneToGrid(imageLight(image, options.place), options.tone);
    for (const auto& [place, light] : *placed)
        if (place == options.place) return toneToGrid(light, options.tone);
    placed->emplace_back(options.place, imageLight(image, options.place));
    return toneToGrid(placed->back().second, options.tone);
}

// A bitmap goes through the window's own import, so that it gives the same
// picture here and there (its checks, its reading of cut files).
PictureSource readBitmap(const std::string& path, const PictureInputOptions& options) {
    const PictureImport imported = importPicturePath(path);
    // The window's words are French; the command line says the same in English.
    switch (imported.error) {
    case ImportError::None: break;
    case ImportError::CannotOpen: return failed(path, "cannot be opened");
    case ImportError::UnknownExtension: return failed(path, "unknown extension");
    case ImportError::BadBitmap: return failed(path, "not a valid bitmap (its headers, or data it cannot hold)");
    case ImportError::StreamRead: return failed(path, "shorter than a bitmap file header");
    }
    if (!usesImportRule(options)) return single(gridOf(imported.loaded, options));
    PixelGrid grid = imported.grid;
    if (options.tone.invert) invertGrid(grid);
    return single(grid);
}

// By the extension's own decoder, or by the content when --from image
// says so. An extension that names no decoder is refused: a file is never
// read as something other than it claims to be.
// The decoder's name for the file ("png"), or "" with the reason in `why`.
std::string decoderFormat(const std::string& path, const PictureInputOptions& options,
                          std::string& why) {
    // --from pbm, xbm or png names the decoder, as an extension would.
    const std::string extension =
        options.from.empty() || options.from == "image" ? fileExtension(path) : options.from;
    if (options.from == "image") return {};
    // Whether Qt has a decoder of that name is asked of the reader: its
    // list of every format (supportedImageFormats) loads each plugin first.
    if (extension.empty()) why = "no extension says what it holds; name it with --from";
    return extension;
}

FileOrientation orientationOf(const QImageIOHandler::Transformations t) {
    return {t.testFlag(QImageIOHandler::TransformationMirror),
            t.testFlag(QImageIOHandler::TransformationFlip),
            t.testFlag(QImageIOHandler::TransformationRotate90),
            t == QImageIOHandler::TransformationRotate270};
}

// Asks the reader for the plan's clip and size only.
void limitDecode(QImageReader& reader, const DecodePlan& plan, const PixelRect& whole) {
    if (plan.clip != whole && plan.clip.width > 0 && plan.clip.height > 0)
        reader.setClipRect(QRect(plan.clip.x, plan.clip.y, plan.clip.width, plan.clip.height));
    if (plan.width != plan.clip.width || plan.height != plan.clip.height)
        reader.setScaledSize(QSize(plan.width, plan.height));
}

// Every frame the reader gives (the first only unless `allFrames`); false
// past kMaxFrames.
bool readFrames(QImageReader& reader, const PictureInputOptions& options, bool allFrames,
                QImage* decoded, PictureSource& source) {
    while (true) {
        const QImage image = reader.read();
        if (image.isNull()) return true;
        if (source.frames.size() == kMaxFrames) return false;
        if (decoded != nullptr && source.frames.empty()) *decoded = image;
        source.frames.push_back({gridOf(image, options), reader.nextImageDelay()});
        if (!allFrames || !reader.supportsAnimation()) return true;
    }
}

// Why no frame came: a picture too large for a decoder that reads it whole,
// or the decoder's reason with Qt's and libpng's own words.
PictureSource decodeFailure(const std::string& path, const QSize& size, const QImageReader& reader,
                            const std::string& said) {
    const long long wholeMb =
        size.isValid() ? static_cast<long long>(size.width()) * size.height() * 4 >> 20 : 0;
    if (wholeMb > kDecoderAllocationLimitMb)
        return failed(path, "too large to decode: " + std::to_string(size.width()) + " x " +
                                std::to_string(size.height()) + " pixels take " +
                                std::to_string(wholeMb) + " MB, more than the " +
                                std::to_string(kDecoderAllocationLimitMb) +
                                " MB limit (this format is decoded whole)");
    return failed(path, "not a picture: " + reader.errorString().toStdString() +
                            (said.empty() ? "" : " (" + said + ")"));
}

// What readImage decodes: what the options' placement needs, every pixel,
// or a clip given here (a band the import shares among placements), read
// by the decoder that reads clips.
struct DecodeWhat {
    enum class Kind { ForPlacement, Whole, Clip };
    Kind kind = Kind::ForPlacement;
    PixelRect clip;
};

// `decoded`, when given, receives the first image as decoded for these
// options' placement, which the caller keeps for other tones. Left whole:
// its steps share the open file, Qt's reader and the held library
// messages, and each may end the read with its own line; split, every
// step would take and return all of them.
PictureSource readImage(const std::string& path, const PictureInputOptions& options,
                        bool allFrames, QImage* decoded = nullptr, const DecodeWhat& what = {}) {
    // Read, never mapped: a file that another program cuts while we read
    // it gives short reads, where a mapping would end the process with
    // SIGBUS. Decoders read only the parts they need.
    FileByteSource file;
    std::vector<std::uint8_t> unused;
    std::string why;
    if (file.open(path) != 0) {
        readBytes(path, 0, unused, why);
        return failed(path, why.empty() ? std::string(std::strerror(EIO)) : why);
    }
    QFile buffer;
    if (!buffer.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return failed(path, std::strerror(EIO));
    const auto cut = [&](PictureSource read) {
        return file.shrank() ? failed(path, "became shorter while it was read") : read;
    };
    QImageReader::setAllocationLimit(kDecoderAllocationLimitMb);
    const std::string format = decoderFormat(path, options, why);
    if (!why.empty()) return failed(path, why);
    // libpng's own lines while the reader lives are kept for our line.
    std::optional<StderrKept> quiet(std::in_place);
    QImageReader reader(&buffer, QByteArray::fromStdString(format).toLower());
    reader.setDecideFormatFromContent(format.empty());
    // The named decoder alone, and no guess from the content where none has
    // the name: the guess, too, would load every plugin.
    reader.setAutoDetectImageFormat(format.empty());
    if (!format.empty() && !reader.canRead() && reader.error() == QImageReader::UnsupportedFormatError)
        return failed(path, "unknown extension ." + format + "; name what it holds with --from");
    // A phone photo's EXIF orientation turns it upright first.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only what the glass needs, for the window's import as for convert.
    if (size.isValid() && what.kind != DecodeWhat::Kind::Whole) {
        const QImageIOHandler::Transformations t = reader.transformation();
        const bool asked = what.kind == DecodeWhat::Kind::Clip;
        const DecodePlan plan = asked ? DecodePlan{what.clip, what.clip.width, what.clip.height}
                                      : planDecode(size.width(), size.height(), orientationOf(t),
                                                   usesImportRule(options) ? PlaceOptions{} : options.place);
        const PixelRect whole{0, 0, size.width(), size.height()};
        // Qt decodes a PNG whole: ours reads only the rows it needs.
        // A picture of one bit a pixel keeps its two colours by the import
        // rule at any size: Qt's decoder gives them, ours would blend them.
        const bool oneBitRule = usesImportRule(options) && reader.imageFormat() == QImage::Format_Mono;
        if (reader.format() == "png" && t == QImageIOHandler::TransformationNone && !oneBitRule &&
            (asked || plan.clip != whole || plan.width != plan.clip.width || plan.height != plan.clip.height)) {
            const ReadAt readAt = [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
                return file.readAt(offset, out, count);
            };
            PngPart part = readPngPart(readAt, plan);
            quiet.reset();
            takeLibraryMessages();
            if (part.outcome == PngPart::Outcome::Failed)
                return cut(failed(path, "not a picture: " + part.error));
            if (part.outcome == PngPart::Outcome::Read) {
                const QImage image(reinterpret_cast<const uchar*>(part.pixels.data()), part.width, part.height,
                                   part.width * 4, QImage::Format_ARGB32);
                if (decoded != nullptr) *decoded = image.copy();
                return cut(single(gridOf(image, options)));
            }
            quiet.emplace();
        }
        limitDecode(reader, plan, whole);
    }
    PictureSource source;
    const bool counted = readFrames(reader, options, allFrames, decoded, source);
    // Qt's and libpng's words on this file go into our line, or nowhere.
    quiet.reset();
    const std::string said = takeLibraryMessages();
    if (!counted) return failed(path, "more than " + std::to_string(kMaxFrames) + " frames");
    if (!source.frames.empty()) return cut(source);
    return cut(decodeFailure(path, size, reader, said));
}

// The sheet decoded whole, then each cell made pixels as a picture of its
// own (placed in a box of the cell's size): a glyph's dithering or fit
// never reaches into its neighbour.
PictureSource readSheet(const std::string& path, const PictureInputOptions& options) {
    QImage sheet;
    PictureSource read = readImage(path, options, false, &sheet, {DecodeWhat::Kind::Whole, {}});
    if (!read.error.empty()) return read;
    const FrameSize cell{options.tileWidth, options.tileHeight};
    const SheetCells cut = cutSheet(sheet.width(), sheet.height(), cell, kMaxFrames);
    if (!cut.error.empty()) return failed(path, cut.error);
    PictureInputOptions each = options;
    if (each.place.placement != Placement::Crop) {
        each.place.boxWidth = cell.width;
        each.place.boxHeight = cell.height;
    }
    PictureSource source;
    for (const PixelRect& r : cut.cells)
        source.frames.push_back({gridOf(sheet.copy(r.x, r.y, r.width, r.height), each), 0});
    return source;
}

}  // namespace

namespace {
PictureSource readNamedFile(const std::string& path, const PictureInputOptions& options, bool allFrames);
}  // namespace

namespace {

// The size and layout of an array that records neither: the options', or
// those of the likeliest common shape of `count` bytes.
void chooseShape(std::size_t count, const PictureInputOptions& options, Layout& layout, FrameSize& size) {
    if (options.inWidth > 0) {
        size = {options.inWidth, options.inHeight};
        return;
    }
    if (const std::optional<ArrayShape> shape = likeliestShape(count, options.inLayout)) {
        layout = shape->layouts.front();
        size = shape->size;
    }
}

}  // namespace

std::vector<ArrayShape> foreignArrayShapes(const std::string& path, const std::string& from) {
    const std::optional<FileKind> kind = from.empty() ? fileKindOfExtension(path) : fileKindFromName(from);
    if (kind != FileKind::CArray && kind != FileKind::Raw) return {};
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readBytes(path, kind == FileKind::Raw ? kMaxShapeBytes + 1 : kMaxTextBytes, bytes, why)) return {};
    if (kind == FileKind::Raw) return arrayShapesOf(bytes.size());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (recordedLayout(text) || recordedSize(text)) return {};
    return arrayShapesOf(cArrayValueCount(text).value_or(0));
}

bool usesImportRule(const PictureInputOptions& options) {
    return options.place == PlaceOptions{} && options.tone.dither == Dither::None &&
           options.tone.thresholdPercent == ToneOptions{}.thresholdPercent;
}

PixelGrid imageToGrid(const QImage& image, const PictureInputOptions& options) {
    return gridOf(image, options);
}

PictureSource readPictureText(std::string_view text, FileKind kind,
                              const PictureInputOptions& options, const std::string& what, bool allFrames) {
    if (kind == FileKind::Listing) {
        const ByteListRead read = readByteList(text, kRamBytes);
        if (!read.error.empty()) return failed(what, read.error);
        return single(inverted(unpackFrame(read.bytes, Layout::Pcd8544), options));
    }
    const std::optional<Layout> recorded = recordedLayout(text);
    const std::optional<FrameSize> recordedFrame = recordedSize(text);
    Layout layout = options.inLayout.value_or(recorded.value_or(Layout::Pcd8544));
    FrameSize size = recordedFrame.value_or(FrameSize{});
    // A foreign array is known by its length: 528 values are the whole
    // picture in rows, as the web converters and Adafruit GFX write it,
    // 32 a 16 x 16 sprite, ...
    if (!recorded && !recordedFrame) chooseShape(cArrayValueCount(text).value_or(0), options, layout, size);
    const CArrayFrames read = readCArrayFrames(text, frameSize(layout, size));
    if (!read.error.empty())
        return failed(what, read.error + " (" + layoutName(layout) + " layout" +
                                (options.inLayout ? ")"
                                 : recorded       ? ", as the file records)"
                                                  : "; name the array's layout with --in-layout)"));
    PictureSource source;
    for (const FrameBytes& frame : read.frames) {
        source.frames.push_back({inverted(unpackFrame(frame, layout, size), options), 0});
        if (!allFrames) break;
    }
    return source;
}

namespace {

// What readPictureFile leaves to our own readers, which are quick enough
// to run again at every change: our own formats, and a bitmap's corner.
bool readsQuickly(const std::string& path, const PictureInputOptions& options) {
    const std::optional<FileKind> kind =
        options.from.empty() ? fileKindOfExtension(path) : fileKindFromName(options.from);
    switch (kind.value_or(FileKind::Image)) {
    case FileKind::Picture:
    case FileKind::Listing:
    case FileKind::CArray:
    case FileKind::Raw: return true;
    default: break;
    }
    const PlaceOptions corner{};
    return pictureKindOf(path) == PictureKind::Bitmap && options.from.empty() &&
           options.place == corner;
}

// The picture's size and orientation as its header gives them.
PictureHeader readHeader(const std::string& path, const std::string& from) {
    FileByteSource file;
    QFile device;
    std::string why;
    PictureInputOptions options;
    options.from = from;
    const std::string format = decoderFormat(path, options, why);
    if (!why.empty() || file.open(path) != 0 ||
        !device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    std::optional<StderrKept> quiet(std::in_place);
    QImageReader reader(&device, QByteArray::fromStdString(format).toLower());
    reader.setDecideFormatFromContent(format.empty());
    reader.setAutoDetectImageFormat(format.empty());
    reader.setAutoTransform(true);
    PictureHeader header;
    const QSize size = reader.size();
    if (size.isValid())
        header = {true, size.width(), size.height(), orientationOf(reader.transformation()),
                  reader.imageFormat() == QImage::Format_Mono};
    quiet.reset();
    takeLibraryMessages();
    return header;
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool unscaled(Placement placement) { return placement == Placement::Crop || placement == Placement::Center; }

// The parts of a `width` x `height` picture (file pixels, turned by
// `orientation` when shown) that crop and center show at any turn and
// mirror, rows that overlap taken together: a corner band at the top and
// one at the bottom, and the middle. None for a picture that the glass
// shows whole.
std::vector<PixelRect> unscaledBands(int width, int height, const FileOrientation& orientation) {
    std::vector<PixelRect> clips;
    const PixelRect whole{0, 0, width, height};
    for (int rotate : {0, 90, 180, 270})
        for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical})
            for (Placement placement : {Placement::Crop, Placement::Center}) {
                const PixelRect clip = planDecode(width, height, orientation, {rotate, flip, placement}).clip;
                if (clip != whole && clip.width > 0 && clip.height > 0) clips.push_back(clip);
            }
    std::sort(clips.begin(), clips.end(), [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
    std::vector<PixelRect> bands;
    for (const PixelRect& c : clips) {
        if (bands.empty() || c.y > bands.back().y + bands.back().height) {
            bands.push_back(c);
            continue;
        }
        PixelRect& b = bands.back();
        const int right = std::max(b.x + b.width, c.x + c.width), bottom = std::max(b.y + b.height, c.y + c.height);
        b.x = std::min(b.x, c.x);
        b.width = right - b.x;
        b.height = bottom - b.y;
    }
    return bands;
}

}  // namespace

OpenedPicture::OpenedPicture(std::string path) : path_(std::move(path)), fromFile_(true) {}

OpenedPicture::OpenedPicture(const QImage& image, std::string what)
    : path_(std::move(what)), fromFile_(false), image_(image) {}

QSize OpenedPicture::pictureSize() const {
    if (!fromFile_) return image_.size();
    const PictureHeader header = opened_ ? header_ : readHeader(path_, {});
    if (!header.known) return {};
    const bool quarter = header.orientation.rotate90 || header.orientation.rotate270;
    return quarter ? QSize(header.height, header.width) : QSize(header.width, header.height);
}

void OpenedPicture::open(const std::string& from) {
    decoded_.clear();
    placed_.clear();
    bands_.clear();
    decodedFrom_ = from;
    opened_ = true;
    header_ = readHeader(path_, from);
    // Crop and center at every turn read their parts from bands decoded
    // now, each by the decoder that convert uses for a part, so that the
    // first change to any of them costs no decoding. A band comes turned
    // by the file's orientation, as convert's part would.
    if (!header_.known) return;
    const FileOrientation& o = header_.orientation;
    const std::vector<PixelRect> bands = unscaledBands(header_.width, header_.height, o);
    PictureInputOptions asPart;
    asPart.from = from;
    asPart.place.placement = Placement::Center;
    for (const PixelRect& band : bands) {
        if (static_cast<long long>(band.width) * band.height * 4 > (kDecoderAllocationLimitMb << 20)) break;
        QImage image;
        const PictureSource read = readImage(path_, asPart, false, &image, {DecodeWhat::Kind::Clip, band});
        const PixelRect turned = orientedRect(band.width, band.height, o, {0, 0, band.width, band.height});
        if (!read.error.empty() || image.width() != turned.width || image.height() != turned.height) break;
        bands_.push_back({band, image});
    }
    if (bands_.size() != bands.size()) bands_.clear();
}

PictureSource OpenedPicture::pixels(const PictureInputOptions& options) {
    if (!fromFile_)
        return image_.isNull() ? failed(path_, "not a picture") : single(gridOf(image_, options, &placed_));
    if (readsQuickly(path_, options)) return readPictureFile(path_, options, false);
    if (!opened_ || decodedFrom_ != options.from) open(options.from);
    const bool rule = usesImportRule(options);
    // The import rule reads the corner that crop shows, decoded the same
    // way unless the picture has one bit a pixel.
    if ((rule ? !header_.oneBit : unscaled(options.place.placement)) && !bands_.empty()) {
        const FileOrientation& o = header_.orientation;
        const PixelRect clip = planDecode(header_.width, header_.height, o, rule ? PlaceOptions{} : options.place).clip;
        for (const Band& band : bands_)
            if (contains(band.rect, clip)) {
                // The clip's place in the band, then in the band as turned.
                const PixelRect part = orientedRect(band.rect.width, band.rect.height, o,
                                                    {clip.x - band.rect.x, clip.y - band.rect.y, clip.width, clip.height});
                image_ = band.image.copy(part.x, part.y, part.width, part.height);
                return single(gridOf(image_, options, &placed_));
            }
    }
    // Decoded as convert decodes it for this placement (the part the glass
    // shows, or the smaller copy that every scaled placement shares), once;
    // a change of tone reuses it.
    const DecodePlan plan = header_.known ? planDecode(header_.width, header_.height, header_.orientation,
                                                       rule ? PlaceOptions{} : options.place)
                                          : DecodePlan{};
    for (const Decoded& d : decoded_)
        if (d.importRule == rule && d.plan == plan) {
            if (!d.error.empty()) return failed(path_, d.error);
            image_ = d.image;
            return single(gridOf(d.image, options, &placed_));
        }
    QImage image;
    PictureSource first = readImage(path_, options, false, &image);
    if (first.error.empty() && image.isNull()) return first;  // a bitmap's corner, read again each time
    const std::string prefix = path_ + ": ";
    decoded_.push_back({rule, plan, image,
                        first.error.rfind(prefix, 0) == 0 ? first.error.substr(prefix.size()) : first.error});
    image_ = image;
    return first;
}

PictureSource readPictureFile(const std::string& path, const PictureInputOptions& options,
                              bool allFrames) {
    if (path != "-") return readNamedFile(path, options, allFrames);
    // Standard input, a pipe as often as not, is copied into a file in
    // memory that every reader can take as a regular file. It is an image
    // known by its content unless --from says otherwise.
    PictureInputOptions fromInput = options;
    if (fromInput.from.empty()) fromInput.from = "image";
    const int fd = ::memfd_create("vitrolux-stdin", MFD_CLOEXEC);
    if (fd < 0) return failed("standard input", std::strerror(errno));
    std::string why;
    char buffer[65536];
    long long total = 0;
    for (ssize_t n; why.empty() && (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno != EINTR) why = std::strerror(errno);
        } else if ((total += n) > kMaxPictureFileBytes) {
            why = "more than " + std::to_string(kMaxPictureFileBytes >> 20) + " MB";
        } else if (::write(fd, buffer, static_cast<std::size_t>(n)) != n) {
            why = std::strerror(errno);
        }
    }
    const std::string copy = "/proc/self/fd/" + std::to_string(fd);
    PictureSource source = why.empty() ? readNamedFile(copy, fromInput, allFrames) : failed(copy, why);
    ::close(fd);
    if (source.error.rfind(copy, 0) == 0) source.error.replace(0, copy.size(), "standard input");
    return source;
}

namespace {

PictureSource readNamedFile(const std::string& path, const PictureInputOptions& options, bool allFrames) {
    const std::optional<FileKind> kind =
        options.from.empty() ? fileKindOfExtension(path) : fileKindFromName(options.from);

    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (kind.value_or(FileKind::Image)) {
    case FileKind::Picture: {
        // As LOAD reads it, with LOAD's messages; the system says why a
        // file cannot be opened.
        PixelGrid grid{};
        const int error = loadPictureFile(path, grid);
        if (error == ioerr::kFileNotOpen && !readBytes(path, 0, bytes, why)) return failed(path, why);
        if (error == ioerr::kReadPastEnd)
            return failed(path, "shorter than a picture file (" + std::to_string(kPictureFileBytes) + " bytes)");
        switch (error) {
        case 0: break;
        case ioerr::kFileNotFound: return failed(path, std::strerror(ENOENT));
        case ioerr::kAccessDenied: return failed(path, std::strerror(EACCES));
        case ioerr::kBadName: return failed(path, "not a usable file name");
        case ioerr::kTooManyOpen: return failed(path, std::strerror(EMFILE));
        default: return failed(path, "cannot be read (I/O error " + std::to_string(error) + ")");
        }
        return single(inverted(grid, options));
    }
    case FileKind::Listing:
    case FileKind::CArray: {
        if (!readBytes(path, kMaxTextBytes, bytes, why)) return failed(path, why);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return readPictureText(text, *kind, options, path, allFrames);
    }
    case FileKind::Raw: {
        if (!readBytes(path, kMaxShapeBytes + 1, bytes, why)) return failed(path, why);
        Layout layout = options.inLayout.value_or(Layout::Pcd8544);
        FrameSize frame;
        chooseShape(bytes.size(), options, layout, frame);
        const std::size_t size = frameSize(layout, frame);
        if (bytes.size() != size)
            return failed(path, (bytes.size() > size ? "more than " : std::to_string(bytes.size()) + " ") +
                                    std::string("bytes where ") + std::to_string(size) + " are needed (" +
                                    layoutName(layout) + " layout" +
                                    (options.inLayout ? ")" : "; name the file's layout with --in-layout)"));
        return single(inverted(unpackFrame(bytes, layout, frame), options));
    }
    default: break;
    }
    if (options.tileWidth > 0) return readSheet(path, options);
    // The window's bitmap import decodes only the top left corner: enough
    // unless the picture is turned or scaled, which needs all of it.
    const PlaceOptions corner{};
    if (pictureKindOf(path) == PictureKind::Bitmap && options.from.empty() && options.place == corner)
        return readBitmap(path, options);
    return readImage(path, options, allFrames);
}

}  // namespace

}  // namespace vitrolux
