/* GoogleTest assertions on libvitrolux-sim's picture, header only:
 *
 *     EXPECT_SIM_MATCHES_GOLDEN(sim, "golden/hello.txt");
 *     ASSERT_SIM_MATCHES_GOLDEN(sim, "golden/hello.png");
 *
 * compare the simulator's picture with a reference picture (PNG, PBM or the
 * text form; see vx_sim_compare). A failure says how many pixels differ and
 * where a diff picture was written, and prints the picture as text and the
 * same with the differences marked, so that it reads in a CI log without an
 * image viewer. The diff picture goes to $VITROLUX_GOLDEN_DIFF_DIR, else to
 * GoogleTest's temporary folder, named after the reference
 * ("hello.txt.diff.png"). With VITROLUX_UPDATE_GOLDEN=1 the references are
 * rewritten instead (vx_sim_compare's update mode).
 *
 *     EXPECT_SIM_FRAMES_MATCH_GOLDEN(sim, "golden/menu");
 *
 * compares every frame with its reference in the folder (frame-00001.png,
 * ...; see vx_sim_compare_frames) and prints each frame that differs with
 * its differences marked; the diff pictures go to a folder named after the
 * references' ("menu.diff") in the same place as above.
 */
#ifndef VITROLUX_SIM_GTEST_H
#define VITROLUX_SIM_GTEST_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vitrolux/sim.h"

namespace vitrolux_sim_gtest {

inline std::string diffPathFor(const std::string& reference) {
    const char* folder = std::getenv("VITROLUX_GOLDEN_DIFF_DIR");
    std::string path = folder != nullptr && folder[0] != '\0' ? std::string(folder) : ::testing::TempDir();
    if (!path.empty() && path.back() != '/') path += '/';
    return path + reference.substr(reference.find_last_of('/') + 1) + ".diff.png";
}

// A text call's whole text (48 lines of 85 bytes, with room to spare).
template <class Get>
std::string wholeText(Get get) {
    std::vector<char> text(8192);
    get(text.data(), text.size());
    return text.data();
}

inline ::testing::AssertionResult simMatchesGolden(const char* simExpr, const char* referenceExpr, const vx_sim* sim,
                                                   const std::string& reference) {
    const std::string diff = diffPathFor(reference);
    const long differing = vx_sim_compare(sim, reference.c_str(), diff.c_str(), 0);
    if (differing == 0) return ::testing::AssertionSuccess();
    if (differing < 0)
        return ::testing::AssertionFailure() << simExpr << " not compared with " << referenceExpr << ": "
                                             << vx_sim_error(sim);
    const std::string picture = wholeText([&](char* t, size_t n) { vx_sim_text(sim, t, n); });
    const std::string marked = wholeText([&](char* t, size_t n) { vx_sim_diff_text(sim, reference.c_str(), t, n); });
    return ::testing::AssertionFailure()
           << "the picture of " << simExpr << " differs from " << reference << " in " << differing
           << (differing == 1 ? " pixel" : " pixels") << " (diff picture: " << diff << ")\n"
           << "the picture ('#' dark, '.' clear):\n"
           << picture << "the differences ('+' dark here and clear in the reference, '-' the other way round):\n"
           << marked << "VITROLUX_UPDATE_GOLDEN=1 takes the picture as the new reference";
}

inline ::testing::AssertionResult simFramesMatchGolden(const char* simExpr, const char* folderExpr,
                                                       const vx_sim* sim, const std::string& folder) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const std::string diff = diffPathFor(name);
    const std::string diffFolder = diff.substr(0, diff.size() - 4);  // "menu.diff"
    const long differing = vx_sim_compare_frames(sim, folder.c_str(), diffFolder.c_str(), 0);
    if (differing == 0) return ::testing::AssertionSuccess();
    if (differing < 0)
        return ::testing::AssertionFailure() << "the frames of " << simExpr << " not compared with " << folderExpr
                                             << ": " << vx_sim_error(sim);
    const size_t lines = vx_sim_frames_diff_text(sim, folder.c_str(), nullptr, 0);
    std::vector<char> text(lines * (86 + 2 * folder.size()) + 4096);
    vx_sim_frames_diff_text(sim, folder.c_str(), text.data(), text.size());
    return ::testing::AssertionFailure()
           << differing << (differing == 1 ? " frame" : " frames") << " of " << simExpr << " differ from " << folder
           << " (diff pictures: " << diffFolder << ")\n"
           << text.data() << "VITROLUX_UPDATE_GOLDEN=1 takes the frames as the new references";
}

}  // namespace vitrolux_sim_gtest

#define EXPECT_SIM_MATCHES_GOLDEN(sim, reference) \
    EXPECT_PRED_FORMAT2(::vitrolux_sim_gtest::simMatchesGolden, sim, reference)
#define ASSERT_SIM_MATCHES_GOLDEN(sim, reference) \
    ASSERT_PRED_FORMAT2(::vitrolux_sim_gtest::simMatchesGolden, sim, reference)

#define EXPECT_SIM_FRAMES_MATCH_GOLDEN(sim, folder) \
    EXPECT_PRED_FORMAT2(::vitrolux_sim_gtest::simFramesMatchGolden, sim, folder)
#define ASSERT_SIM_FRAMES_MATCH_GOLDEN(sim, folder) \
    ASSERT_PRED_FORMAT2(::vitrolux_sim_gtest::simFramesMatchGolden, sim, folder)

#endif /* VITROLUX_SIM_GTEST_H */
