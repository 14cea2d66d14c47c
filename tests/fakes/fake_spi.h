// A stand-in for spidev behind SpiApi, for the core's and the windows'
// tests, which build without the device backends: the bus's fastest clock, an open that fails, and the
// settings asked for. Transfers and their failures are tested on the
// emulation (emu/kernel_emu.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/spidev/spi_api.h"

namespace vitrolux::fakes {

struct FakeSpiState {
    std::uint32_t busMaxHz = 125000000;
    std::optional<DeviceFailure> openFailure;

    bool open = false;
    std::string path;
    bool noChipSelect = false;
    std::uint32_t speed = 0;
    int closes = 0;
};

class FakeSpi : public SpiApi {
public:
    explicit FakeSpi(std::shared_ptr<FakeSpiState> state) : s_(std::move(state)) {}

    // Any node that is there passes; the fake opens nothing.
    bool probe(const std::string& path, std::string& whyNot) override {
        if (std::filesystem::exists(path)) return true;
        whyNot = "No such file or directory";
        return false;
    }
    bool open(const std::string& path, std::uint32_t maxSpeedHz, bool noChipSelect,
              DeviceFailure& failure) override {
        s_->noChipSelect = noChipSelect;
        if (s_->openFailure) {
            failure = *s_->openFailure;
            return false;
        }
        s_->open = true;
        s_->path = path;
        s_->speed = std::min(maxSpeedHz, s_->busMaxHz);
        return true;
    }
    std::uint32_t speedHz() const override { return s_->speed; }
    bool transfer(const std::uint8_t*, std::size_t, DeviceFailure&) override { return true; }
    void close() override {
        ++s_->closes;
        s_->open = false;
    }

private:
    std::shared_ptr<FakeSpiState> s_;
};

}  // namespace vitrolux::fakes
