// What the GPIO and SPI devices need of libgpiod 1.6, as our own narrow
// interface: the real one lives in its own library (devices/libgpiod), the
// tests' fake records what it is given. One object holds at most one
// request of lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lcdlink/device_failure.h"

namespace vitrolux {

struct GpioChipInfo {
    std::string name;   // gpiochipN
    std::string label;  // the driver's label, e.g. pinctrl-bcm2835
    unsigned lines = 0;
};

class GpioApi {
public:
    virtual ~GpioApi() = default;
    // Every GPIO chip the system has; false with `error` when they cannot
    // be read (no permission).
    virtual bool chips(std::vector<GpioChipInfo>& out, std::string& error) = 0;
    // Whether a chip of this name, path, number or label exists, and its
    // line count. Opens and closes the chip, requests nothing. Unknown: the
    // chip may be there but does not let itself be opened (no permission,
    // busy), `why` says how; the request will fail with that reason.
    enum class Lookup : unsigned char { Found, Missing, Unknown };
    virtual Lookup lookup(const std::string& chip, unsigned& lines, DeviceFailure& why) = 0;
    // Requests these lines of `chip` together as outputs, all low.
    virtual bool request(const std::string& chip, const std::vector<unsigned>& offsets,
                         DeviceFailure& failure) = 0;
    // One bulk set of every requested line, values in request order.
    virtual bool set(const int* values, std::size_t count, DeviceFailure& failure) = 0;
    virtual void release() = 0;
};

// What usually stops the open of a GPIO chip of this kind and what to do
// (the driver's hint); empty when there is nothing usual to name.
std::string gpioAccessHint(FailureKind kind);

}  // namespace vitrolux
