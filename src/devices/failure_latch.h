// The failure a device met at a write or a flush, kept until the port layer
// asks at its next flush; a device that has failed takes no more writes.
#pragma once

#include "lcdlink/device_failure.h"

namespace vitrolux {

class FailureLatch {
public:
    bool tripped() const { return tripped_; }
    // Where a library call puts its failure.
    DeviceFailure& slot() { return failure_; }
    // The outcome of that call: false trips the latch.
    bool check(bool ok) {
        if (!ok) tripped_ = true;
        return ok;
    }
    // PortDevice::flush's answer.
    bool report(DeviceFailure& out) const {
        if (!tripped_) return true;
        out = failure_;
        return false;
    }
    // Whether the device may still take the writes that leave its lines low.
    bool answers() const { return !tripped_ || failure_.kind != FailureKind::Unplugged; }
    void reset() { tripped_ = false; }

private:
    bool tripped_ = false;
    DeviceFailure failure_;
};

}  // namespace vitrolux
