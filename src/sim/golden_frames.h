// Every frame the simulator showed against a folder of reference pictures,
// one per frame: frame-00001.png, frame-00002.png, ... (each may be a PBM
// or the text form instead: .pbm, .txt), the names of `replay --frames`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/golden_file.h"

namespace vitrolux {

struct KeptFrame {
    std::uint64_t fs = 0;
    DarkDots dots{};
};

// A frame that differs from its reference, has none, or a reference past
// the last frame.
struct FrameMismatch {
    std::size_t number = 0;  // from 1
    int pixels = 0;          // differing; 0 where one side is missing
    std::string reference;   // the reference's path, "" where there is none
    bool noFrame = false;    // a reference past the last frame
};

// "frame-00003"
std::string frameStem(std::size_t number);
// The reference of frame `number` in `folder`: the first of .png, .pbm and
// .txt that exists, else "".
std::string frameReference(const std::string& folder, std::size_t number);

// The frames that differ, in order. False with `error` for a reference
// that cannot be read.
bool compareFrames(const std::vector<KeptFrame>& frames, const std::string& folder,
                   std::vector<FrameMismatch>& out, std::string& error);
// Rewrites the references that differ or are missing (in the form of
// frame 1's reference, else PNG) and removes those past the last frame.
bool updateFrames(const std::vector<KeptFrame>& frames, const std::string& folder, std::string& error);
// A diff picture per frame that differs from its reference, named after
// the frame, in `folder` (made if missing).
bool writeFrameDiffs(const std::vector<KeptFrame>& frames, const std::vector<FrameMismatch>& mismatches,
                     const std::string& folder, std::string& error);
// Each mismatch in words, the frame with its differences marked.
std::string framesDiffText(const std::vector<KeptFrame>& frames, const std::vector<FrameMismatch>& mismatches,
                           const std::string& folder);

}  // namespace vitrolux
