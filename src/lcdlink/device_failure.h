// How a device that was working stopped: what the port layer reports once
// before it releases the port.
#pragma once

#include <cstdint>
#include <string>

namespace vitrolux {

enum class FailureKind : std::uint8_t {
    Unplugged,   // the adapter or board no longer answers
    Permission,  // the system refused access
    Busy,        // another program or driver holds the device or a line
    ShortWrite,  // the device took fewer bytes than it was given
    Io,          // any other error the device reported
};

struct DeviceFailure {
    FailureKind kind = FailureKind::Io;
    std::string detail;  // the library's or system's own words
};

// The kind of failure that a system error number stands for.
FailureKind failureKindOfErrno(int err);

// The error box's text for port LPTn, in the program's language; the box
// adds the full stop.
std::string failureMessage(int portNumber, const DeviceFailure& failure);

}  // namespace vitrolux
