// Device nodes as the kernel presents them, behind the device code's
// system-call seam (devices/kernel_calls.h): spidev buses that follow the
// kernel's spidev driver (mode, word size, bit order and speed ioctls;
// SPI_IOC_MESSAGE with chip select asserted for the message and released
// after it unless SPI_NO_CS; a message longer than the driver's buffer,
// 4096 bytes by default, fails with EMSGSIZE; a bus whose controller has
// gone answers ESHUTDOWN), ppdev nodes for libieee1284, and character
// devices that are neither (/dev/null answers ENOTTY).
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
    std::size_t bufsiz = 4096;
    std::uint8_t ceLine = 0x08;  // CE0 to SCE
    // Messages after this many fail with `failErrno` (ESHUTDOWN: gone).
    std::size_t failAfterMessages = ~std::size_t{0};
    int failErrno = 108;  // ESHUTDOWN

    // Spi state, for the test to read.
    std::uint32_t mode = 0;
    std::uint8_t bits = 8;
    std::uint8_t lsbFirst = 0;
    std::uint32_t speedHz = 0;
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
