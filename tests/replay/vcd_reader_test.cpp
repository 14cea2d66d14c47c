// The VCD reader and the choice of signals: headers as the different tools
// write them, and every kind of broken file ending in one clear line.
#include "replay/vcd_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/capture_channels.h"
#include "replay/capture_file.h"
#include <fstream>
#include "test_folder.h"

namespace vitrolux {
namespace {

// One reported value change. The defaulted comparison lets whole vectors of changes be checked
// with one EXPECT_EQ.
struct Change {
    std::uint64_t fs;
    int slot;
    char level;
    bool operator==(const Change&) const = default;
};

// Stamps each change with the last time the reader reached. Changes that come before any time
// stamp, such as those in $dumpvars, keep the starting time of 0.
struct Recorder : VcdSink {
    std::uint64_t now = 0;
    std::vector<Change> changes;
    void timeReached(std::uint64_t fs) override { now = fs; }
    void valueChanged(int slot, char level) override { changes.push_back({now, slot, level}); }
};

// Everything one readAll call learns, so each test can check the header, the body and the error
// together. undeclared counts changes to ids that the header never declared.
struct ReadResult {
    bool header = false;
    bool body = false;
    std::string error;
    std::vector<VcdVariable> vars;
    std::vector<Change> changes;
    std::uint64_t undeclared = 0;
};

// Watches every variable, slot = its index.
ReadResult readAll(const std::string& text) {
    MemorySource source(text.data(), text.size());
    VcdReader reader(source);
    ReadResult r;
    // The body is read only when the header succeeded. A failed header leaves body false and
    // changes empty, which BrokenFile relies on.
    r.header = reader.readHeader();
    r.vars = reader.variables();
    if (r.header) {
        // Slot equals variable index, so the tests can compare slots with positions in vars.
        for (std::size_t i = 0; i < r.vars.size(); ++i) reader.watch(i, static_cast<int>(i));
        Recorder rec;
        r.body = reader.readBody(rec);
        r.changes = rec.changes;
    }
    // Read after both phases, so the error comes from whichever phase failed.
    r.error = reader.error();
    r.undeclared = reader.undeclaredChanges();
    return r;
}

// fsPerUnit is the femtoseconds in one timescale unit: "100ps" is 100 × 1,000 fs = 100,000.
struct TimescaleCase {
    const char* text;
    std::uint64_t fsPerUnit;
};

class Timescales : public ::testing::TestWithParam<TimescaleCase> {};

// The change at #3 must land at 3 × fsPerUnit; for "10 ns" that is 30,000,000 fs. The case "\n
// 1\n  ms\n" shows that number and unit may be split by line breaks and spaces.
TEST_P(Timescales, TimesBecomeFemtoseconds) {
    const std::string vcd = std::string("$timescale ") + GetParam().text +
                            " $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0\n0!\n#3\n1!\n";
    const ReadResult r = readAll(vcd);
    ASSERT_TRUE(r.body) << r.error;
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_EQ(r.changes[1].fs, 3 * GetParam().fsPerUnit);
}

INSTANTIATE_TEST_SUITE_P(Units, Timescales,
                         ::testing::Values(TimescaleCase{"1 fs", 1}, TimescaleCase{"100ps", 100000},
                                           TimescaleCase{"10 ns", 10000000}, TimescaleCase{"1 us", 1000000000},
                                           TimescaleCase{"\n  1\n  ms\n", 1000000000000},
                                           TimescaleCase{"1 s", 1000000000000000}));

// The bus's vector bz10 comes out as '0', its last character. The real variable's change is not
// reported. "Z!" comes out as lower-case 'z'. "1?" and "b1 nothere" are the two undeclared
// changes, and the $comment in the body is skipped.
TEST(VcdReader, ScopesVectorsUnknownsAndUndeclaredIds) {
    const ReadResult r = readAll(
        "$version sim $end\n$comment anything $end\n$timescale 1ns $end\n"
        "$scope module tb $end\n$scope module dut $end\n"
        "$var wire 1 ! sclk $end\n$var wire 4 %% bus [3:0] $end\n$var reg 1 ab data[2] $end\n"
        "$upscope $end\n$var real 64 r temp $end\n$upscope $end\n$enddefinitions $end\n"
        "$dumpvars\nx!\nbz10 %%\n0ab\nr1.5 r\n$end\n#10 1! Z!\n#20\n1?\nb1 nothere\n$comment skipped $end\n");
    ASSERT_TRUE(r.body) << r.error;
    ASSERT_EQ(r.vars.size(), 4u);
    EXPECT_EQ(r.vars[0].scope, "tb.dut");
    EXPECT_EQ(r.vars[0].reference, "sclk");
    EXPECT_EQ(r.vars[1].width, 4);
    // The bit select "[2]" is not part of the reference.
    EXPECT_EQ(r.vars[2].reference, "data");
    EXPECT_EQ(r.vars[2].id, "ab");
    EXPECT_EQ(r.vars[3].scope, "tb");
    const std::vector<Change> expected = {{0, 0, 'x'}, {0, 1, '0'}, {0, 2, '0'}, {10, 0, '1'}, {10, 0, 'z'}};
    std::vector<Change> inNs;
    // The timescale is 1 ns, which is 1,000,000 fs, so dividing brings the times back to the
    // file's units.
    for (Change c : r.changes) inNs.push_back({c.fs / 1000000, c.slot, c.level});
    EXPECT_EQ(inNs, expected);
    EXPECT_EQ(r.undeclared, 2u);
}

// The comment's "200 kHz" gives the sampling period 1 / 200,000 s = 5 µs = 5,000,000,000 fs. "$"
// is accepted as an id even though keywords start with it. watch(0, 3) shows that the slot is the
// caller's choice, not the index.
TEST(VcdReader, SigrokExportStatesItsSamplingPeriod) {
    const std::string vcd =
        "$comment\n  Acquisition with 4/13 channels at 200 kHz\n$end\n$timescale 1 us $end\n"
        "$scope module libsigrok $end\n$var wire 1 $ D3 $end\n$upscope $end\n$enddefinitions $end\n#0 1$\n#5 0$\n";
    MemorySource source(vcd.data(), vcd.size());
    VcdReader reader(source);
    ASSERT_TRUE(reader.readHeader()) << reader.error();
    EXPECT_EQ(reader.samplePeriodFs(), 5000000000u);
    EXPECT_EQ(reader.variables()[0].id, "$");
    reader.watch(0, 3);
    Recorder rec;
    ASSERT_TRUE(reader.readBody(rec)) << reader.error();
    EXPECT_EQ(rec.changes, (std::vector<Change>{{0, 3, '1'}, {5000000000, 3, '0'}}));
}

// sigrok-cli writing a dump to standard output starts with its meta data.
TEST(VcdReader, SigrokCliOnStandardOutputStartsWithItsSampleRate) {
    // The META line before $timescale is passed over, and its samplerate of 200000 gives the same
    // 5 µs period.
    const std::string vcd =
        "META samplerate: 200000\n$timescale 1 us $end\n$scope module libsigrok $end\n"
        "$var wire 1 $ D3 $end\n$upscope $end\n$enddefinitions $end\n#0 1$\n#5 0$\n";
    MemorySource source(vcd.data(), vcd.size());
    VcdReader reader(source);
    ASSERT_TRUE(reader.readHeader()) << reader.error();
    EXPECT_EQ(reader.samplePeriodFs(), 5000000000u);
    ASSERT_EQ(reader.variables().size(), 1u);
    EXPECT_EQ(reader.variables()[0].reference, "D3");
}

// says is a piece of text that the error must contain, not the whole message.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* says;
};

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

// Each broken file fails in one of the two phases, and its error is a single line starting with
// "line ".
TEST_P(BrokenFile, EndsWithOneLineSayingWhere) {
    const ReadResult r = readAll(GetParam().text);
    EXPECT_FALSE(r.header && r.body);
    EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    EXPECT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
}

const std::string kHead = "$timescale 1 s $end\n$var wire 1 ! a $end\n$enddefinitions $end\n";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFile,
    ::testing::Values(BrokenCase{"Empty", "", "empty"}, BrokenCase{"NotVcd", "hello world\n", "unexpected 'hello'"},
                      BrokenCase{"HeaderCutShort", "$timescale 1 us $end\n$var wire 1 ! a", "line 2, byte 21: the file ends inside a record"},
                      BrokenCase{"NoEndDefinitions", "$timescale 1 us $end\n", "$enddefinitions missing"},
                      BrokenCase{"BadTimescale", "$timescale 3 us $end\n", "bad $timescale"},
                      BrokenCase{"BadUnit", "$timescale 1 hours $end\n", "unit"},
                      BrokenCase{"BadWidth", "$var wire x ! a $end\n", "bad width"},
                      BrokenCase{"FewFields", "$var wire 1 ! $end\n", "too few"},
                      BrokenCase{"HugeTime", kHead + "#99999999999\n", "too large"},
                      BrokenCase{"TimeOverflow", kHead + "#999999999999999999999999\n", "bad time"},
                      BrokenCase{"TimeBackwards", kHead + "#5\n#4\n", "backwards"},
                      BrokenCase{"Garbage", kHead + "#1\n1!\n@@\n", "line 6: unexpected '@@'"},
                      BrokenCase{"BadVector", kHead + "bq2 !\n", "bad vector"},
                      BrokenCase{"VectorWithoutId", kHead + "b1", "line 4, byte 62: the file ends inside a record"},
                      // Cut inside a time stamp: #45 of #4512 would go backwards.
                      BrokenCase{"CutInsideTimeStamp", kHead + "#46\n1!\n#45", "line 6, byte 69: the file ends inside a record"},
                      BrokenCase{"CutInsideValueChange", kHead + "#46\n1", "line 5, byte 66: the file ends inside a record"},
                      // A binary file's bytes reach the terminal escaped.
                      BrokenCase{"ControlBytesEscaped", kHead + "#1\n\x1B[2J\x9B\n", "unexpected '\\x1B[2J\\x9B'"},
                      BrokenCase{"ControlBytesInHeader", "\x1B]0;title\x07 $end\n", "unexpected '\\x1B]0;title\\x07'"}),
    [](const auto& row) { return std::string(row.param.name); });

// The token is 'b' followed by 600,000 digits. It must be refused with an error about its length
// instead of being read.
TEST(VcdReader, TokensLongerThanTheBufferAreRefusedNotRead) {
    std::string vcd = kHead + "b" + std::string(600000, '1') + " !\n";
    const ReadResult r = readAll(vcd);
    EXPECT_FALSE(r.body);
    EXPECT_NE(r.error.find("token longer"), std::string::npos) << r.error;
}

TEST(VcdReader, TokensAcrossBufferRefillsAreWhole) {
    // Enough changes that tokens straddle the 1 MiB buffer's end.
    std::string vcd = "$timescale 1 ns $end\n$var wire 1 ! a $end\n$enddefinitions $end\n";
    // Each record "#t v!\n" takes up to 13 bytes, so the 200,000 records come to well over 1 MiB.
    // The levels alternate, starting with '1' at t = 1.
    for (int t = 1; t <= 200000; ++t) vcd += "#" + std::to_string(t) + " " + char('0' + t % 2) + "!\n";
    const ReadResult r = readAll(vcd);
    ASSERT_TRUE(r.body) << r.error;
    ASSERT_EQ(r.changes.size(), 200000u);
    for (std::size_t i = 0; i < r.changes.size(); ++i) {
        // Change i is at time i + 1 ns, which is (i + 1) × 1,000,000 fs.
        ASSERT_EQ(r.changes[i].fs, (i + 1) * 1000000ull);
        ASSERT_EQ(r.changes[i].level, char('0' + (i + 1) % 2));
    }
}

TEST(CaptureFileSession, WithoutLibsigrokTheMessageGivesTheConversion) {
    // A session file is a zip: its local file header's signature first.
    const std::string zipStart = "PK\x03\x04 rest of a zip";
    CaptureFile capture;
    std::string error;
    // The zip is refused from memory as well as from a file. Only the file's error is checked for
    // the conversion command.
    EXPECT_FALSE(capture.openText(zipStart, "run.sr", {}, error));
    const std::string path = testing::testPath("run.sr");
    std::ofstream(path, std::ios::binary) << zipStart;
    ASSERT_FALSE(capture.open(path, {}, error));
    // The suggested output is the input's path with its extension changed to .vcd.
    EXPECT_NE(error.find("sigrok-cli -i " + path + " -O vcd -o " + testing::testPath("run.vcd")),
              std::string::npos)
        << error;
}

// Every variable gets the same id "?", so only the names tell them apart.
std::vector<VcdVariable> named(std::initializer_list<const char*> names) {
    std::vector<VcdVariable> vars;
    for (const char* n : names) vars.push_back({"top", n, "?", 1});
    return vars;
}

TEST(CaptureChannels, OwnNamesFirstThenAliasesWithoutRegardToCase) {
    // The array order is SCLK, SDIN, SCE, DC, RES, VDD. "sclk" at index 1 wins over the alias
    // "clk" at index 0. MOSI, nss, A0, Reset and vcc fill the other lines.
    const ChannelChoice c = chooseChannels(named({"clk", "sclk", "MOSI", "nss", "A0", "Reset", "vcc"}), {});
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.variable, (std::array<int, kCaptureLines>{1, 2, 3, 4, 5, 6}));
}

TEST(CaptureChannels, MapNamesSignalsPlainOrWithScopes) {
    std::vector<ChannelMapEntry> map;
    std::string error;
    // The spaces, the mixed case and the scoped "top.D1" are all accepted. RES and VDD are left
    // unmapped and get -1 without an error.
    ASSERT_TRUE(parseChannelMap("sclk=D0, SDIN=top.D1,SCE=d2,DC=D3", map, error)) << error;
    const ChannelChoice c = chooseChannels(named({"D0", "D1", "D2", "D3"}), map);
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.variable, (std::array<int, kCaptureLines>{0, 1, 2, 3, -1, -1}));
}

TEST(CaptureChannels, MissingRequiredLinesAreNamedWithWhatTheCaptureHas) {
    // No name matches SDIN, SCE or DC. The error lists those lines, the signals the capture has,
    // and the --map option.
    const ChannelChoice c = chooseChannels(named({"SCLK", "D1", "RES"}), {});
    EXPECT_NE(c.error.find("no signal for SDIN, SCE, DC"), std::string::npos) << c.error;
    EXPECT_NE(c.error.find("top.D1"), std::string::npos) << c.error;
    EXPECT_NE(c.error.find("--map"), std::string::npos) << c.error;
}

TEST(CaptureChannels, BadMapsAreRefused) {
    // These are missing '=', an unknown line name, an empty signal and an empty entry.
    for (const char* bad : {"SCLK", "FOO=x", "SCLK=", "SCLK=a,,SDIN"}) {
        std::vector<ChannelMapEntry> map;
        std::string error;
        EXPECT_FALSE(parseChannelMap(bad, map, error)) << bad;
        EXPECT_NE(error.find("--map"), std::string::npos) << bad;
    }
    std::vector<ChannelMapEntry> map;
    std::string error;
    // A map naming an absent signal still parses; only chooseChannels finds it wrong.
    ASSERT_TRUE(parseChannelMap("SCLK=nothere", map, error));
    EXPECT_NE(chooseChannels(named({"SCLK"}), map).error.find("nothere: no such signal"), std::string::npos);
}

}  // namespace
}  // namespace vitrolux

namespace vitrolux {
namespace {

struct NamesCase {
    const char* name;
    std::vector<const char*> signals;
    // -1 marks a line with no signal.
    std::array<int, kCaptureLines> expected;  // SCLK SDIN SCE DC RES VDD
};

// The names real captures use, matched without --map.
const NamesCase kNameCases[] = {
    {"DisplayLibrary", {"clk", "data", "CS#", "D/C", "RST", "VCC"}, {0, 1, 2, 3, 4, 5}},
    {"ModulePrint", {"CLK", "DIN", "CE", "DC", "RST", "VCC"}, {0, 1, 2, 3, 4, 5}},
    {"ActiveLowMarks", {"SCK", "SDA", "nCS", "A0", "nRST", "VDD"}, {0, 1, 2, 3, 4, 5}},
    {"Prefixed", {"LCD_CLK", "LCD_DIN", "LCD_CE", "LCD_DC", "LCD_RESET", "lcd-vcc"}, {0, 1, 2, 3, 4, 5}},
    {"SuffixesAndPunctuation", {"sclk_pin", "mosi", "cs_n", "d_c", "reset_b", "power"}, {0, 1, 2, 3, 4, 5}},
    // Our own name wins over an alias; a plain alias over a prefixed one.
    {"OwnNameFirst", {"CLK", "SCLK", "LCD_DIN", "DIN", "CE", "DC"}, {1, 3, 4, 5, -1, -1}},
    // A bus is no line, and an SD card's chip select on the same SPI is not ours.
    {"BusesAndOtherChips", {"data[7:0]", "sd_cs", "CLK", "DIN", "CE", "DC"}, {2, 3, 4, 5, -1, -1}},
};

class CaptureNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(CaptureNames, MatchedWithoutMap) {
    std::vector<VcdVariable> vars;
    for (const char* n : GetParam().signals) {
        const std::string s = n;
        const std::size_t bracket = s.find('[');
        // The bracket part is cut from the name and such a signal becomes 8 bits wide, so
        // "data[7:0]" is a bus named "data".
        vars.push_back({"top", s.substr(0, bracket), "?", bracket == std::string::npos ? 1 : 8});
    }
    const ChannelChoice c = chooseChannels(vars, {});
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.variable, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, CaptureNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CaptureNames, AmbiguousNamesListTheCandidates) {
    std::vector<VcdVariable> vars;
    for (const char* n : {"LCD_CLK", "nokia_sck", "DIN", "CE", "DC"}) vars.push_back({"top", n, "?", 1});
    const ChannelChoice c = chooseChannels(vars, {});
    // Neither name is a plain alias of SCLK, so neither is chosen. The error lists both candidates
    // and suggests --map.
    EXPECT_NE(c.error.find("several signals could be SCLK (top.LCD_CLK, top.nokia_sck)"), std::string::npos)
        << c.error;
    EXPECT_NE(c.error.find("--map SCLK="), std::string::npos) << c.error;
    // --map settles it.
    std::vector<ChannelMapEntry> map;
    std::string error;
    ASSERT_TRUE(parseChannelMap("SCLK=nokia_sck", map, error));
    EXPECT_EQ(chooseChannels(vars, map).error, "");
}

TEST(CaptureNames, OneSignalCannotCarryTwoLines) {
    std::vector<VcdVariable> vars;
    for (const char* n : {"SCLK", "D1", "SCE", "DC"}) vars.push_back({"top", n, "?", 1});
    // In the first map SDIN takes the signal that SCLK matches by name. In the second, two lines
    // name D1. Both maps must be refused.
    for (const char* text : {"SDIN=SCLK", "SDIN=D1,SCE=D1"}) {
        std::vector<ChannelMapEntry> map;
        std::string error;
        ASSERT_TRUE(parseChannelMap(text, map, error));
        const ChannelChoice c = chooseChannels(vars, map);
        EXPECT_NE(c.error.find("one signal cannot be two lines"), std::string::npos) << text << ": " << c.error;
    }
}

}  // namespace
}  // namespace vitrolux
