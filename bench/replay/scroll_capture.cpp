/*
 * Records a scroll line trace: a workbench on a port device that drops its writes, a VCD trace
 * observing the data register, power-on, a fixed test pattern, then one scroll step and frame
 * upload every 40 ms until the requested span ends.
 */
#include "scroll_capture.h"

#include <memory>

#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "recording_device.h"
#include "lcdlink/vcd_trace.h"
#include "lcdlink/workbench.h"
#include "scroll/scroll_step.h"

namespace vitrolux::benchsupport {

namespace {

// Writes 1 us apart; the bench's waits and the scroll timer move it on.
class CaptureClock : public MicrosecondClock, public TickSource {
public:
    std::uint64_t nowUs() override { return ++us; }
    std::uint32_t tickMs() override {
        // A tick query advances the clock a whole millisecond, so the bench's millisecond waits
        // move the trace on.
        us += 1000;
        return static_cast<std::uint32_t>(us / 1000);
    }
    std::uint64_t us = 0;
};

// Takes the writes and keeps none.
class NullDevice : public PortDevice {
public:
    bool open(std::string&) override { return true; }
    void close() override {}
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t) override {}
    void setMode(std::uint8_t) override {}
};

}  // namespace

bool writeScrollCapture(const std::string& path, double seconds) {
    CaptureClock clock;
    Workbench bench(clock);
    bench.VicLPT.setDevice(1, std::make_unique<NullDevice>());
    VcdTrace trace(path, clock);
    if (!trace.isOpen()) return false;
    bench.VicLPT.setDataObserver(&trace);
    Open_Port(bench, 1);
    Power_On_Module(bench);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) bench.picture.Pixel_Grid[cellIndex(x, y)] = (x * 7 + y * 3) % 5 == 0;
    const std::uint64_t end = clock.us + static_cast<std::uint64_t>(seconds * 1e6);
    for (std::uint64_t tick = clock.us; tick < end; tick += 40000) {
        // Jumps to the next 40 ms slot, but never backwards when a step's writes ran past it.
        clock.us = std::max(clock.us, tick);
        Scroll_Step(bench.picture.Pixel_Grid, 0);
        Send_Picture(bench);
    }
    // The lines go off one step period after the last upload.
    clock.us += 40000;
    Lines_Off(bench);
    return trace.close();
}

}  // namespace vitrolux::benchsupport
