// The choices that turn a picture file into the module's 504 bytes: how a
// picture is turned and placed on the 84 x 48 glass, how grey becomes dark
// or light, and the order of the bytes.
#pragma once

#include <optional>
#include <string>

namespace vitrolux {

// Byte order of a frame in C arrays and raw files (84 x 48: 504 bytes).
enum class Layout {
    Pcd8544,   // byte i: column i mod 84 of bank i div 84, bit 0 at the top (LCD_Ram)
    Vertical,  // byte i: bank i mod 6 of column i div 6 (the controller's vertical addressing)
    RowsMsb,   // row after row, 11 bytes a row, leftmost pixel in bit 7 (Adafruit GFX)
    RowsLsb,   // the same with the leftmost pixel in bit 0 (XBM's order, u8g2)
    Tiles,     // 8 x 8 tiles row after row, each 8 column bytes, bit 0 at the top (u8x8)
};

enum class Dither { None, Bayer4, Bayer8, Floyd, Atkinson };

// How a picture of any size lands on the 84 x 48 glass.
enum class Placement {
    Crop,     // unscaled, top left corner on the glass's, light outside
    Fit,      // scaled to fit with its aspect kept, centred, light around
    Stretch,  // scaled to 84 x 48
    Center,   // unscaled, centred, light around
};

enum class Flip { None, Horizontal, Vertical };

struct PlaceOptions {
    int rotate = 0;  // clockwise: 0, 90, 180 or 270
    Flip flip = Flip::None;
    Placement placement = Placement::Crop;
    // The box at the glass's top left that fit, stretch and center fill:
    // the whole glass, or a sprite's size.
    int boxWidth = 84, boxHeight = 48;
    bool operator==(const PlaceOptions&) const = default;
};

struct ToneOptions {
    double thresholdPercent = 50;  // dark below this luminance
    Dither dither = Dither::None;
    bool invert = false;
    bool operator==(const ToneOptions&) const = default;
};

// How an input picture becomes the 84 x 48 pixels (convert and send).
struct PictureInputOptions {
    std::string from;  // the input's kind when its extension does not say it
    // The byte order of a C array or .bin read; without it a C array's
    // recorded layout, else pcd8544.
    std::optional<Layout> inLayout;
    // The frame size of a C array or .bin read; 0 x 0: the size a C array
    // records, else the common size its length fits (84 x 48 first).
    int inWidth = 0, inHeight = 0;
    PlaceOptions place;
    ToneOptions tone;
    // A sheet cut into cells of this size, each placed and toned as a
    // picture of its own; 0 x 0 takes the picture whole.
    int tileWidth = 0, tileHeight = 0;
};

}  // namespace vitrolux
