/*
 * Tests VcdTrace, which turns each data-register value passed to dataWritten into a VCD record
 * stamped in microseconds from an injected clock. ScriptedClock supplies exact readings, each
 * trace is written to a file in the test folder, and the text after $enddefinitions is compared.
 * The tests also check that an unopenable path is reported, and that a trace set as the port's
 * data observer sees only writes that reach an open port. The last test, which runs only when
 * sigrok-cli is available, has its SPI decoder read the trace back to the command and frame bytes
 * sent.
 */
#include "lcdlink/vcd_trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "recording_device.h"
#include "lcdlink/workbench.h"
#include "needs_tool.h"
#include "test_folder.h"

namespace vitrolux {
namespace {

// Hands out the given times in turn, then keeps adding `step`.
class ScriptedClock : public MicrosecondClock {
public:
    explicit ScriptedClock(std::vector<std::uint64_t> times, std::uint64_t step = 0)
        : times_(std::move(times)), step_(step) {}
    // Scripted times are returned in order. After they run out, each call adds step to the last
    // reading, so ScriptedClock({}, 2) yields 2, 4, 6 and so on.
    std::uint64_t nowUs() override {
        if (next_ < times_.size()) return last_ = times_[next_++];
        return last_ += step_;
    }
    // The next reading jumps ahead, as a busy wait would make it.
    void advance(std::uint64_t us) { last_ += us; }

private:
    std::vector<std::uint64_t> times_;
    std::size_t next_ = 0;
    std::uint64_t step_;
    // Both advance and the stepping build on this last reading.
    std::uint64_t last_ = 0;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tracePath(const char* name) { return testing::testPath(name); }

// The part after $enddefinitions.
std::string body(const std::string& vcd) {
    const std::string marker = "$enddefinitions $end\n";
    const auto at = vcd.find(marker);
    // A missing marker also yields an empty string, so an empty body alone does not prove the
    // header was complete.
    return at == std::string::npos ? std::string() : vcd.substr(at + marker.size());
}

TEST(VcdTrace, HeaderNamesTheSixLinesAtOneMicrosecond) {
    ScriptedClock clock({});
    const std::string path = tracePath("header.vcd");
    {
        VcdTrace trace(path, clock);
        ASSERT_TRUE(trace.isOpen()) << trace.error();
    }
    const std::string vcd = readFile(path);
    EXPECT_NE(vcd.find("$timescale 1 us $end"), std::string::npos);
    for (const char* line : {"$var wire 1 V VDD $end", "$var wire 1 R RES $end",
                             "$var wire 1 E SCE $end", "$var wire 1 D DC $end",
                             "$var wire 1 C SCLK $end", "$var wire 1 S SDIN $end"})
        EXPECT_NE(vcd.find(line), std::string::npos) << line;
    EXPECT_EQ(body(vcd), "");
}

// Each write its own stamp: real time since the first write, but at least
// 1 us after the one before; only the lines that moved are listed.
TEST(VcdTrace, StampsAreRealTimeButStrictlyIncreasing) {
    // Stamps count from the first write at 1000, which becomes #0. The next two writes also read
    // 1000 but are pushed to #1 and #2. At 1007 the real offset of #7 is used, and the repeat of
    // 1007 becomes #8. The reading 501007 gives #500007.
    ScriptedClock clock({1000, 1000, 1000, 1007, 1007, 501007});
    const std::string path = tracePath("stamps.vcd");
    {
        VcdTrace trace(path, clock);
        trace.dataWritten(0x20);  // VDD
        trace.dataWritten(0x28);  // SCE
        trace.dataWritten(0x2C);  // RES
        trace.dataWritten(0x2C);  // nothing moves, still stamped
        trace.dataWritten(0x3F);  // DC, SCLK, SDIN together
        trace.dataWritten(0x00);  // everything low
        EXPECT_EQ(trace.writesTraced(), 6u);
        EXPECT_TRUE(trace.close());
    }
    EXPECT_EQ(body(readFile(path)),
              "#0\n$dumpvars\n1V\n0R\n0E\n0D\n0C\n0S\n$end\n"
              "#1\n1E\n"
              "#2\n1R\n"
              "#7\n"
              "#8\n1D\n1C\n1S\n"
              "#500007\n0V\n0R\n0E\n0D\n0C\n0S\n");
}

// The error text names the path. A trace that failed to open ignores writes and reports failure on
// close.
TEST(VcdTrace, FileThatCannotBeCreatedIsAnError) {
    ScriptedClock clock({});
    VcdTrace trace("/nonexistent-dir/trace.vcd", clock);
    EXPECT_FALSE(trace.isOpen());
    EXPECT_NE(trace.error().find("/nonexistent-dir/trace.vcd"), std::string::npos);
    trace.dataWritten(0x20);  // harmless
    EXPECT_FALSE(trace.close());
}

// The setter's write is dropped because no port is open yet. After Open_Port, its zero write and
// the 0x20 are the two writes traced.
TEST(VcdTrace, SeesOnlyWritesThatReachAnOpenPort) {
    ScriptedClock clock({}, 1);
    const std::string path = tracePath("port.vcd");
    VcdTrace trace(path, clock);
    Workbench bench;
    bench.VicLPT.setDevice(1, std::make_unique<RecordingDevice>());
    bench.VicLPT.setDataObserver(&trace);
    bench.lines.Set_VDD(1);  // no port open: dropped
    EXPECT_EQ(trace.writesTraced(), 0u);
    ASSERT_TRUE(Open_Port(bench, 1));
    bench.lines.Set_VDD(1);
    EXPECT_EQ(trace.writesTraced(), 2u);  // the open's 0x00, then 0x20
    bench.VicLPT.setDataObserver(nullptr);
}

// sigrok's SPI decoder reads the trace back to the bytes that were sent.
std::vector<std::uint8_t> decodeWithSigrok(const std::string& vcdPath) {
    const std::string out = vcdPath + ".txt";
    const std::string cmd =
        "sigrok-cli -i '" + vcdPath +
        "' -P spi:clk=SCLK:mosi=SDIN:cs=SCE:cs_polarity=active-low:cpol=0:cpha=0:"
        "bitorder=msb-first -A spi=mosi-data > '" + out + "' 2>&1";
    // A non-zero exit fails the test and shows sigrok-cli's own output.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readFile(out);
    std::vector<std::uint8_t> bytes;
    std::istringstream lines(readFile(out));
    std::string line;
    while (std::getline(lines, line)) {
        // "spi-1: 21"
        const auto colon = line.find(": ");
        EXPECT_NE(colon, std::string::npos) << line;
        if (colon == std::string::npos) continue;
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(colon + 2), nullptr, 16)));
    }
    return bytes;
}

TEST(VcdTraceSigrok, SpiDecoderReadsBackTheBytesSent) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    // The port writes about every 2 us; the power sequence waits 500 and
    // 200 ms on top.
    ScriptedClock clock({}, 2);
    const std::string path = tracePath("sigrok.vcd");
    std::vector<std::uint8_t> sent;
    {
        // The trace is closed inside this scope so the file is complete before sigrok-cli reads
        // it.
        VcdTrace trace(path, clock);
        ASSERT_TRUE(trace.isOpen()) << trace.error();
        Workbench bench;
        bench.VicLPT.setDevice(1, std::make_unique<RecordingDevice>());
        bench.VicLPT.setDataObserver(&trace);
        ASSERT_TRUE(Open_Port(bench, 1));
        LineDriver& lines = bench.lines;
        lines.Set_VDD(1);
        // This pushes the next stamp 500 ms ahead, standing for the power-up wait between VDD and
        // the reset pulse.
        clock.advance(500000);
        lines.Set_SCE(1);
        lines.Set_RES(1);
        clock.advance(200000);
        lines.Set_RES(0);
        clock.advance(200000);
        lines.Set_RES(1);
        for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C}) {
            Send_Byte(lines, c, kCommand);
            sent.push_back(c);
        }
        std::mt19937 gen(3);
        LcdRam frame;
        for (auto& b : frame) b = static_cast<std::uint8_t>(gen());
        Upload_Frame(lines, frame);
        // The expected bytes rebuild the frame layout: 0x80, then 0x40 plus the bank number, then
        // the bank's 84 columns.
        for (int bank = 0; bank < kBanks; ++bank) {
            sent.push_back(0x80);
            sent.push_back(static_cast<std::uint8_t>(0x40 | bank));
            for (int x = 0; x < kColumns; ++x) sent.push_back(frame[bank * kColumns + x]);
        }
        Lines_Off(bench);
        // The observer is detached before close, so no later port write reaches a closed trace.
        bench.VicLPT.setDataObserver(nullptr);
        ASSERT_TRUE(trace.close()) << trace.error();
    }
    EXPECT_EQ(decodeWithSigrok(path), sent);
}

}  // namespace
}  // namespace vitrolux
