/*
 * Keeps up to three devices by number, with at most one of them open. Lpt_Open, Lpt_Close and
 * flush change open_ and openNumber_ together. A failed flush releases the port, keeps the failure
 * and tells the listener.
 */
#include "lcdlink/lpt_port.h"

namespace vitrolux {

void LptPort::setDevice(int number, std::unique_ptr<PortDevice> device) {
    if (number < 1 || number > kMaxPorts) return;
    // Replacing the open port's device closes it first, so open_ never points at a freed device.
    if (open_ != nullptr && open_ == devices_[number - 1].get()) Lpt_Close();
    devices_[number - 1] = std::move(device);
}

PortDevice* LptPort::device(int number) const {
    if (number < 1 || number > kMaxPorts) return nullptr;
    return devices_[number - 1].get();
}

void LptPort::Lpt_Open(std::uint8_t n) {
    if (open_ != nullptr) return;
    PortDevice* candidate = device(n);
    if (candidate == nullptr) {
        lastError_ = "no parallel port LPT" + std::to_string(n);
        return;
    }
    std::string reason;
    if (!candidate->open(reason)) {
        lastError_ = reason;
        return;
    }
    lastError_.clear();
    open_ = candidate;
    openNumber_ = n;
}

void LptPort::Lpt_Close() {
    if (open_ == nullptr) return;
    DeviceFailure ignored;  // the port is being let go anyway
    open_->flush(ignored);
    open_->close();
    open_ = nullptr;
    openNumber_ = 0;
}

bool LptPort::flush() {
    if (open_ == nullptr) return true;
    DeviceFailure failure;
    if (open_->flush(failure)) return true;
    // The number is saved before it is reset, so the listener hears which port failed.
    const std::uint8_t number = openNumber_;
    open_->close();
    open_ = nullptr;
    openNumber_ = 0;
    failure_ = std::move(failure);
    if (failureListener_ != nullptr) failureListener_->portFailed(number, failure_);
    return false;
}

}  // namespace vitrolux
