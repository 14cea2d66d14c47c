/*
 * Drives a display module through an FTDI MPSSE: open() programs the engine's clock and pins,
 * send() turns the queued bus steps into one buffer of pin settings and byte-out commands, and
 * close() drops every pin. Commands collect in out_, which each path clears after its write. pins_
 * keeps the last commanded levels, so a later setting changes only the pins it means to.
 */
#include "devices/ftdi_spi_device.h"

#include <algorithm>

#include "devices/device_hints.h"
#include "devices/mpsse.h"

namespace vitrolux {

FtdiSpiDevice::FtdiSpiDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target)
    : api_(std::move(api)), target_(std::move(target)) {
    out_.reserve(2048);
}

FtdiSpiDevice::~FtdiSpiDevice() { close(); }

void FtdiSpiDevice::setPins(std::uint8_t pins) {
    pins_ = pins;
    // Appends rather than writes: the setting goes out with the next write of out_, while pins_
    // already holds it.
    out_.insert(out_.end(), {mpsse::SetLowPins, pins, mpsse::kOutputs});
}

bool FtdiSpiDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    if (!api_->open(target_.vid, target_.pid, target_.serial, failure)) {
        reason = openFailureText(target_.text(), DeviceFamily::Ftdi, failure);
        return false;
    }
    // Engine set-up comes first in the buffer: 60 MHz base, no adaptive or three-phase clocking,
    // then divisor 7 low byte first (0x07, 0x00) for 3.75 MHz, then loopback off. setPins(0) then
    // appends all six outputs low.
    out_.assign({mpsse::DivideBy5Off, mpsse::AdaptiveOff, mpsse::ThreePhaseOff,
                 mpsse::SetDivisor, static_cast<std::uint8_t>(mpsse::kDivisor & 0xFF),
                 static_cast<std::uint8_t>(mpsse::kDivisor >> 8), mpsse::LoopbackOff});
    setPins(0);
    // A mode reset, then MPSSE mode with the six outputs. The set-up bytes are written only once
    // the engine is in MPSSE mode.
    if (!api_->setBitmode(0, ftdimode::Reset, failure) ||
        !api_->setBitmode(mpsse::kOutputs, ftdimode::Mpsse, failure) ||
        !api_->write(out_.data(), out_.size(), failure)) {
        api_->close();
        out_.clear();
        reason = openFailureText(target_.text(), DeviceFamily::Ftdi, failure);
        // An I/O failure at this point is what a chip without an MPSSE gives, hence the hint.
        if (failure.kind == FailureKind::Io)
            reason += "\nhint: ftdi-spi needs a chip with an MPSSE (FT232H, FT2232H, "
                      "FT4232H); an FT232R takes 'ftdi' (bit-bang)";
        return false;
    }
    // Both queues start empty and the failure latch is cleared, so nothing from an earlier session
    // reaches the first flush.
    out_.clear();
    bus_.clear();
    open_ = true;
    latch_.reset();
    return true;
}

bool FtdiSpiDevice::send(DeviceFailure& failure) {
    const std::vector<std::uint8_t>& bytes = bus_.bytes();
    for (const BusStep& step : bus_.steps()) {
        if (step.kind == BusStep::Kind::Lines) {
            // Supply and reset steps map the bus levels onto VDD and RES. With the supply on, SCE
            // stays high (deselected) and D/C keeps its level.
            const bool vdd = (step.levels & pin::VDD) != 0;
            std::uint8_t pins = (vdd ? mpsse::VDD : 0) |
                                ((step.levels & pin::RES) != 0 ? mpsse::RES : 0);
            // Unsupplied, the module gets no high level on any input: D/C
            // and chip enable go low with the supply.
            if (vdd) pins |= mpsse::SCE | (pins_ & mpsse::DC);
            setPins(pins);
            continue;
        }
        const std::uint8_t dc = step.levels != 0 ? mpsse::DC : 0;
        // SCE low selects the controller for the run, and D/C comes from the step: nonzero means
        // data.
        setPins(static_cast<std::uint8_t>((pins_ & ~(mpsse::DC | mpsse::SCE)) | dc));
        for (std::uint32_t done = 0; done < step.count;) {
            // Runs longer than one command carries are split, and the length field is n-1,
            // little-endian. For example, 70000 bytes go as 65536 (0xFF 0xFF), then 4464 (0x6F
            // 0x11).
            const std::uint32_t n = std::min(step.count - done, mpsse::kMaxRun);
            out_.insert(out_.end(), {mpsse::BytesOutFallingMsb,
                                     static_cast<std::uint8_t>((n - 1) & 0xFF),
                                     static_cast<std::uint8_t>((n - 1) >> 8)});
            const auto from = bytes.begin() + step.first + done;
            out_.insert(out_.end(), from, from + n);
            done += n;
        }
        // Deselects after each step's bytes.
        setPins(pins_ | mpsse::SCE);
    }
    // The whole flush is one write, and out_ is cleared whether or not it succeeded.
    const bool ok = api_->write(out_.data(), out_.size(), failure);
    out_.clear();
    return ok;
}

void FtdiSpiDevice::close() {
    if (!open_) return;
    bus_.clear();
    out_.clear();
    setPins(0);  // every pin low, the supply with them
    DeviceFailure ignored;
    // After a short write the engine may wait for the rest of a command
    // and would take these bytes as its data: a mode reset clears it.
    if (latch_.tripped() && latch_.answers()) {
        api_->setBitmode(0, ftdimode::Reset, ignored);
        api_->setBitmode(mpsse::kOutputs, ftdimode::Mpsse, ignored);
    }
    // The all-low pins go out only while the latch says the device still answers.
    if (latch_.answers()) api_->write(out_.data(), out_.size(), ignored);
    out_.clear();
    api_->close();
    open_ = false;
}

}  // namespace vitrolux
