// Reads the pictures that convert and send take: picture files, listings,
// C arrays and raw frames by our own readers, every other image through
// Qt (QtGui alone: no display needed).
#pragma once

#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "convert/array_shapes.h"
#include "convert/decode_plan.h"
#include "convert/picture_steps.h"
#include "convert/placement.h"
#include "files/file_kind.h"
#include "model/picture.h"

namespace vitrolux {

struct PictureFrame {
    PixelGrid grid{};
    int delayMs = 0;  // an animation's own delay before the next frame; 0 none
};

struct PictureSource {
    std::vector<PictureFrame> frames;  // at least one when there is no error
    std::string error;                 // one line: what cannot be read and why
};

// An image becomes pixels by the window's import rule (over white by
// alpha, dark below half luminance, top left 84 x 48, light outside) when
// the options keep their defaults, otherwise by placement and tone. With
// `allFrames` every frame of an animation, else the first.
PictureSource readPictureFile(const std::string& path, const PictureInputOptions& options,
                              bool allFrames);

// True when the options leave images to the window's import rule.
bool usesImportRule(const PictureInputOptions& options);

// The pixels of an image already decoded, by the same rule as above.
PixelGrid imageToGrid(const QImage& image, const PictureInputOptions& options);

// The common shapes whose length a C array or .bin file at `path` fits,
// the likeliest first, when it records none of its own (`from` as
// --from); empty for any other file.
std::vector<ArrayShape> foreignArrayShapes(const std::string& path, const std::string& from);

// A listing (`kind` Listing) or C array (CArray) given as text, read as
// those files are; `what` names it in the error. A C array of several
// frames gives them all with `allFrames`, else its first.
PictureSource readPictureText(std::string_view text, FileKind kind,
                              const PictureInputOptions& options, const std::string& what,
                              bool allFrames = false);

// A picture's size and its file's orientation, as its header gives them.
struct PictureHeader {
    bool known = false;
    int width = 0, height = 0;  // the file's own pixels, before the orientation
    FileOrientation orientation;
};

// A picture opened for the window's import and its preview, giving what
// readPictureFile(path, options, false) would, pixel for pixel. At the
// first call the image is decoded as convert decodes it, and so are the
// parts that crop and center show at every turn (by the decoder that
// convert uses for such a part); the smaller copy for fit and stretch is
// one for every scaled placement. Each decode is kept, and so is the
// light of each placement, so that a change of placement, turn, mirror,
// threshold, dithering or inversion costs no decoding. Our own formats
// and a bitmap's corner are quick to read again.
class OpenedPicture {
public:
    explicit OpenedPicture(std::string path);
    // A picture already in memory (the clipboard's); `what` names it.
    OpenedPicture(const QImage& image, std::string what);

    PictureSource pixels(const PictureInputOptions& options);
    const std::string& name() const { return path_; }
    // The image last decoded by pixels(); null before.
    const QImage& image() const { return image_; }
    // The picture's own size as its header gives it (after its EXIF
    // turn); invalid for our own formats and what cannot be read.
    QSize pictureSize() const;

private:
    struct Decoded {
        bool importRule = false;
        DecodePlan plan;
        QImage image;
        std::string error;  // the reason, without the name
    };
    struct Band {
        PixelRect rect;  // in the file's pixels
        QImage image;
    };
    void open(const std::string& from);

    std::string path_;
    bool fromFile_;
    QImage image_;
    bool opened_ = false;
    std::string decodedFrom_;
    PictureHeader header_;
    std::vector<Band> bands_;
    std::vector<Decoded> decoded_;
    // The light of each placement made so far.
    std::vector<std::pair<PlaceOptions, LightImage>> placed_;
};

}  // namespace vitrolux
