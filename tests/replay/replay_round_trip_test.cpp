// A --trace of the bench's own actions replays to the glass and RAM that
// the live virtual module had, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "firmware_capture.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/vcd_trace.h"
#include "lcdlink/workbench.h"
#include "pcd8544/virtual_module.h"
#include "replay/capture_file.h"
#include "scroll/scroll_step.h"
#include "text/text_render.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

struct LiveFrame {
    GlassImage glass;
    LcdRam ram;
};

// One time line for the trace's stamps and the bench's waits: each write
// takes 1 us, each tick read 1 ms. Whenever the bench has been quiet for
// more than the replay's frame gap, what the live module shows then is a
// frame.
class BenchClock : public MicrosecondClock, public TickSource {
public:
    std::uint64_t nowUs() override {
        lastWriteUs_ = ++us_;
        return us_;
    }
    std::uint32_t tickMs() override {
        us_ += 1000;
        if (us_ - lastWriteUs_ > 2000) look();
        return static_cast<std::uint32_t>(us_ / 1000);
    }
    // Between two actions: a pause of 20 ms.
    void pause() {
        us_ += 20000;
        look();
    }
    // Time passes, nobody looks.
    void skip(std::uint64_t us) { us_ += us; }

    VirtualModule* module = nullptr;
    std::vector<LiveFrame> frames;

private:
    void look() {
        LiveFrame f;
        module->renderGlass(f.glass);
        f.ram = module->ram();
        if (frames.empty() || frames.back().glass != f.glass) frames.push_back(f);
    }
    std::uint64_t us_ = 0;
    std::uint64_t lastWriteUs_ = 0;
};

TEST(ReplayRoundTrip, TraceOfEveryActionReplaysToTheLiveGlassAndRam) {
    BenchClock clock;
    Workbench bench(clock);
    auto device = std::make_unique<VirtualModule>();
    clock.module = device.get();
    bench.VicLPT.setDevice(1, std::move(device));
    const std::string path = testing::testPath("round_trip.vcd");
    VcdTrace trace(path, clock);
    ASSERT_TRUE(trace.isOpen()) << trace.error();
    bench.VicLPT.setDataObserver(&trace);
    ASSERT_TRUE(Open_Port(bench, 1));
    clock.skip(20000);  // all lines low: nothing to see yet

    Power_On_Module(bench);  // supply, reset, init and the greeting
    clock.pause();
    Set_Text_Pos(bench.picture, 2, 5);  // typing
    Draw_Text(bench.picture, 1, "Abc");
    Upload_Frame(bench.lines, bench.picture.LCD_Ram);
    clock.pause();
    bench.picture.Pixel_Grid.fill(1);  // fill
    Send_Picture(bench);
    clock.pause();
    bench.picture.Pixel_Grid.fill(0);
    for (int x = 0; x < kColumns; x += 3) bench.picture.Pixel_Grid[cellIndex(x, x % kRows)] = 1;
    Send_Picture(bench);
    clock.pause();
    for (std::uint8_t dir = 0; dir < 4; ++dir) {  // scroll, every direction
        Scroll_Step(bench.picture.Pixel_Grid, dir);
        Send_Picture(bench);
        clock.pause();
    }
    Set_Contrast(bench.lines, 40);  // contrast
    clock.pause();
    Set_Contrast(bench.lines, 90);
    clock.pause();
    Send_Byte(bench.lines, cmd::FunctionPowerDown, kCommand);  // power-down
    clock.pause();
    Send_Byte(bench.lines, cmd::FunctionBasic, kCommand);
    clock.pause();
    Lines_Off(bench);  // power-off
    clock.pause();
    ASSERT_TRUE(trace.close()) << trace.error();
    ASSERT_GE(clock.frames.size(), 12u);

    CaptureFile capture;
    std::string error;
    ASSERT_TRUE(capture.open(path, {}, error)) << error;
    Replayed r;
    struct Collect : ReplayListener {
        Replayed& r;
        explicit Collect(Replayed& into) : r(into) {}
        void frameShown(const ModuleSnapshot& s, const GlassImage& g) override {
            r.frames.push_back(s);
            r.glasses.push_back(g);
        }
    } collect(r);
    ReplaySettings settings;
    settings.resolutionFs = capture.samplingFs();
    CaptureReplay replay(settings, &collect);
    ASSERT_TRUE(capture.play(replay, error)) << error;
    replay.finish(capture.endFs());

    ASSERT_EQ(r.glasses.size(), clock.frames.size());
    for (std::size_t i = 0; i < clock.frames.size(); ++i) {
        EXPECT_EQ(r.glasses[i], clock.frames[i].glass) << "frame " << i;
        EXPECT_EQ(r.frames[i].ram, clock.frames[i].ram) << "frame " << i;
    }
    // Our own sender keeps the data sheet; the contrast set too low and too
    // high leaves the glass without a picture, which is a note, not a
    // finding.
    const ReplayFindings& found = replay.findings();
    EXPECT_EQ(found.total(), 0u) << found.report(capture.resolutionFs());
    EXPECT_GE(found.noteEntry(NoteKind::GlassNoPicture).count, 1u);
}

}  // namespace
}  // namespace vitrolux::testing
