#include "devices/ftdi/ftdi_api.h"

#include <algorithm>

namespace vitrolux {

const char* ftdiChipName(FtdiChip chip) {
    switch (chip) {
    case FtdiChip::AM: return "FT8U232AM";
    case FtdiChip::BM: return "FT232BM";
    case FtdiChip::FT2232C: return "FT2232C/D";
    case FtdiChip::FT232R: return "FT232R";
    case FtdiChip::FT2232H: return "FT2232H";
    case FtdiChip::FT4232H: return "FT4232H";
    case FtdiChip::FT232H: return "FT232H";
    case FtdiChip::FT230X: return "FT-X";
    case FtdiChip::Unknown: break;
    }
    return "unknown FTDI chip";
}

bool ftdiIsHChip(FtdiChip chip) {
    return chip == FtdiChip::FT2232H || chip == FtdiChip::FT4232H || chip == FtdiChip::FT232H;
}

bool ftdiHasMpsse(FtdiChip chip) { return chip == FtdiChip::FT2232C || ftdiIsHChip(chip); }

namespace {

// The shortest write the link allows: half the controller's clock period
// (a clock period is two writes; each phase, set-up and hold is one).
constexpr double kShortestWriteNs = 125;
// libftdi accepts a baud rate the chip makes up to 5 % off the one asked.
constexpr double kBaudRounding = 1.05;
constexpr double kSafeRate = 1e9 / kShortestWriteNs / kFtdiBitbangWorstRatio / kBaudRounding;
constexpr std::uint32_t kSafeBitbangRate = 375000;
static_assert(kSafeBitbangRate <= kSafeRate);

}  // namespace

std::uint32_t ftdiMaxBitbangRate(FtdiChip chip) {
    // libftdi's own limits (3 MBaud / 4, 12 MBaud / 4 on the H chips) are
    // both above the rate that keeps the controller's timing.
    const std::uint32_t library = ftdiIsHChip(chip) ? 3000000 : 750000;
    return std::min(library, kSafeBitbangRate);
}

}  // namespace vitrolux
