// A stand-in for libftdi1 behind FtdiApi, for the core's and the windows'
// tests, which build without its headers: adapters that are "attached", an
// open or mode change that fails, and a record of every call and every byte
// sent. How the real wrapper meets the library, failures mid-write
// included, is tested on the emulation (ftdi/emu).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/ftdi/ftdi_api.h"
#include "devices/ftdi/mpsse.h"

namespace vitrolux::fakes {

struct FakeFtdiState {
    // What the test sets up.
    std::vector<FtdiAdapter> adapters;
    std::optional<DeviceFailure> openFailure;
    std::optional<DeviceFailure> bitmodeFailure;
    FtdiChip chip = FtdiChip::FT232H;  // what an open finds

    // What the device did.
    bool open = false;
    int opens = 0, closes = 0;
    std::uint16_t openedVid = 0, openedPid = 0;
    std::string openedSerial;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> bitmodes;  // outputs, mode
    std::vector<int> rates;
    std::vector<std::uint8_t> sent;  // every byte the adapter took, in order
    std::vector<std::uint8_t> answer;  // the MPSSE's bad-command echoes, not yet read
    int purges = 0;
    int latency = -1;
};

class FakeFtdi : public FtdiApi {
public:
    explicit FakeFtdi(std::shared_ptr<FakeFtdiState> state) : s_(std::move(state)) {}

    bool find(std::uint16_t vid, std::uint16_t pid, std::vector<FtdiAdapter>& out,
              std::string&) override {
        for (const FtdiAdapter& a : s_->adapters)
            if (a.vid == vid && a.pid == pid) out.push_back(a);
        return true;
    }
    bool open(std::uint16_t vid, std::uint16_t pid, const std::string& serial,
              DeviceFailure& failure) override {
        ++s_->opens;
        if (s_->openFailure) {
            failure = *s_->openFailure;
            return false;
        }
        s_->open = true;
        s_->openedVid = vid;
        s_->openedPid = pid;
        s_->openedSerial = serial;
        return true;
    }
    FtdiChip chip() const override { return s_->open ? s_->chip : FtdiChip::Unknown; }
    bool purge(DeviceFailure&) override {
        ++s_->purges;
        s_->answer.clear();
        return true;
    }
    bool setLatency(std::uint8_t ms, DeviceFailure&) override {
        s_->latency = ms;
        return true;
    }
    bool read(std::uint8_t* data, std::size_t count, std::size_t& got, DeviceFailure&) override {
        got = std::min(count, s_->answer.size());
        std::copy_n(s_->answer.begin(), got, data);
        s_->answer.erase(s_->answer.begin(), s_->answer.begin() + static_cast<long>(got));
        return true;
    }
    bool setBitmode(std::uint8_t outputs, std::uint8_t mode, DeviceFailure& failure) override {
        if (s_->bitmodeFailure) {
            failure = *s_->bitmodeFailure;
            return false;
        }
        s_->bitmodes.emplace_back(outputs, mode);
        return true;
    }
    bool setBaudrate(int rate, DeviceFailure&) override {
        s_->rates.push_back(rate);
        return true;
    }
    bool write(const std::uint8_t* data, std::size_t count, DeviceFailure&) override {
        s_->sent.insert(s_->sent.end(), data, data + count);
        // The sync probe ends every set-up write: echoed as the engine does.
        if (count > 0 && data[count - 1] == mpsse::SyncProbe)
            s_->answer.insert(s_->answer.end(), {mpsse::BadCommand, mpsse::SyncProbe});
        return true;
    }
    void close() override {
        ++s_->closes;
        s_->open = false;
    }

private:
    std::shared_ptr<FakeFtdiState> s_;
};

}  // namespace vitrolux::fakes
