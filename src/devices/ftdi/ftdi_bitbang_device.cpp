/*
 * Drives a module's lines by FTDI asynchronous bit-bang through the FtdiApi interface. open()
 * checks the chip can time the asked write rate, then purges, enters bit-bang on the module lines,
 * sets the rate and writes one zero byte so every line starts low. send() passes queue_ to the
 * adapter in one USB write; the first failure stays in the latch, which stops further writes until
 * flush() reports it. close() drives the lines low unless the module is to stay on, and only while
 * the adapter still answers.
 */
#include "devices/ftdi/ftdi_bitbang_device.h"

#include <cstdio>

#include "devices/device_driver.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {

// vid 0x0403, pid 0x6014 and serial EMU1 give "ftdi 0403:6014 (serial EMU1)".
std::string FtdiTarget::text() const {
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", vid, pid);
    std::string s = std::string("ftdi ") + id;
    if (!serial.empty()) s += " (serial " + serial + ")";
    return s;
}

FtdiBitbangDevice::FtdiBitbangDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target,
                                     std::uint32_t rate)
    : api_(std::move(api)), target_(std::move(target)), rate_(rate) {
    queue_.reserve(16384);  // a frame is about 11 000 writes
}

FtdiBitbangDevice::~FtdiBitbangDevice() { close(); }

bool FtdiBitbangDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    if (!api_->open(target_.vid, target_.pid, target_.serial, failure)) {
        reason = openFailureText(target_.text(), ftdiAccessHint, failure);
        return false;
    }
    const FtdiChip chip = api_->chip();
    // The adapter is closed before any set-up, so a rate the chip cannot time never reaches it.
    if (rate_ > ftdiMaxBitbangRate(chip)) {
        api_->close();
        reason = target_.text() + ": an " + ftdiChipName(chip) + " takes at most " +
                 std::to_string(ftdiMaxBitbangRate(chip)) + " writes a second, not " +
                 std::to_string(rate_) + " (@RATE)";
        return false;
    }
    const std::uint8_t zero = 0;
    // Short-circuit stops at the first failing step, whose failure is reported after the adapter
    // is closed.
    if (!api_->purge(failure) ||
        !api_->setBitmode(pin::kModuleLines, ftdimode::BitBang, failure) ||
        !api_->setBaudrate(static_cast<int>(rate_), failure) ||
        !api_->write(&zero, 1, failure)) {
        api_->close();
        reason = openFailureText(target_.text(), ftdiAccessHint, failure);
        return false;
    }
    open_ = true;
    // A fresh open forgets any failure and queued bytes from a previous session.
    latch_.reset();
    queue_.clear();
    notes_ = {target_.text() + ": " + ftdiChipName(chip) + " in bit-bang mode, " +
              std::to_string(rate_) +
              " writes a second asked (not measured: the chip may write up to 20 times "
              "faster, and SCLK keeps the controller's limits even then)"};
    return true;
}

void FtdiBitbangDevice::send() {
    // Once tripped nothing more is written, but the queue is still emptied so it cannot grow.
    if (!latch_.tripped() && !queue_.empty())
        latch_.check(api_->write(queue_.data(), queue_.size(), latch_.slot()));
    queue_.clear();
}

bool FtdiBitbangDevice::flush(DeviceFailure& failure) {
    send();
    return latch_.report(failure);
}

void FtdiBitbangDevice::close() {
    if (!open_) return;
    queue_.clear();
    // Every line low, unless the module is to stay on: the chip keeps its
    // pins after close. It stays in bit-bang mode either way: back in
    // serial mode its TXD (D0, SCLK) would idle high.
    const std::uint8_t zero = 0;
    DeviceFailure ignored;
    // A tripped latch overrides leaveOn_; the zero write then happens unless the failure was an
    // unplug.
    const bool leave = leaveOn_ && !latch_.tripped();
    if (!leave && latch_.answers()) api_->write(&zero, 1, ignored);
    api_->close();
    open_ = false;
}

}  // namespace vitrolux
