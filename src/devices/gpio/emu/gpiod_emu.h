// GPIO chips behind libgpiod 1.6's own functions (gpiod_emu.cpp defines
// them in place of the library), as the kernel's character device behaves:
// a chip is found by name, path, number or label; a line past the chip's
// count is EINVAL; a line another consumer holds is EBUSY; only a
// request's own lines may be set, together (EPERM otherwise). The kernel
// leaves a released line's state to the chip's driver: it keeps its level
// on common boards, or goes back to its default state (`releaseReverts`).
// Each set takes the time of its system call. A chip that has gone answers
// ENODEV to everything.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vitrolux::emu {

struct EmuGpioChip {
    std::string name = "gpiochip0";
    std::string label = "pinctrl-bcm2711";
    unsigned lines = 54;
    int openErrno = 0;  // what opening the chip fails with (EACCES, EBUSY)
    std::map<unsigned, std::uint8_t> wiring;  // offset -> module line (board.h)
    std::map<unsigned, std::string> heldBy;   // lines another consumer holds
    // Sets after this many fail with `failErrno` (ENODEV: the chip has gone).
    std::size_t failAfterSets = ~std::size_t{0};
    int failErrno = 19;  // ENODEV
    // Released lines go back to their default state: an input, at the
    // level its bias gives (`defaultLevel`, low where none is given).
    bool releaseReverts = false;
    std::map<unsigned, int> defaultLevel;
    // One set (an ioctl on the line request) takes this long.
    std::uint64_t setNs = 1000;

    // State, for the test to read.
    bool gone = false;
    std::map<unsigned, int> levels;  // every line driven so far, as it stands
    std::map<unsigned, bool> requested;
    std::size_t sets = 0;
    int setsRefused = 0;  // sets of lines not (or no longer) requested
    int opens = 0;

    // Lines set together change together on the module's pins.
    void drive(const unsigned* offsets, const int* values, unsigned count);
    // The lines are no longer requested: they keep their level, or revert.
    void release(const unsigned* offsets, unsigned count);
};

std::vector<std::unique_ptr<EmuGpioChip>>& gpioChips();
EmuGpioChip& addGpioChip(std::string name, std::string label, unsigned lines);

}  // namespace vitrolux::emu
