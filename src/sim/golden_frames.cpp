/*
 * Pairs the simulator's frames with reference files in a folder, and reports, rewrites or draws
 * their differences. Frame i (from 0) pairs with frameStem(i + 1) plus the first of .png, .pbm and
 * .txt that exists. compareFrames produces the FrameMismatch records that writeFrameDiffs and
 * framesDiffText then take; both index frames by number - 1, so they need the same frames vector
 * that compareFrames saw. Each scan past the last frame stops at the first missing number, so
 * references after a gap are not found.
 */
#include "sim/golden_frames.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/png_file.h"
#include "replay/time_text.h"
#include "sim/golden_diff.h"

namespace vitrolux {

namespace {

// The order is the priority: a .png hides a .pbm or .txt of the same frame.
constexpr const char* kForms[] = {".png", ".pbm", ".txt"};

std::string inFolder(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name; a folder that already ends in '/' gets no second slash.
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw: any failure to look reads as "no such file".
    return std::filesystem::is_regular_file(path, ec);
}

bool makeFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) return true;
    error = folder + ": " + ec.message();
    return false;
}

}  // namespace

std::string frameStem(std::size_t number) {
    char name[32];
    // Frame 3 gives "frame-00003"; numbers above 99999 simply get wider.
    std::snprintf(name, sizeof name, "frame-%05zu", number);
    return name;
}

std::string frameReference(const std::string& folder, std::size_t number) {
    for (const char* form : kForms) {
        const std::string path = inFolder(folder, frameStem(number) + form);
        if (exists(path)) return path;
    }
    return {};
}

bool compareFrames(const std::vector<KeptFrame>& frames, const std::string& folder,
                   std::vector<FrameMismatch>& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string reference = frameReference(folder, i + 1);
        if (reference.empty()) {
            // A frame with no reference is still a mismatch, with 0 pixels and an empty path.
            out.push_back({i + 1, 0, "", false});
            continue;
        }
        DarkDots expected{};
        // Stops at the first unreadable reference, leaving in `out` the mismatches found so far.
        if (!readGolden(reference, expected, error)) return false;
        const int differing = differingPixels(frames[i].dots, expected);
        if (differing != 0) out.push_back({i + 1, differing, reference, false});
    }
    // References past the last frame: frames the firmware no longer shows.
    for (std::size_t n = frames.size() + 1;; ++n) {
        const std::string reference = frameReference(folder, n);
        if (reference.empty()) break;
        out.push_back({n, 0, reference, true});
    }
    return true;
}

bool updateFrames(const std::vector<KeptFrame>& frames, const std::string& folder, std::string& error) {
    if (!makeFolder(folder, error)) return false;
    const std::string first = frameReference(folder, 1);
    // Every form in kForms is four characters long, so the last four characters of frame 1's path
    // are its form.
    const std::string form = first.empty() ? ".png" : first.substr(first.size() - 4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string reference = frameReference(folder, i + 1);
        // An unreadable reference is rewritten like one that differs.
        DarkDots expected{};
        std::string ignored;
        // The read error is ignored on purpose: any reference that fails to read or differs is
        // overwritten.
        if (!reference.empty() && readGolden(reference, expected, ignored) &&
            differingPixels(frames[i].dots, expected) == 0)
            continue;
        // A missing reference is created in the form chosen above.
        if (reference.empty()) reference = inFolder(folder, frameStem(i + 1) + form);
        if (!writeGolden(reference, frames[i].dots, error)) return false;
    }
    for (std::size_t n = frames.size() + 1;; ++n) {
        const std::string reference = frameReference(folder, n);
        if (reference.empty()) break;
        std::error_code ec;
        // The first file that cannot be removed ends the update, with its path in the error.
        if (!std::filesystem::remove(reference, ec)) {
            error = reference + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool writeFrameDiffs(const std::vector<KeptFrame>& frames, const std::vector<FrameMismatch>& mismatches,
                     const std::string& folder, std::string& error) {
    bool made = false;
    for (const FrameMismatch& m : mismatches) {
        // Only frames that have both a picture and a reference get a diff, and the folder is made
        // only when the first diff is needed.
        if (m.noFrame || m.reference.empty()) continue;
        if (!made && !makeFolder(folder, error)) return false;
        made = true;
        DarkDots expected{};
        if (!readGolden(m.reference, expected, error)) return false;
        const std::string path = inFolder(folder, frameStem(m.number) + ".diff.png");
        // m.number counts from 1, and frames from 0.
        if (!writePng(path, diffPicture(frames[m.number - 1].dots, expected), error)) return false;
    }
    return true;
}

std::string framesDiffText(const std::vector<KeptFrame>& frames, const std::vector<FrameMismatch>& mismatches,
                           const std::string& folder) {
    std::string text;
    const std::string count = std::to_string(frames.size());
    for (const FrameMismatch& m : mismatches) {
        if (m.noFrame) {
            text += m.reference + ": no such frame, the simulator showed " + count + "\n";
            continue;
        }
        const KeptFrame& frame = frames[m.number - 1];
        const std::string head = "frame " + std::to_string(m.number) + " of " + count + " at " + formatTime(frame.fs);
        if (m.reference.empty()) {
            // With no reference, the frame itself is printed so that it can be checked and saved
            // by hand.
            text += head + ": no reference " + inFolder(folder, frameStem(m.number)) + ".png (or .pbm, .txt)\n";
            text += goldenText(frame.dots);
            continue;
        }
        DarkDots expected{};
        std::string error;
        // A reference that no longer reads is reported on the frame's line rather than ending the
        // text.
        if (!readGolden(m.reference, expected, error)) {
            text += head + ": " + error + "\n";
            continue;
        }
        text += head + ": " + std::to_string(m.pixels) + (m.pixels == 1 ? " pixel differs" : " pixels differ") +
                " from " + m.reference + "\n";
        text += diffText(frame.dots, expected);
    }
    return text;
}

}  // namespace vitrolux
