#include "devices/ftdi/ftdi_api.h"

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

std::uint32_t ftdiMaxBitbangRate(FtdiChip chip) {
    // 3 MBaud / 4; on the H chips 12 MBaud / 4 is past our own cap.
    return ftdiIsHChip(chip) ? 2000000 : 750000;
}

}  // namespace vitrolux
