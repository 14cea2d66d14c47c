// The folder of `replay --frames`: one PNG per distinct picture and
// frames.txt with every frame's file and time. frames.txt lists exactly the
// PNGs in the folder at any moment: a PNG is in place (written whole, then
// renamed) before its line is appended with one unbuffered write, and the
// frame PNGs of an earlier run are removed first. Only a death between
// those two steps leaves one PNG that the list does not name yet.
#pragma once

#include <cstdint>
#include <string>

#include "model/rgb_image.h"

namespace vitrolux {

class FrameFolder {
public:
    FrameFolder() = default;
    ~FrameFolder();
    FrameFolder(const FrameFolder&) = delete;
    FrameFolder& operator=(const FrameFolder&) = delete;

    // Creates the folder if needed, removes an earlier run's frame PNGs
    // and starts frames.txt empty. False with `error`.
    bool open(const std::string& dir, std::string& error);
    // A frame at `fs`: its picture is written when it differs from the
    // frame before. False with `error`.
    bool add(const RgbImage& picture, std::uint64_t fs, std::string& error);
    // frames.txt closed; false with `error` when it could not be written.
    bool close(std::string& error);

private:
    bool append(const std::string& line, std::string& error);

    std::string dir_;
    int list_ = -1;  // frames.txt, written line by line
    std::uint64_t written_ = 0;
    RgbImage last_;
    std::string lastName_;
};

}  // namespace vitrolux
