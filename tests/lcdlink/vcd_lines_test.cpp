// The records that the line trace and the simulator share, read against
// the VCD grammar (IEEE 1364, section 18): a time, then one "levelCode"
// per line, the first record inside $dumpvars ... $end.
#include <gtest/gtest.h>

#include <string>

#include "lcdlink/vcd_lines.h"

namespace vitrolux::testing {
namespace {

// Data-register bits as the cable wires them: SCLK bit 0, SDIN 1, RES 2,
// SCE 3, D/C 4, VDD 5.
constexpr std::uint8_t kBitSclk = 0x01, kBitRes = 0x04, kBitSce = 0x08, kBitVdd = 0x20;

std::string record(VcdLineRecords& records, std::uint64_t time, std::uint8_t levels) {
    char out[VcdLineRecords::kMaxRecord];
    return {out, records.put(out, time, levels)};
}

TEST(VcdLines, HeaderNamesTheSixLinesInThePinMapsOrder) {
    EXPECT_EQ(vcdLinesHeader("v", "c", "1 ns"),
              "$version v $end\n$comment c $end\n$timescale 1 ns $end\n$scope module lcd $end\n"
              "$var wire 1 V VDD $end\n$var wire 1 R RES $end\n$var wire 1 E SCE $end\n"
              "$var wire 1 D DC $end\n$var wire 1 C SCLK $end\n$var wire 1 S SDIN $end\n"
              "$upscope $end\n$enddefinitions $end\n");
}

TEST(VcdLines, FirstRecordDumpsEveryLineAndLaterOnesOnlyTheChanges) {
    VcdLineRecords records;
    EXPECT_FALSE(records.started());
    EXPECT_EQ(record(records, 0, kBitVdd | kBitSce),
              "#0\n$dumpvars\n1V\n0R\n1E\n0D\n0C\n0S\n$end\n");
    EXPECT_EQ(record(records, 7, kBitVdd | kBitRes | kBitSce | kBitSclk), "#7\n1R\n1C\n");
    EXPECT_EQ(record(records, 8, kBitVdd | kBitRes | kBitSce | kBitSclk), "#8\n") << "nothing changed: the time alone";
    // Bits above the six lines are no line: they neither show nor count as a change.
    EXPECT_EQ(record(records, 9, 0xC0 | kBitVdd | kBitRes | kBitSce | kBitSclk), "#9\n");
    EXPECT_EQ(records.levels(), 0xC0 | kBitVdd | kBitRes | kBitSce | kBitSclk);
}

TEST(VcdLines, TheLongestRecordFitsItsRoom) {
    VcdLineRecords records;
    const std::string first = record(records, UINT64_MAX, 0x3F);
    EXPECT_EQ(first, "#18446744073709551615\n$dumpvars\n1V\n1R\n1E\n1D\n1C\n1S\n$end\n");
    EXPECT_LE(first.size(), VcdLineRecords::kMaxRecord);
}

}  // namespace
}  // namespace vitrolux::testing
