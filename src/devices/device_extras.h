// What the command line asks of a hardware device beyond PortDevice:
// whether its close leaves the module on, and what it found at its open.
#pragma once

#include <string>
#include <vector>

namespace vitrolux {

class DeviceExtras {
public:
    virtual ~DeviceExtras() = default;
    // close() then leaves every line as it is, so the module stays supplied
    // and shows its picture, unless the device has failed. The window
    // never asks: its close drives every line low.
    void leaveModuleOn(bool leave) { leaveOn_ = leave; }
    // Lines for the log: the chip found, the real clock rate, adapters
    // passed over, a module on the 3.3 V rail.
    const std::vector<std::string>& notes() const { return notes_; }

protected:
    bool leaveOn_ = false;
    std::vector<std::string> notes_;
};

// A line offset given as "-": the module's VDD on the board's 3.3 V rail.
constexpr unsigned kNoLine = ~0u;

}  // namespace vitrolux
