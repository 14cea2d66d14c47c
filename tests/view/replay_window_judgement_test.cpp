// One judgement everywhere: the replay window plays a capture through the
// replay command's engine, so for every firmware under every capture
// condition it shows the same findings, rules not judged and notes, and
// the same picture, as `vitrolux replay`; the simulator, fed the same line
// changes, says the same of an exact capture.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "firmware_capture.h"
#include "pcd8544/glass_picture.h"
#include "replay/capture_file.h"
#include "replay/capture_recording.h"
#include "test_folder.h"
#include "traffic_cases.h"
#include "view/findings_view.h"
#include "view/replay_window.h"
#include "vitrolux/sim.h"

namespace vitrolux::testing {
namespace {

class WindowJudgement : public ::testing::TestWithParam<CapturedFirmware> {};

TEST_P(WindowJudgement, SameFindingsAndPictureAsTheReplay) {
    const CapturedFirmware& c = GetParam();
    const Capture cap = capture(c.fw, c.cond);
    const Replayed r = replayText(cap.vcd);
    ASSERT_EQ(r.error, "");
    const std::string path = testPath(caseName(c) + ".vcd");
    std::ofstream(path, std::ios::binary) << cap.vcd;

    ReplayWindow window;
    QString error;
    ASSERT_TRUE(window.load(QString::fromStdString(path), error)) << error.toStdString();
    window.seek(window.durationFs());
    const std::string report = r.findings.report(0);
    for (int k = 0; k < kFindingKinds; ++k) {
        const auto kind = static_cast<FindingKind>(k);
        EXPECT_EQ(window.findings().entry(kind).count, r.findings.entry(kind).count) << findingTitle(kind) << "\n"
                                                                                      << report;
        EXPECT_EQ(window.findings().entry(kind).firstFs, r.findings.entry(kind).firstFs) << findingTitle(kind);
        EXPECT_EQ(window.findings().undecidedCount(kind), r.findings.undecidedCount(kind)) << findingTitle(kind);
    }
    for (int k = 0; k < kNoteKinds; ++k)
        EXPECT_EQ(window.findings().noteEntry(static_cast<NoteKind>(k)).count,
                  r.findings.noteEntry(static_cast<NoteKind>(k)).count)
            << noteTitle(static_cast<NoteKind>(k));
    // The panel: a line per finding, rule not judged and note, each finding
    // with its count.
    const QStringList& lines = window.findingsView().lines();
    EXPECT_EQ(static_cast<std::size_t>(lines.size()), r.findings.items(0).size()) << lines.join('\n').toStdString();
    int findingLines = 0;
    for (const QString& line : lines) findingLines += line.startsWith(QStringLiteral("Constat : "));
    int kinds = 0;
    for (int k = 0; k < kFindingKinds; ++k) kinds += r.findings.entry(static_cast<FindingKind>(k)).count != 0;
    EXPECT_EQ(findingLines, kinds);

    // The picture: the module's registers and RAM as the replay ends with
    // them, and the glass drawn from them.
    EXPECT_EQ(window.module().supplied(), r.end.supplied);
    EXPECT_EQ(window.module().defined(), r.end.defined);
    if (r.end.supplied && r.end.defined) {
        EXPECT_EQ(window.module().registers(), r.end.registers);
        EXPECT_EQ(window.module().ram(), r.end.ram);
    }
    GlassImage shown, replayed;
    window.module().renderGlass(shown);
    renderGlass({r.end.supplied, r.end.defined, &r.end.registers, &r.end.ram, glass::kVth}, replayed);
    EXPECT_TRUE(shown == replayed);
    // A clean firmware's picture, pixel by pixel, wherever the capture
    // carries it.
    if (c.fw == kClean && c.cond != k1MHz) {
        const std::vector<std::uint8_t> ram = ramFor(picturePixels());
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 84; ++x) {
                const bool dark = (ram[static_cast<std::size_t>((y / 8) * 84 + x)] >> (y % 8)) & 1;
                const bool on = (window.module().ram()[static_cast<std::size_t>((y / 8) * 84 + x)] >> (y % 8)) & 1;
                wrong += on != dark;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A board that ties SCE low needs --map, which only the command takes.
INSTANTIATE_TEST_SUITE_P(FirmwareByCapture, WindowJudgement,
                         ::testing::ValuesIn(everyFirmwareUnder({kExact, k24MHz, k1MHz, kFourChannels, kNoVdd,
                                                                  kMidStream})),
                         [](const auto& row) { return caseName(row.param); });

// The simulator, given the line changes of an exact capture one by one,
// finds what replay finds, in the same words, and shows the same picture.
TEST(SimulatorJudgement, SameFindingsAndPictureAsTheReplay) {
    for (const Fw fw : {kClean, kResetDeleted, kResetTooShort, kResOnWrongPin, kDeadClock, kNoChipEnable}) {
        const Capture cap = capture(fw, kExact);
        const Replayed r = replayText(cap.vcd);
        ASSERT_EQ(r.error, "");
        CaptureRecording rec;
        CaptureFile file;
        std::string error;
        ASSERT_TRUE(file.openText(cap.vcd, "capture", {}, error)) << error;
        ASSERT_TRUE(file.play(rec, error)) << error;
        vx_sim* sim = vx_sim_new();
        ASSERT_NE(sim, nullptr);
        for (std::size_t i = 0; i < rec.times.size(); ++i) vx_sim_lines(sim, rec.times[i] / 1000000, rec.lines[i]);
        vx_sim_lines(sim, file.endFs() / 1000000, rec.lines.empty() ? 0u : rec.lines.back());
        std::string said(1 << 16, '\0');
        vx_sim_findings(sim, said.data(), said.size());
        said.resize(std::strlen(said.c_str()));
        std::string expected;
        for (const ReplayFindings::Item& item : r.findings.items(0))
            if (item.what == ReplayFindings::Class::Finding) expected += item.text + "\n";
        EXPECT_EQ(said, expected) << kFirmwareNames[fw];
        std::vector<std::uint8_t> pixels(4032);
        vx_sim_pixels(sim, pixels.data());
        const RgbImage picture = drivenPicture(r.end);
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) wrong += (pixels[i] != 0) != (picture.pixels[i] == 0);
        EXPECT_EQ(wrong, 0) << kFirmwareNames[fw];
        vx_sim_free(sim);
    }
}

}  // namespace
}  // namespace vitrolux::testing
