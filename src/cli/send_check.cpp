/*
 * Runs the bring-up check of a module: after switching it on it shows three fixed pictures, each
 * with a hint on standard output and a pause, then steps through contrastSweep's settings on the
 * checker; with --keep it instead shows and stores one chosen setting. Every step tests goOn and
 * sayStep, so a closed port, a stop or a closed output ends the run early with kExitOk. Only a bad
 * --keep value or a failure to store it gives another code.
 */
#include "cli/send_check.h"

#include <cstdio>

#include "cli/exit_codes.h"
#include "devices/kept_contrast.h"
#include "lcdlink/bring_up.h"
#include "lcdlink/send_sequence.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux {

namespace {

// A picture and the hint said while it shows; the table below is walked in order.
struct PictureStep {
    BringUpPicture picture;
    const char* words;
};

// What to look for at each picture, and what it means when it is not so.
constexpr PictureStep kPictureSteps[] = {
    {BringUpPicture::AllDark,
     "step 1 of 3, all pixels dark: if the glass stays clear, check the supply (VDD and GND), "
     "then the wiring of RES, SCE, D/C, SCLK and SDIN; a faint grey is a contrast too low, which the "
     "sweep below finds"},
    {BringUpPicture::AllClear,
     "step 2 of 3, all pixels clear: pixels that stay dark mean a contrast too high; if step 1 "
     "showed nothing either, the module is not reached"},
    {BringUpPicture::Checker,
     "step 3 of 3, a checkerboard of 4-pixel squares, dark at the top left: gaps, stripes or a "
     "shifted pattern point to SDIN, SCLK or D/C (a loose wire, or two swapped)"},
};

// Returns the code it is given, so callers can write `return fail(...)`.
int fail(int code, const std::string& what) {
    std::fprintf(stderr, "vitrolux send: %s\n", what.c_str());
    return code;
}

// Shows the checker at the chosen setting, keeps it and holds it a step.
int keepSetting(Workbench& bench, const SendOptions& s, const std::string& device, const CheckRig& rig) {
    ContrastSetting setting;
    // A bad --keep text is refused before anything more is sent to the module.
    if (const std::string e = parseContrastSetting(s.keep, setting); !e.empty()) return fail(kExitUsage, "--keep " + e);
    Set_Contrast_And_Bias(bench.lines, setting);
    Show_Bring_Up_Picture(bench, BringUpPicture::Checker);
    std::string error;
    // The setting is stored only after the checker has been shown with it.
    if (!keepContrast(rig.keptFile, device, setting, error)) return fail(kExitUsage, "--keep " + error);
    // The pause comes only when the line was written; a closed output skips it and still returns
    // kExitOk.
    if (sayStep("kept for " + device + " in " + rig.keptFile + ": " + settingWords(setting.vop, setting.bs) +
                "; send and the window start from it"))
        rig.pause(s.stepMs);
    return kExitOk;
}

}  // namespace

bool sayStep(const std::string& line) {
    // A non-negative result is fputs's success; the flush makes a pipe see the line at once and
    // also reveals a closed output.
    return std::fputs((line + "\n").c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

std::string vopWords(std::uint8_t vop) {
    char volts[16];
    std::snprintf(volts, sizeof volts, "%.2f", vlcd(vop));
    return "Vop " + std::to_string(vop) + " (VLCD " + volts + " V)";
}

std::string biasWords(std::uint8_t bs) {
    return "bias 1/" + std::to_string(biasDivisor(bs)) + " (BS " + std::to_string(bs) + ")";
}

std::string settingWords(std::uint8_t vop, std::uint8_t bs) { return vopWords(vop) + ", " + biasWords(bs); }

int runBringUp(Workbench& bench, const SendOptions& s, const std::string& device, const CheckRig& rig) {
    const auto goOn = [&bench, &rig] { return bench.portOpen() && !rig.stopped(); };
    switchOnForPictures(bench, {});
    // If the port was lost or a stop came while switching on, nothing is shown and the run still
    // ends with kExitOk.
    if (!goOn()) return kExitOk;
    if (!s.keep.empty()) return keepSetting(bench, s, device, rig);
    // A default ContrastSetting supplies the numbers named for the initialisation.
    const ContrastSetting start;
    if (!sayStep("switched on: supply, reset pulse, initialisation at " + settingWords(start.vop, start.bs)))
        return kExitOk;
    for (const PictureStep& step : kPictureSteps) {
        Show_Bring_Up_Picture(bench, step.picture);
        if (!goOn() || !sayStep(step.words)) return kExitOk;
        rig.pause(s.stepMs);
        if (!goOn()) return kExitOk;
    }
    // `s.bias` selects the sweep; its size is said first and each position reads as i/n, such as
    // 3/40 for the third of forty.
    const std::vector<ContrastSetting> positions = contrastSweep(s.bias);
    if (!sayStep("contrast sweep, " + std::to_string(positions.size()) +
                 " positions on the checkerboard: note the one where the dark squares are darkest "
                 "while the clear ones stay clear"))
        return kExitOk;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const ContrastSetting& p = positions[i];
        Set_Contrast_And_Bias(bench.lines, p);
        // The setting is sent before its line is said, so the glass already shows what the words
        // name.
        if (!goOn() || !sayStep(std::to_string(i + 1) + "/" + std::to_string(positions.size()) + ": " +
                                settingWords(p.vop, p.bs)))
            return kExitOk;
        rig.pause(s.stepMs);
        if (!goOn()) return kExitOk;
    }
    // The result is not checked: this is the last line, and the run ends with kExitOk either way.
    sayStep("keep the best with: vitrolux send --check " + device + " --keep VOP,BS");
    return kExitOk;
}

}  // namespace vitrolux
