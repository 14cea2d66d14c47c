// Parallel ports behind libieee1284's own functions (ieee1284_emu.cpp
// defines them in place of the library): the ports the kernel lists, each
// opened (exclusively or not) and claimed before its registers may be
// written; the data register's bits 0-5 drive the module's lines in the
// DB-25 wiring of README. Its ppdev node comes from kernel_emu.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrolux::emu {

struct EmuParport {
    std::string name = "parport0";
    std::string node = "/dev/parport0";
    int claimError = 0;  // E1284_* that the claim fails with
    int claimErrno = 0;  // and errno with it, for E1284_SYS
    // The printer driver lp has the port: ppdev's exclusive claim fails
    // with ENXIO (it cannot register a device that wants the port alone);
    // a shared claim succeeds.
    bool lpLoaded = false;
    // One data-register write (PPWDATA, an I/O write on the bus) takes this long.
    std::uint64_t writeNs = 1000;
    // State, for the test to read.
    bool open = false, exclusive = false, claimed = false;
    std::uint8_t data = 0, control = 0;
    int dataReverse = 0;
    int writesUnclaimed = 0;  // register writes with the port not claimed
};

std::vector<EmuParport>& parports();
// A listed port with its ppdev node (major 99).
EmuParport& addParport(const std::string& name, unsigned minor);

}  // namespace vitrolux::emu
