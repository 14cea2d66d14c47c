// The C interface's reference pictures: the picture as text, comparison
// with a reference file, and the update mode that rewrites references.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "files/png_file.h"
#include "sim/golden_diff.h"
#include "sim/golden_file.h"
#include "sim/golden_frames.h"
#include "sim/sim_handle.h"
#include "vitrolux/sim.h"

namespace {

using vitrolux::DarkDots;

// One byte per cell, 1 dark, taken from a snapshot that first settles the replay.
DarkDots drivenDots(const vx_sim* sim) {
    DarkDots dots{};
    sim->module.drivenPixels(dots.data());
    return dots;
}

// As many whole lines of `all` as fit, NUL-terminated; how many in all.
std::size_t copyWholeLines(const std::string& all, char* text, std::size_t size) {
    std::size_t lines = 0, fitted = 0;
    for (std::size_t at = 0; at < all.size();) {
        // `fitted == at` makes `fitted` grow only while every earlier line fitted, so the copy is
        // always a prefix of whole lines.
        const std::size_t end = all.find('\n', at) + 1;  // every line ends in '\n'
        ++lines;
        // Example: "ab\ncd\n" with size 6 fits the first line (end 3 < 6) but not the second (end
        // 6 is not < 6), so "ab\n" is copied and 2 is returned.
        if (fitted == at && end < size) fitted = end;  // room for the NUL too
        at = end;
    }
    // The line count is taken in any case, so a NULL buffer or size 0 just returns how many lines
    // there are.
    if (text != nullptr && size > 0) {
        std::memcpy(text, all.data(), fitted);
        text[fitted] = '\0';
    }
    return lines;
}

bool updateAsked(int flags) {
    if ((flags & VX_GOLDEN_UPDATE) != 0) return true;
    const char* env = std::getenv("VITROLUX_UPDATE_GOLDEN");
    // Any non-empty value other than "0" turns update mode on, for example "1" or "yes".
    return env != nullptr && env[0] != '\0' && std::strcmp(env, "0") != 0;
}

// Runs `f`, which returns false with `error` set; an exception (out of
// memory) becomes the error text as well.
template <class F>
bool attempt(const vx_sim* sim, F&& f) {
    std::string error;
    try {
        // Only a false return or an exception sets the handle's error; a true return leaves
        // whatever error text the callee set.
        if (f(error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    sim->module.setError(error);
    return false;
}

long compare(const vx_sim* sim, const char* reference, const char* diffPng, int flags) {
    const DarkDots actual = drivenDots(sim);
    DarkDots expected{};
    std::string readError;
    const bool read = vitrolux::readGolden(reference, expected, readError);
    // -1 marks an unreadable reference, so in update mode a missing or broken reference is written
    // too.
    const int differing = read ? vitrolux::differingPixels(actual, expected) : -1;
    if (updateAsked(flags)) {
        // Only a reference that differs is rewritten, so that an update
        // leaves the others' files (and their history) as they are.
        if (differing == 0) return 0;
        return attempt(sim, [&](std::string& e) { return vitrolux::writeGolden(reference, actual, e); }) ? 0 : -1;
    }
    // Without update mode an unreadable reference is an error, not a count.
    if (!read) {
        sim->module.setError(readError);
        return -1;
    }
    // The diff picture is written only when the reference was read and `differing` is positive; a
    // failed write turns the result into -1.
    if (differing != 0 && diffPng != nullptr &&
        !attempt(sim, [&](std::string& e) {
            return vitrolux::writePng(diffPng, vitrolux::diffPicture(actual, expected), e);
        }))
        return -1;
    return differing;
}

// The kept frames, or false with the error when some were not kept.
bool keptFrames(const vx_sim* sim, const std::vector<vitrolux::KeptFrame>*& frames, std::string& error) {
    frames = &sim->module.frames();
    // Comparing needs every shown frame; if more were shown than kept, the comparison fails with
    // the counts.
    if (sim->module.framesShown() <= frames->size()) return true;
    error = "the simulator keeps the pictures of the first " + std::to_string(frames->size()) + " frames; " +
            std::to_string(sim->module.framesShown()) + " were shown";
    return false;
}

long compareFrames(const vx_sim* sim, const char* folder, const char* diffFolder, int flags) {
    // Stays -1 unless the lambda reaches a success, whatever error text `attempt` sets.
    long result = -1;
    attempt(sim, [&](std::string& e) {
        const std::vector<vitrolux::KeptFrame>* frames = nullptr;
        if (!keptFrames(sim, frames, e)) return false;
        if (updateAsked(flags)) {
            if (!vitrolux::updateFrames(*frames, folder, e)) return false;
            // In update mode, rewritten references count as a match and return 0.
            result = 0;
            return true;
        }
        std::vector<vitrolux::FrameMismatch> mismatches;
        if (!vitrolux::compareFrames(*frames, folder, mismatches, e)) return false;
        if (diffFolder != nullptr && !vitrolux::writeFrameDiffs(*frames, mismatches, diffFolder, e)) return false;
        // The result is the number of frames that differ; a NULL `diffFolder` only skips writing
        // the diff pictures.
        result = static_cast<long>(mismatches.size());
        return true;
    });
    return result;
}

}  // namespace

extern "C" {

size_t vx_sim_text(const vx_sim* sim, char* text, size_t size) {
    // The buffer is emptied first, so any failure leaves an empty string.
    if (text != nullptr && size > 0) text[0] = '\0';
    if (sim == nullptr) return 0;
    std::size_t lines = 0;
    attempt(sim, [&](std::string&) {
        // `attempt` turns out-of-memory while building the text into the handle's error and leaves
        // `lines` at 0.
        lines = copyWholeLines(vitrolux::goldenText(drivenDots(sim)), text, size);
        return true;
    });
    return lines;
}

long vx_sim_compare(const vx_sim* sim, const char* reference, const char* diff_png, int flags) {
    if (sim == nullptr) return -1;
    if (reference == nullptr) {
        sim->module.setError("vx_sim_compare: no reference path");
        return -1;
    }
    long result = -1;
    attempt(sim, [&](std::string&) {
        // The lambda always reports success, so an error text that `compare` sets stays in place,
        // and `result` carries its -1.
        result = compare(sim, reference, diff_png, flags);
        return true;
    });
    return result;
}

size_t vx_sim_diff_text(const vx_sim* sim, const char* reference, char* text, size_t size) {
    if (text != nullptr && size > 0) text[0] = '\0';
    if (sim == nullptr) return 0;
    if (reference == nullptr) {
        sim->module.setError("vx_sim_diff_text: no reference path");
        return 0;
    }
    std::size_t lines = 0;
    attempt(sim, [&](std::string& e) {
        DarkDots expected{};
        // An unreadable reference gives the read error and 0 lines.
        if (!vitrolux::readGolden(reference, expected, e)) return false;
        lines = copyWholeLines(vitrolux::diffText(drivenDots(sim), expected), text, size);
        return true;
    });
    return lines;
}

long vx_sim_compare_frames(const vx_sim* sim, const char* folder, const char* diff_folder, int flags) {
    if (sim == nullptr) return -1;
    if (folder == nullptr) {
        sim->module.setError("vx_sim_compare_frames: no reference folder");
        return -1;
    }
    // Unlike the other calls, a NULL `diff_folder` is allowed and skips writing diff pictures.
    return compareFrames(sim, folder, diff_folder, flags);
}

size_t vx_sim_frames_diff_text(const vx_sim* sim, const char* folder, char* text, size_t size) {
    if (text != nullptr && size > 0) text[0] = '\0';
    if (sim == nullptr) return 0;
    if (folder == nullptr) {
        sim->module.setError("vx_sim_frames_diff_text: no reference folder");
        return 0;
    }
    std::size_t lines = 0;
    attempt(sim, [&](std::string& e) {
        const std::vector<vitrolux::KeptFrame>* frames = nullptr;
        if (!keptFrames(sim, frames, e)) return false;
        std::vector<vitrolux::FrameMismatch> mismatches;
        if (!vitrolux::compareFrames(*frames, folder, mismatches, e)) return false;
        // The frames assertion calls this first with a NULL buffer to learn the line count, then
        // sizes its buffer from that count.
        lines = copyWholeLines(vitrolux::framesDiffText(*frames, mismatches, folder), text, size);
        return true;
    });
    return lines;
}

}  // extern "C"
