// FTDI chips on an emulated USB bus, behind libftdi1's own functions
// (ftdi_emu.cpp defines them, so the real wrapper links against this in
// place of the library). Each chip follows FTDI's documents: asynchronous
// bit-bang puts each written byte on the pins in turn at the write rate
// (AN232R-01); the MPSSE is a command interpreter after AN_108 with each
// chip's opcodes and clock (the FT2232C/D has a 12 MHz engine and rejects
// the H chips' 0x8A-0x9E; the H chips run at 60 MHz with divide-by-5 off,
// 12 MHz with it on, its power-on state); an opcode a chip does not know
// comes back as 0xFA and the opcode. The FT232R has no MPSSE: asked for
// one, it stays a serial port whose TXD (D0) idles high.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vitrolux::emu {

enum class FtdiModel : std::uint8_t { FT232R, FT2232D, FT232H, FT2232H };

struct EmuFtdiChip {
    // Set up by the test.
    FtdiModel model = FtdiModel::FT232H;
    std::uint16_t pid = 0x6014;
    std::string serial = "EMU1";
    std::string description = "emulated";
    bool stringsReadable = true;  // false: no permission to read them
    int openError = 0;            // ftdi_usb_open_desc's answer, e.g. -4, -5, -8
    // Module line (board.h) of each ADBUS pin, 0 for none.
    std::array<std::uint8_t, 8> wiring{};
    // The write that would take the total past this many bytes fails with
    // -1: a timeout (the chip answers again afterwards) or, with
    // `unplugAtFailure`, an adapter that has gone.
    std::size_t failAfterBytes = ~std::size_t{0};
    bool unplugAtFailure = false;
    // Asynchronous bit-bang writes at this many times the rate asked of
    // libftdi (libftdi sets the baud rate to 4 times the rate and assumes
    // one write per 4 baud). Measured FT232R boards write at the rate asked
    // (1); FTDI's documents and other libraries give other figures, up to 20
    // times on an FT4232H whose rate was set after entering bit-bang mode.
    double bitbangRatio = 1;

    // The latency timer holds a short answer back: this many reads after
    // a write come back empty before its answer does.
    int emptyReadsBeforeAnswer = 0;

    // The chip's state, for the test to read.
    bool open = false;
    bool unplugged = false;
    enum class Mode : std::uint8_t { Serial, BitBang, Mpsse } mode = Mode::Serial;
    std::uint8_t dir = 0, pins = 0;
    double writeRate = 0;  // bit-bang writes a second, as the pins change
    bool divideBy5 = true, adaptive = false, threePhase = false;
    std::uint16_t divisor = 0;
    int latencyMs = 16;
    int purges = 0;
    std::size_t bytesTaken = 0;
    std::size_t writeCalls = 0;  // ftdi_write_data calls: one USB transfer each
    std::vector<std::uint8_t> rejected;  // opcodes answered with 0xFA
    std::deque<std::uint8_t> answer;     // what a read returns
    // A command waiting for its parameters or data: the engine's own
    // state, which a purge of the USB buffers leaves alone and a mode
    // reset clears.
    std::vector<std::uint8_t> pending;
    int emptyReadsLeft = 0;
    std::uint64_t busyUntil = 0;

    std::uint16_t bcdDevice() const;
    bool hasMpsse() const { return model != FtdiModel::FT232R; }
    bool hChip() const { return model == FtdiModel::FT232H || model == FtdiModel::FT2232H; }
    double sclkHz() const;
    void take(const std::uint8_t* data, std::size_t count);  // a USB write
    void showPins(std::uint64_t ns);

private:
    bool step();  // one MPSSE command from `pending`; false when incomplete
};

// The chips attached now, in bus order.
std::vector<std::unique_ptr<EmuFtdiChip>>& ftdiBus();
EmuFtdiChip& attachFtdi(FtdiModel model, std::uint16_t pid, std::string serial);

// The ADBUS wiring of README's tables.
std::array<std::uint8_t, 8> bitbangWiring();
std::array<std::uint8_t, 8> mpsseWiring();

}  // namespace vitrolux::emu
