// The numbers tests expect, written from the PCD8544 data sheet and the
// picture file's layout rather than read from the program, each with how
// it comes about.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vitrolux::testing::sheet {

// Display RAM: 84 columns (X 0-83) by 6 banks (Y 0-5) of 8 rows each.
constexpr int kColumns = 84;
constexpr int kBanks = 6;
constexpr int kRowsPerBank = 8;
constexpr int kRows = kBanks * kRowsPerBank;  // 48

// A RAM address as a cursor position: bank after bank.
constexpr int ramAddress(int bank, int x) { return bank * kColumns + x; }

// Instructions (H = 0): Set Y is 0 1 0 0 0 Y2 Y1 Y0, Set X is 1 X6..X0.
constexpr std::uint8_t kSetY = 0x40;
constexpr std::uint8_t kSetX = 0x80;
// Y 6 fits the instruction's three bits but addresses no RAM.
constexpr std::uint8_t kSetYPastRam = kSetY | kBanks;  // 0x46

// A 5 x 7 letter takes six columns: five and one of space.
constexpr int kLetterColumns = 6;

// The power-on greeting ends with "GLOWBAR" in double size from text row 3
// (RAM address 168, column 0 of bank 2): seven letters of 2 x 6 columns
// fill that bank's 84 columns, so the cursor lands at column 0 of bank 3.
constexpr int kAfterGreeting = ramAddress(2, 0) + 7 * 2 * kLetterColumns;  // 252
static_assert(kAfterGreeting == ramAddress(3, 0));

// A picture file holds every pixel as a little-endian 32-bit cell.
constexpr std::size_t kPictureFileBytes = std::size_t{kColumns} * kRows * 4;  // 16128

}  // namespace vitrolux::testing::sheet
