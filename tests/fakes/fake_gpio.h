// A stand-in for libgpiod behind GpioApi, for the core's and the windows'
// tests, which build without its headers: chips that exist, a request that fails, and a record of the
// request and of every bulk set. Failures of a set are tested on the
// emulation (gpio/emu).
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/gpio/gpio_api.h"

namespace vitrolux::fakes {

struct FakeGpioState {
    std::vector<GpioChipInfo> chips;
    std::optional<DeviceFailure> requestFailure;

    bool requested = false;
    int requests = 0, releases = 0;
    std::string chip;
    std::vector<unsigned> offsets;
    std::vector<std::vector<int>> sets;  // every bulk set, in order
};

class FakeGpio : public GpioApi {
public:
    explicit FakeGpio(std::shared_ptr<FakeGpioState> state) : s_(std::move(state)) {}

    bool chips(std::vector<GpioChipInfo>& out, std::string&) override {
        out = s_->chips;
        return true;
    }
    Lookup lookup(const std::string& chip, unsigned& lines, DeviceFailure&) override {
        for (const GpioChipInfo& c : s_->chips)
            if (c.name == chip || c.label == chip || "/dev/" + c.name == chip) {
                lines = c.lines;
                return Lookup::Found;
            }
        return Lookup::Missing;
    }
    bool request(const std::string& chip, const std::vector<unsigned>& offsets,
                 DeviceFailure& failure) override {
        ++s_->requests;
        if (s_->requestFailure) {
            failure = *s_->requestFailure;
            return false;
        }
        s_->requested = true;
        s_->chip = chip;
        s_->offsets = offsets;
        return true;
    }
    bool set(const int* values, std::size_t count, DeviceFailure&) override {
        s_->sets.emplace_back(values, values + count);
        return true;
    }
    void release() override {
        ++s_->releases;
        s_->requested = false;
    }

private:
    std::shared_ptr<FakeGpioState> s_;
};

// One Raspberry Pi chip of 54 lines.
inline std::shared_ptr<FakeGpioState> gpioChip0() {
    auto g = std::make_shared<FakeGpioState>();
    g->chips.push_back({"gpiochip0", "pinctrl-bcm2835", 54});
    return g;
}

}  // namespace vitrolux::fakes
