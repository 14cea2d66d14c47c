// A stand-in for libieee1284 behind ParportApi: a claim that succeeds or
// fails as set, and a record of every data write.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/parport/parport_api.h"

namespace vitrolux::fakes {

struct FakeParportState {
    std::optional<std::pair<std::string, int>> claimFailure;  // reason, errno
    bool claimed = false;
    std::string path;
    int releases = 0;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> control;
};

class FakeParport : public ParportApi {
public:
    explicit FakeParport(std::shared_ptr<FakeParportState> state) : s_(std::move(state)) {}
    bool claim(const std::string& path, std::string& reason, int& err) override {
        if (s_->claimFailure) {
            reason = s_->claimFailure->first;
            err = s_->claimFailure->second;
            return false;
        }
        s_->claimed = true;
        s_->path = path;
        return true;
    }
    void release() override {
        ++s_->releases;
        s_->claimed = false;
    }
    void writeData(std::uint8_t value) override { s_->data.push_back(value); }
    void writeControl(std::uint8_t lines) override { s_->control.push_back(lines); }
    void dataDirection(bool) override {}

private:
    std::shared_ptr<FakeParportState> s_;
};

}  // namespace vitrolux::fakes
