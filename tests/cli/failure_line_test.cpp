// The line that `send` prints for a device that stopped: every kind in
// its words, with the library's own words where there are some.
#include <gtest/gtest.h>

#include "cli/failure_line.h"

namespace vitrolux::testing {
namespace {

struct FailureLineCase {
    DeviceFailure failure;
    const char* line;
};

TEST(FailureLine, SaysEachKindWithTheDeviceAndTheRelease) {
    const FailureLineCase cases[] = {
        {{FailureKind::Unplugged, "usb bulk write failed"},
         "ftdi:0: stopped answering (unplugged?): usb bulk write failed; released"},
        {{FailureKind::Permission, ""}, "ftdi:0: access refused; released"},
        {{FailureKind::Busy, "Device or resource busy"},
         "ftdi:0: taken by another program: Device or resource busy; released"},
        {{FailureKind::ShortWrite, "3 of 40 bytes"}, "ftdi:0: took a write only in part: 3 of 40 bytes; released"},
        {{FailureKind::Io, ""}, "ftdi:0: failed; released"},
    };
    for (const FailureLineCase& c : cases) EXPECT_EQ(failureLine("ftdi:0", c.failure), c.line);
}

}  // namespace
}  // namespace vitrolux::testing
