/*
 * Sends a packed frame bank by bank, each bank preceded by its address commands, under one Burst
 * so the whole frame flushes once.
 */
#include "lcdlink/frame_upload.h"

#include "lcdlink/byte_link.h"
#include "pcd8544/description/controller_setup.h"

namespace vitrolux {

void Upload_Frame(LineDriver& lines, const LcdRam& ram) {
    LptPort::Burst burst(lines.port());  // the whole frame, then one flush
    for (int bank = 0; bank < kBanks; ++bank) {
        for (std::uint8_t c : setAddressCommands(0, bank)) Send_Byte(lines, c, kCommand);
        for (int x = 0; x < kColumns; ++x) Send_Byte(lines, ram[bank * kColumns + x], kData);
    }
}

void Send_Picture(Workbench& bench) {
    // With the port closed this returns before packing, so LCD_Ram stays as it was.
    if (!bench.portOpen()) return;
    Pack_Pixel_Grid(bench.picture);
    Upload_Frame(bench.lines, bench.picture.LCD_Ram);
}

}  // namespace vitrolux
