// A stand-in for spidev behind SpiApi: the bus's fastest clock, failures to
// play, and a record of every transfer with how many GPIO sets came before
// it (so D/C can be read for each byte).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/spidev/spi_api.h"
#include "fail_after.h"
#include "fake_gpio.h"

namespace vitrolux::fakes {

struct FakeSpiState {
    std::uint32_t busMaxHz = 125000000;
    std::optional<DeviceFailure> openFailure;
    FailAfter transferFailure;  // counted in transfers
    std::shared_ptr<FakeGpioState> gpio;  // whose sets are counted

    bool open = false;
    std::string path;
    bool noChipSelect = false;
    std::uint32_t speed = 0;
    int closes = 0;
    struct Transfer {
        std::size_t gpioSetsBefore;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Transfer> transfers;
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
    bool transfer(const std::uint8_t* data, std::size_t count, DeviceFailure& failure) override {
        bool failed = false;
        s_->transferFailure.take(s_->transfers.size(), 1, failure, failed);
        if (failed) return false;
        s_->transfers.push_back(
            {s_->gpio ? s_->gpio->sets.size() : 0, std::vector<std::uint8_t>(data, data + count)});
        return true;
    }
    void close() override {
        ++s_->closes;
        s_->open = false;
    }

private:
    std::shared_ptr<FakeSpiState> s_;
};

}  // namespace vitrolux::fakes
