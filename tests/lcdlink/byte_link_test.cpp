// Send_Byte's exact write sequences, the contrast commands and their rounding.
#include <gtest/gtest.h>

#include "lcdlink/byte_link.h"
#include "link_timeline.h"
#include "link_fixture.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Judged by the rows, 0x08 is SCE, 0x01 is SCLK, 0x02 is SDIN and 0x10 is D/C.
struct ByteCase {
    const char* name;
    std::uint8_t b;
    std::uint8_t dc;
    Bytes writes;  // from 0x08: the lines Lines_Off leaves, SCE high
};

// gtest uses this to print the row by its name.
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.name; }

class SendByteFromIdle : public OpenLink, public ::testing::WithParamInterface<ByteCase> {};

// Setting SCE high first puts the port at the idle value 0x08 before the writes are recorded.
// decodeSerial starts from 0x08 and must find exactly one byte with its D/C flag.
TEST_P(SendByteFromIdle, WritesExactly) {
    const ByteCase c = GetParam();
    bench.lines.Set_SCE(1);
    port.writes.clear();
    Send_Byte(bench.lines, c.b, c.dc);
    EXPECT_EQ(port.dataWrites(), c.writes);
    const SerialByte sent{c.dc != 0, c.b};
    EXPECT_EQ(decodeSerial(port.dataWrites(), 0x08).bytes, std::vector<SerialByte>{sent});
}

// Concatenates `times` copies of unit.
Bytes repeat(int times, Bytes unit) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Concatenates the parts in order.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// 0x21 is sent MSB first as 0,0,1,0,0,0,0,1. That gives two plain clocks, then an SDIN rise with a
// clock, a fall with a clock, three plain clocks, and a rise with a clock. Adding SCE low and SCE
// high gives 1+4+3+3+6+3+1 = 21 writes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SendByteFromIdle,
    ::testing::Values(
        // 18 writes: chip enable twice, the clock sixteen times.
        ByteCase{"Zero", 0x00, kCommand, join({{0x00}, repeat(8, {0x01, 0x00}), {0x08}})},
        // 21 writes: SDIN changes at bits 5, 4 and 0.
        ByteCase{"FunctionExtended", 0x21, kCommand,
                 join({{0x00}, repeat(2, {0x01, 0x00}), {0x02, 0x03, 0x02},
                       {0x00, 0x01, 0x00}, repeat(3, {0x01, 0x00}), {0x02, 0x03, 0x02},
                       {0x0A}})},
        // Display data raises D/C once; any dc other than 0 is data.
        ByteCase{"DataOnes", 0xFF, 1, join({{0x00, 0x10, 0x12}, repeat(8, {0x13, 0x12}), {0x1A}})},
        ByteCase{"DcTwoIsData", 0xFF, 2, join({{0x00, 0x10, 0x12}, repeat(8, {0x13, 0x12}), {0x1A}})}),
    [](const auto& row) { return std::string(row.param.name); });

// 0x01 ends with SDIN high. The first bit of 0x80 is 1, so SDIN needs no write. Bit 6 is 0, which
// causes the only change. That makes 18 writes for SCE low, sixteen clock edges and SCE high, plus
// that one change.
TEST_F(OpenLink, ConsecutiveBytesCompareTheFirstBitWithThePreviousLast) {
    Send_Byte(bench.lines, 0x01, kData);  // ends with SDIN high, D/C high
    port.writes.clear();
    Send_Byte(bench.lines, 0x80, kData);  // first bit 1: SDIN unchanged, D/C unchanged
    EXPECT_EQ(port.dataWrites().size(), 18u + 1u);  // one SDIN change: bit 6
    EXPECT_EQ(bench.lines.levelSCE, 1);
    EXPECT_EQ(bench.lines.levelSCLK, 0);
    EXPECT_EQ(bench.lines.levelSDIN, 0);  // bit 0 of 0x80
    EXPECT_EQ(bench.lines.levelDC, 1);
}

// The slider goes through contrastByte, and Set_Contrast turns the result into the triple. vop is
// 0x80 OR the low seven bits.
struct ContrastCase {
    double slider;
    std::uint8_t vop;  // the second command of the triple
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << "slider " << c.slider; }

class ContrastTriple : public OpenLink, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(ContrastTriple, SendsExtendedSetVopThenBasicSet) {
    const ContrastCase c = GetParam();
    Set_Contrast(bench.lines, contrastByte(c.slider));
    EXPECT_EQ(decodeSerial(port.dataWrites()).bytes,
              (std::vector<SerialByte>{cmdByte(0x21), cmdByte(c.vop), cmdByte(0x20)}));
}

// 71.5 rounds half to even, giving 72, and 0x80|72 is 0xC8, the same as slider 72.0. 126.5 rounds
// to 126.
INSTANTIATE_TEST_SUITE_P(Values, ContrastTriple,
                         ::testing::Values(ContrastCase{0.0, 0x80}, ContrastCase{127.0, 0xFF},
                                           ContrastCase{126.5, 0x80 | 126},
                                           ContrastCase{71.5, 0x80 | 72},
                                           ContrastCase{72.0, 0xC8}),
    ::vitrolux::testing::CaseName{});

TEST_F(OpenLink, ContrastKeepsTheLowSevenBitsOnly) {
    Set_Contrast(bench.lines, 200);  // 200 & 0x7F == 72
    EXPECT_EQ(decodeSerial(port.dataWrites()).bytes,
              (std::vector<SerialByte>{cmdByte(0x21), cmdByte(0xC8), cmdByte(0x20)}));
}

struct RoundCase {
    double value;
    std::uint8_t byte;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value; }

class ContrastRounding : public ::testing::TestWithParam<RoundCase> {};

// Examples: 255.5 rounds to 256, which becomes 0 in eight bits. 300 becomes 300−256 = 44. −1
// becomes 255.
TEST_P(ContrastRounding, HalfGoesToEvenThenLowEightBits) {
    EXPECT_EQ(contrastByte(GetParam().value), GetParam().byte) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ContrastRounding,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                      RoundCase{71.5, 72}, RoundCase{72.5, 72}, RoundCase{126.5, 126},
                      RoundCase{126.49, 126}, RoundCase{126.51, 127}, RoundCase{0.49999, 0},
                      RoundCase{255.5, 0}, RoundCase{300.0, 44}, RoundCase{-1.0, 255}),
    ::vitrolux::testing::CaseName{});

}  // namespace
}  // namespace vitrolux::testing
