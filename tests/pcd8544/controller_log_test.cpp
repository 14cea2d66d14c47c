/*
 * Checks the text of ControllerLog entries, made either by a VirtualModule behind the module
 * fixture or by a ControllerEventDecoder fed raw port bytes, with describe() turning each entry
 * into its words. The tests cover naming each command with its fields, summing data bytes sent to
 * consecutive addresses into runs, warnings for ignored or undefined traffic and for bytes cut
 * short, a cap that keeps the newest entries while counting serials, folding of repeated entries,
 * and time stamps. Port traffic for the folding and cap tests is first recorded from a real
 * Workbench and then replayed into a decoder.
 */
#include "pcd8544/controller_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "recording_device.h"
#include "lcdlink/workbench.h"
#include "link_timeline.h"
#include "module_fixture.h"
#include "pcd8544/controller_event_producer.h"
#include "pcd8544/virtual_module.h"
#include "sheet_numbers.h"

namespace vitrolux {
namespace {

using Texts = std::vector<std::string>;

// Turns each entry into its words with describe(), keeping the log's order.
Texts textsOf(const ControllerLog& log) {
    Texts out;
    for (const ControllerEvent& e : log.entries()) out.push_back(describe(e));
    return out;
}

// The module fixture with the module's log on.
class LogTest : public ModuleTest {
protected:
    // The log is on from construction, so it sees everything a test does from its first line.
    LogTest() { module->enableLog(); }
    Texts texts() {
        // The log is flushed before it is read, so entries held back until a flush show up in the
        // texts.
        module->flushLog();
        return textsOf(*module->log());
    }
    // The texts from the first one that is not in `skip` on.
    Texts textsAfter(std::size_t skip) {
        const Texts all = texts();
        // std::min keeps skip within the list, so skipping more entries than exist gives an empty
        // list rather than a range past the end.
        return Texts(all.begin() + static_cast<long>(std::min(skip, all.size())), all.end());
    }
    void clockBits(int count) { ModuleTest::clockBits(0, count); }
};

// The texts are compared exactly, so these constants must match describe() word for word, dashes
// included.
const char kSupplyOn[] = "Supply on (registers and RAM undefined until a reset)";
const char kFrame[] = "Frame: 504 data bytes, bank by bank (Set X 0, Set Y 0–5)";

TEST_F(LogTest, OurPowerOnIsSixCommandsAndThreeFramesAndOffIsSupplyOff) {
    // The expected list has two resets: one as the supply rises with RES low, then the pulse.
    Power_On_Module(bench);
    // The supply rises with RES low (a reset), then the 200 ms pulse.
    EXPECT_EQ(texts(), (Texts{kSupplyOn, "Reset", "Reset", "Function set: PD 0, V 0, H 1",
                              "Vop 72 (VLCD 7.38 V)", "Temperature coefficient 2",
                              "Bias system 3 (1/8)", "Function set: PD 0, V 0, H 0",
                              "Display normal", kFrame, kFrame, kFrame}));
    Lines_Off(bench);
    EXPECT_EQ(texts().back(), "Supply off");
}

// The words for each command byte, in the set it arrives in.
struct LogCommandCase {
    const char* name;
    bool extended;  // H when the byte arrives
    std::uint8_t byte;
    const char* text;
};

// By name, not by bytes (the padding is uninitialised).
void PrintTo(const LogCommandCase& c, std::ostream* os) { *os << c.name; }

class CommandTexts : public LogTest, public ::testing::WithParamInterface<LogCommandCase> {};

TEST_P(CommandTexts, NameEachCommandWithItsFields) {
    const LogCommandCase c = GetParam();
    // Powers and resets the module, then sends a function set, 0x21 for the extended set or 0x20
    // for the basic set, so the byte under test arrives with H as the case asks.
    powerAndReset();
    command(c.extended ? 0x21 : 0x20);
    // Counting the entries after the function set means only the entry for the byte under test is
    // compared.
    const std::size_t before = texts().size();
    command(c.byte);
    EXPECT_EQ(textsAfter(before), Texts{c.text});
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandTexts,
    ::testing::Values(
        LogCommandCase{"Nop", false, 0x00, "NOP"},
        LogCommandCase{"FunctionSet", true, 0x26, "Function set: PD 1, V 1, H 0"},
        LogCommandCase{"Blank", false, 0x08, "Display blank"},
        LogCommandCase{"Normal", false, 0x0C, "Display normal"},
        LogCommandCase{"AllOn", false, 0x09, "Display all on"},
        LogCommandCase{"Inverse", false, 0x0D, "Display inverse"},
        LogCommandCase{"SetX", false, 0x80 | 83, "Set X 83"},
        LogCommandCase{"SetY", false, testing::sheet::kSetY | 5, "Set Y 5"},
        LogCommandCase{"Temperature", true, 0x07, "Temperature coefficient 3"},
        LogCommandCase{"Bias", true, 0x14, "Bias system 4 (1/7)"},
        LogCommandCase{"VopOff", true, 0x80, "Vop 0 (VLCD generator off)"},
        LogCommandCase{"VopTop", true, 0x80 | 90, "Vop 90 (VLCD 8.46 V)"},
        LogCommandCase{"VopClamped", true, 0x80 | 91, "Vop 91 (VLCD 8.50 V, clamped from 8.52 V)"},
        LogCommandCase{"XPastRam", false, 0x80 | 84, "Set X 84 — warning: X > 83 addresses no RAM"},
        LogCommandCase{"YPastRam", false, testing::sheet::kSetYPastRam, "Set Y 6 — warning: Y > 5 addresses no RAM"},
        LogCommandCase{"Db1", false, 0x0E, "Display control 0x0E — warning: DB1 must be 0: ignored"},
        LogCommandCase{"BiasInBasicSet", false, 0x13,
                    "Bias system 3 (1/8) — warning: an extended-set command sent with H = 0: "
                    "ignored"},
        LogCommandCase{"SetYInExtendedSet", true, 0x42,
                    "Set Y 2 — warning: a basic-set command sent with H = 1: ignored"},
        LogCommandCase{"DisplayInExtendedSet", true, 0x0C,
                    "Display normal — warning: a basic-set command sent with H = 1: ignored"},
        LogCommandCase{"Reserved", false, 0x3C,
                    "Command 0x3C — warning: no instruction has this code: ignored"},
        LogCommandCase{"ReservedExtended", true, 0x18,
                    "Command 0x18 — warning: no instruction has this code: ignored"}),
    [](const auto& row) { return std::string(row.param.name); });

// Data bytes to consecutive addresses make one run with its RAM range.
struct LogRunCase {
    const char* name;
    // These commands run after powerAndReset; each case starts with a function set, and then Set X
    // and Set Y commands where the case gives them.
    std::vector<std::uint8_t> setup;  // commands before the data (basic set)
    int bytes;
    const char* text;
};

// By name, not by bytes (the padding is uninitialised).
void PrintTo(const LogRunCase& c, std::ostream* os) { *os << c.name; }

class DataRuns : public LogTest, public ::testing::WithParamInterface<LogRunCase> {};

TEST_P(DataRuns, SummariseWithTheirRange) {
    const LogRunCase& c = GetParam();
    powerAndReset();
    for (std::uint8_t b : c.setup) command(b);
    const std::size_t before = texts().size();
    // The bytes are 0, 1, 2 and so on; only how many are sent and where they go show in the text.
    for (int i = 0; i < c.bytes; ++i) data(static_cast<std::uint8_t>(i));
    EXPECT_EQ(textsAfter(before), Texts{c.text});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataRuns,
    ::testing::Values(
        LogRunCase{"OneByte", {0x20, 0x85, 0x42}, 1, "1 data byte, bank 2, X 5"},
        LogRunCase{"OneBank", {0x20, 0x42}, 84, "84 data bytes, bank 2, X 0–83"},
        LogRunCase{"AcrossBanks", {0x20, 0x80 | 80, 0x41}, 10,
                "10 data bytes, bank 1 X 80 to bank 2 X 5"},
        LogRunCase{"Vertical", {0x22, 0x87, 0x40}, 6,
                "6 data bytes, X 7, banks 0–5 (vertical addressing)"},
        LogRunCase{"PowerDown", {0x24, 0x40}, 3,
                "3 data bytes, bank 0, X 0–2 (power-down: stored, not shown)"},
        LogRunCase{"OutsideRam", {0x20, testing::sheet::kSetYPastRam}, 2,
                "2 data bytes, bank 6, X 0–1 — warning: no RAM at this address: lost"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LogTest, TrafficBeforeTheFirstResetIsUndefined) {
    // RES is high before the supply comes up, so there is no reset and the traffic that follows is
    // marked undefined.
    lines().Set_RES(1);
    lines().Set_VDD(1);
    command(0x21);
    data(0xAA);
    data(0x55);
    EXPECT_EQ(texts(),
              (Texts{kSupplyOn,
                     "Function set: PD 0, V 0, H 1 — warning: before the first reset since "
                     "power-on: result undefined",
                     "2 data bytes, bank 0, X 0–1 — warning: before the first reset since "
                     "power-on: result undefined"}));
    lines().Set_RES(0);
    lines().Set_RES(1);
    command(0x20);
    // The first three entries are the ones checked above, so only what follows the reset pulse is
    // compared.
    EXPECT_EQ(textsAfter(3), (Texts{"Reset", "Function set: PD 0, V 0, H 0"}));
}

TEST_F(LogTest, BytesCutShortAreLost) {
    powerAndReset();
    const std::size_t before = texts().size();
    // A byte needs eight clocked bits; here only 3 are clocked before SCE goes high.
    lines().Set_SCE(0);
    clockBits(3);
    lines().Set_SCE(1);  // chip enable ends the byte
    lines().Set_SCE(0);
    clockBits(5);
    lines().Set_RES(0);  // so does a reset
    lines().Set_RES(1);
    clockBits(1);
    lines().Set_VDD(0);  // and the supply
    EXPECT_EQ(textsAfter(before),
              (Texts{"Byte cut short by SCE after 3 bits — warning: lost",
                     "Byte cut short by RES after 5 bits — warning: lost", "Reset",
                     "Byte cut short by the supply after 1 bit — warning: lost", "Supply off"}));
}

TEST_F(LogTest, TrafficWithTheSupplyOffIsCountedAsLost) {
    // An upload while the module is off, as SAVE or the scroll timer may do.
    data(0x12);
    data(0x34);
    EXPECT_EQ(texts(), Texts{"16 clock edges with the supply off — warning: lost"});
    data(0x56);  // counted on into the same entry
    EXPECT_EQ(texts(), Texts{"24 clock edges with the supply off — warning: lost"});
    lines().Set_VDD(1);  // RES is low: the supply comes up in reset
    EXPECT_EQ(textsAfter(1), (Texts{kSupplyOn, "Reset"}));
}

// One write that cuts the supply and raises the clock: the edge comes after
// the cut, as the line decoder orders them.
TEST(ControllerEventDecoderTest, AClockEdgeWithTheSupplyCutComesAfterIt) {
    ControllerLog log;
    ControllerEventDecoder decoder(log);
    // One write raises VDD with RES already high, so the supply comes up without a reset.
    decoder.write(pin::VDD | pin::RES);
    // This write clears VDD and RES and raises SCLK at once; the supply cut is logged first, then
    // the edge is counted as lost with the supply off.
    decoder.write(pin::SCLK);
    decoder.flush();
    log.flush();
    EXPECT_EQ(textsOf(log), (Texts{kSupplyOn, "Supply off",  // RES high: no reset
                                   "1 clock edge with the supply off — warning: lost"}));
}

TEST_F(LogTest, AFrameCutShortShowsItsParts) {
    powerAndReset();
    command(0x20);
    const std::size_t before = texts().size();
    // Only one bank and part of the next are sent before another command, so the log shows each
    // piece rather than one frame entry.
    command(0x80);
    command(0x40);
    for (int i = 0; i < 84; ++i) data(0);
    command(0x80);
    command(0x41);
    for (int i = 0; i < 10; ++i) data(0);
    command(0x0C);
    EXPECT_EQ(textsAfter(before),
              (Texts{"Set X 0", "Set Y 0", "84 data bytes, bank 0, X 0–83", "Set X 0", "Set Y 1",
                     "10 data bytes, bank 1, X 0–9", "Display normal"}));
}

TEST_F(LogTest, AByteAfterAFrameStartsANewRun) {
    powerAndReset();
    command(0x20);
    // A data byte right after a whole frame is logged as its own run, not counted into the frame.
    Upload_Frame(lines(), LcdRam{});
    data(1);
    EXPECT_EQ(textsAfter(4), (Texts{kFrame, "1 data byte, bank 0, X 0"}));
}

TEST(ControllerLogCap, KeepsTheNewestEntriesAndCountsSerials) {
    // The log is capped at 3 entries while five Set Y events arrive.
    ControllerLog log(3);
    for (std::uint8_t y = 0; y < 5; ++y) {
        ControllerEvent e;
        e.instruction = Instruction::SetY;
        e.byte = static_cast<std::uint8_t>(0x40 | y);
        log.controllerEvent(e);
    }
    EXPECT_EQ(textsOf(log), (Texts{"Set Y 2", "Set Y 3", "Set Y 4"}));
    // Serials run from firstSerial up to endSerial, end excluded: events 2, 3 and 4 of 0 to 4 are
    // kept.
    EXPECT_EQ(log.firstSerial(), 2u);
    EXPECT_EQ(log.endSerial(), 5u);
    const std::uint64_t changes = log.changeCount();
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    // Clearing drops the entries and moves firstSerial up to endSerial, and it changes
    // changeCount.
    EXPECT_EQ(log.firstSerial(), 5u);
    EXPECT_NE(log.changeCount(), changes);
}

// The port's writes for supply, reset and a function set, then for one
// whole frame, and then for each command byte of `after`.
struct RecordedTraffic {
    std::vector<std::uint8_t> setup, frame;
    std::vector<std::vector<std::uint8_t>> after;
};

// Runs a Workbench on a recording device on port 1. Between phases it empties the recording, so
// each vector holds only the data writes of its own phase. If the port fails to open, the test
// fails and the result is empty.
RecordedTraffic recordSetupAndFrame(std::initializer_list<std::uint8_t> after = {}) {
    Workbench bench;
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& rec = *device;
    bench.VicLPT.setDevice(1, std::move(device));
    RecordedTraffic t;
    if (!Open_Port(bench, 1)) {
        ADD_FAILURE() << "the recording port does not open";
        return t;
    }
    // RES is still low when the supply rises, so a replay logs a reset before the function set.
    bench.lines.Set_VDD(1);
    bench.lines.Set_RES(1);
    Send_Byte(bench.lines, 0x20, kCommand);
    t.setup = rec.dataWrites();
    rec.writes.clear();
    Upload_Frame(bench.lines, LcdRam{});
    t.frame = rec.dataWrites();
    for (std::uint8_t command : after) {
        rec.writes.clear();
        Send_Byte(bench.lines, command, kCommand);
        t.after.push_back(rec.dataWrites());
    }
    return t;
}

TEST(ControllerLogCap, AMinuteOfFramesStaysWithinTheCap) {
    const RecordedTraffic traffic = recordSetupAndFrame();
    const std::vector<std::uint8_t>& setup = traffic.setup;
    const std::vector<std::uint8_t>& frame = traffic.frame;

    ControllerLog log(50);
    ControllerEventDecoder decoder(log);
    for (std::uint8_t v : setup) decoder.write(v);
    // Each frame becomes one entry, and the cap keeps the last 50 of them, while endSerial goes on
    // counting all 1203 entries.
    for (int n = 0; n < 1200; ++n)
        for (std::uint8_t v : frame) decoder.write(v);
    decoder.flush();
    log.flush();
    EXPECT_EQ(log.entries().size(), 50u);
    EXPECT_EQ(log.endSerial(), 3u + 1200u);  // supply, reset (RES was low), function set
    EXPECT_EQ(describe(log.entries().back()), kFrame);
}

// Folded, a minute of frames at 25 a second is one line that counts them
// and keeps the last one's time, and the power-on stays in view; anything
// else in between starts a new line.
TEST(ControllerLogFolding, RepeatsCountOnOneLineWithTheLastTime) {
    const RecordedTraffic traffic = recordSetupAndFrame({0x0C});
    const std::vector<std::uint8_t>& setup = traffic.setup;
    const std::vector<std::uint8_t>& frame = traffic.frame;
    const std::vector<std::uint8_t>& normal = traffic.after.at(0);

    ControllerLog log(50);
    // With folding on, an entry equal to the one before it raises that entry's repeats instead of
    // adding a new entry.
    log.setFoldRepeats(true);
    ControllerEventDecoder decoder(log);
    std::int64_t t = 0;
    // Each write gets the next time, so every event is stamped with a different time.
    for (std::uint8_t v : setup) decoder.write(v, ++t);
    // Frame n starts at 1000 (n + 1).
    for (int n = 0; n < 1500; ++n) {
        // Frame n starts just after 1000 (n + 1), so frames are 1000 apart whatever their length.
        t = 1000 * (n + 1);
        for (std::uint8_t v : frame) decoder.write(v, ++t);
    }
    // The two Display normal commands fold into one entry with repeats 2; the frame after them
    // differs from that entry, so it starts a new one.
    for (int n = 0; n < 2; ++n)
        for (std::uint8_t v : normal) decoder.write(v, ++t);
    for (std::uint8_t v : frame) decoder.write(v, ++t);
    decoder.flush();
    log.flush();

    ASSERT_EQ(textsOf(log), (Texts{kSupplyOn, "Reset", "Function set: PD 0, V 0, H 0", kFrame,
                                   "Display normal", kFrame}));
    const ControllerEvent& frames = log.entries()[3];
    EXPECT_EQ(frames.repeats, 1500u);
    EXPECT_GT(frames.time, 1000);
    EXPECT_LT(frames.time, 2000);
    // Each frame's stamp sits at the same offset from its start, so the 1500th frame comes 1499 ×
    // 1000 after the first.
    EXPECT_EQ(frames.lastTime, frames.time + 1499 * 1000);
    EXPECT_EQ(log.entries()[4].repeats, 2u);
    EXPECT_EQ(log.entries()[5].repeats, 1u);
}

TEST(ControllerLogFolding, AFoldedRunTakesNoMoreBytes) {
    ControllerLog log;
    log.setFoldRepeats(true);
    ControllerEvent byte;
    byte.kind = ControllerEventKind::Data;
    byte.x = byte.lastX = 5;
    ControllerEvent setX;
    setX.instruction = Instruction::SetX;
    setX.byte = 0x85;
    log.controllerEvent(byte);
    // Equal data entries fold, so this one adds to the first entry's repeats; the next entry, at X
    // 6, differs and is added as a new entry.
    log.controllerEvent(byte);  // the same address again: X wrapped round
    ControllerEvent next = byte;
    next.x = next.lastX = 6;
    log.controllerEvent(next);
    EXPECT_EQ(textsOf(log), (Texts{"1 data byte, bank 0, X 5", "1 data byte, bank 0, X 6"}));
    EXPECT_EQ(log.entries()[0].repeats, 2u);
}

// A replay has only line levels and its own times: the same words, stamped
// with the time of the write that completed each event.
TEST(ControllerEventDecoderTest, SameWordsAsTheModuleWithTheCallersTimes) {
    // The timeline records the port's writes and waits while the module is powered on and then
    // off, so the same traffic can be replayed.
    testing::Timeline timeline;
    testing::TimelineTicks ticks(timeline);
    Workbench bench(ticks);
    bench.VicLPT.setDevice(1, std::make_unique<testing::TimelineDevice>(timeline));
    ASSERT_TRUE(Open_Port(bench, 1));
    Power_On_Module(bench);
    Lines_Off(bench);

    ControllerLog fromLines;
    ControllerEventDecoder decoder(fromLines);
    VirtualModule module;
    module.enableLog();
    std::int64_t t = 0;
    std::int64_t supplyWriteTime = -1, resetWriteTime = -1;
    for (const testing::Event& e : timeline.events) {
        // A wait moves the replay time on by its value × 1000, and each data write adds 1, so
        // every write has its own time.
        if (e.kind == testing::Event::Kind::Wait) t += e.value * 1000;
        if (e.kind != testing::Event::Kind::Data) continue;
        t += 1;
        const auto v = static_cast<std::uint8_t>(e.value);
        if ((v & pin::VDD) != 0 && supplyWriteTime < 0) supplyWriteTime = t;
        // The reset time is the first write that takes RES from high, as the decoder last saw it,
        // to low.
        if ((decoder.lines() & pin::RES) != 0 && (v & pin::RES) == 0 && resetWriteTime < 0)
            resetWriteTime = t;
        decoder.write(v, t);
        module.writeData(v);
    }
    decoder.flush();
    fromLines.flush();
    module.flushLog();
    EXPECT_EQ(textsOf(fromLines), textsOf(*module.log()));
    ASSERT_GE(fromLines.entries().size(), 3u);
    // The first entry, supply on, carries the time of the write that raised VDD; the third, the
    // reset pulse, carries the time of the write that pulled RES low.
    EXPECT_EQ(fromLines.entries()[0].time, supplyWriteTime);
    EXPECT_EQ(fromLines.entries()[2].time, resetWriteTime);  // the reset pulse
    EXPECT_EQ(module.log()->entries()[0].time, -1);          // the module has no clock
}

}  // namespace
}  // namespace vitrolux
