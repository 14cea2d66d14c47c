// Device nodes as the kernel presents them, behind the device code's
// system-call seam (devices/kernel_calls.h): spidev buses that follow the
// kernel's spidev driver (mode, word size, bit order and speed ioctls;
// SPI_IOC_MESSAGE with chip select asserted for the message and released
// after it unless SPI_NO_CS; a message longer than the driver's buffer,
// 4096 bytes by default, fails with EMSGSIZE; a bus whose controller has
// gone answers ESHUTDOWN), ppdev nodes for libieee1284, and character
// devices that are neither (/dev/null answers ENOTTY). Settings pass the
// controller's set-up as in the kernel (EINVAL for mode bits or a word
// size it lacks, or a maximum speed of 0), and each message's waveform
// follows its mode bits and speed (message() in kernel_emu.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vitrolux::emu {

struct EmuNode {
    enum class Kind : std::uint8_t { Spi, Parport, Other } kind = Kind::Other;
    std::string path;
    unsigned major = 1, minor = 3;
    int openErrno = 0;

    // Spi: the bus, its wiring to the module (board.h lines, 0 for none).
    std::uint32_t controllerMaxHz = 125000000;
    // What the controller supports (a Raspberry Pi's: CPOL, CPHA, CS_HIGH,
    // NO_CS; 8-bit words).
    std::uint32_t controllerModeBits = 0x01 | 0x02 | 0x04 | 0x40;
    std::uint32_t bitsPerWordMask = 1u << 7;
    std::uint64_t messageNs = 2000;  // a message's system call and set-up
    std::size_t bufsiz = 4096;
    std::uint8_t ceLine = 0x08;  // CE0 to SCE
    // Messages after this many fail with `failErrno` (ESHUTDOWN: gone).
    std::size_t failAfterMessages = ~std::size_t{0};
    int failErrno = 108;  // ESHUTDOWN

    // Spi state, for the test to read.
    std::uint32_t mode = 0;
    std::uint8_t bits = 8;
    std::uint32_t speedHz = 500000;  // spidev's default before any setting
    std::uint32_t lastSpeedHz = 0;   // the clock of the last transfer
    std::size_t messages = 0;
    int oversize = 0;  // messages refused with EMSGSIZE
    bool gone = false;
    int openFds = 0;
};

// The nodes of a test; installed as the device code's system calls until
// uninstall (or the next reset).
EmuNode& addNode(EmuNode node);
EmuNode& addSpidev(const std::string& path);
void installKernel();
void uninstallKernel();
void resetKernel();

}  // namespace vitrolux::emu
