#include "devices/ftdi/ftdi_spi_device.h"

#include <algorithm>
#include <cstdio>

#include "devices/device_driver.h"
#include "devices/ftdi/mpsse.h"

namespace vitrolux {

namespace {

// Reads of the sync's answer before giving up: each waits up to the
// latency timer on a real chip.
constexpr int kSyncReads = 200;
constexpr std::uint8_t kLatencyMs = 2;

std::string hexByte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

}  // namespace

FtdiSpiDevice::FtdiSpiDevice(std::unique_ptr<FtdiApi> api, std::vector<FtdiTarget> candidates,
                             bool named)
    : api_(std::move(api)), candidates_(std::move(candidates)), named_(named) {
    if (candidates_.empty()) candidates_.emplace_back();
    out_.reserve(2048);
}

FtdiSpiDevice::~FtdiSpiDevice() { close(); }

void FtdiSpiDevice::setPins(std::uint8_t pins) {
    pins_ = pins;
    out_.insert(out_.end(), {mpsse::SetLowPins, pins, mpsse::kOutputs});
}

bool FtdiSpiDevice::open(std::string& reason) {
    if (open_) return true;
    notes_.clear();
    std::string passed;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const FtdiTarget& t = candidates_[i];
        DeviceFailure failure;
        if (!api_->open(t.vid, t.pid, t.serial, failure)) {
            // One of several may have gone since it was listed.
            if (failure.kind == FailureKind::Unplugged && i + 1 < candidates_.size()) continue;
            reason = openFailureText(t.text(), ftdiAccessHint, failure);
            return false;
        }
        const FtdiChip chip = api_->chip();
        if (!ftdiHasMpsse(chip)) {
            api_->close();
            const std::string what = t.text() + " is an " + ftdiChipName(chip) +
                                     ", which has no MPSSE";
            if (named_) {
                reason = what +
                         ": ftdi-spi needs an FT2232C/D, FT232H, FT2232H or FT4232H; "
                         "this chip takes 'ftdi' (bit-bang)";
                return false;
            }
            notes_.push_back(what + ": passed over");
            passed += (passed.empty() ? "" : ", ") + t.text() + " (" + ftdiChipName(chip) + ")";
            continue;
        }
        opened_ = i;
        chip_ = chip;
        if (!setUp(reason)) {
            api_->close();
            out_.clear();
            reason = t.text() + " (" + ftdiChipName(chip) + "): " + reason;
            return false;
        }
        char rate[32];
        std::snprintf(rate, sizeof rate, "%g MHz", sclkHz_ / 1e6);
        notes_.push_back(t.text() + ": " + ftdiChipName(chip) + ", SPI with SCLK at " + rate);
        out_.clear();
        bus_.clear();
        open_ = true;
        latch_.reset();
        return true;
    }
    reason = "no FTDI adapter with an MPSSE is attached (passed over, no MPSSE: " + passed + ")";
    return false;
}

bool FtdiSpiDevice::setUp(std::string& reason) {
    DeviceFailure failure;
    auto failed = [&] {
        reason = failure.detail;
        if (const std::string hint = ftdiAccessHint(failure.kind); !hint.empty())
            reason += "\nhint: " + hint;
        return false;
    };
    // Straight into MPSSE mode: a mode reset first would make the chip a
    // serial port for a moment, whose TXD (SCLK) idles high.
    if (!api_->setLatency(kLatencyMs, failure) ||
        !api_->setBitmode(mpsse::kOutputs, ftdimode::Mpsse, failure) || !api_->purge(failure))
        return failed();
    // The engine answers an unknown opcode with 0xFA and the opcode: seen
    // once, the two ends agree on where commands start. An engine left
    // inside a command by an earlier run is reset and asked again.
    const std::uint8_t probe = mpsse::SyncProbe;
    if (!api_->write(&probe, 1, failure)) return failed();
    if (!awaitSync(reason)) {
        if (!api_->setBitmode(0, ftdimode::Reset, failure) ||
            !api_->setBitmode(mpsse::kOutputs, ftdimode::Mpsse, failure) ||
            !api_->purge(failure) || !api_->write(&probe, 1, failure))
            return failed();
        if (!awaitSync(reason)) return false;
    }

    const bool h = ftdiIsHChip(chip_);
    const std::uint32_t base = h ? mpsse::kHBaseHz : mpsse::kCBaseHz;
    const std::uint16_t divisor = mpsse::divisorFor(base, mpsse::kMaxSclkHz);
    sclkHz_ = mpsse::sclkHz(base, divisor);
    out_.clear();
    // Only the H chips know these three; the FT2232C/D rejects them.
    if (h) out_.insert(out_.end(), {mpsse::DivideBy5Off, mpsse::AdaptiveOff, mpsse::ThreePhaseOff});
    out_.insert(out_.end(), {mpsse::SetDivisor, static_cast<std::uint8_t>(divisor & 0xFF),
                             static_cast<std::uint8_t>(divisor >> 8), mpsse::LoopbackOff});
    setPins(0);
    out_.push_back(mpsse::SyncProbe);
    if (!api_->write(out_.data(), out_.size(), failure)) return failed();
    return awaitSync(reason);
}

bool FtdiSpiDevice::awaitSync(std::string& reason) {
    std::vector<std::uint8_t> answer;
    for (int attempt = 0; attempt < kSyncReads; ++attempt) {
        std::uint8_t buf[64];
        std::size_t got = 0;
        DeviceFailure failure;
        if (!api_->read(buf, sizeof buf, got, failure)) {
            reason = failure.detail;
            return false;
        }
        answer.insert(answer.end(), buf, buf + got);
        for (std::size_t i = 0; i + 1 < answer.size(); i += 2) {
            if (answer[i] != mpsse::BadCommand) {
                reason = "the MPSSE answered " + hexByte(answer[i]) + " where 0xFA was due";
                return false;
            }
            if (answer[i + 1] == mpsse::SyncProbe) return true;
            reason = "the chip rejected MPSSE command " + hexByte(answer[i + 1]);
            return false;
        }
    }
    reason = "the MPSSE gave no answer to the bad-command sync (0xAA)";
    return false;
}

bool FtdiSpiDevice::send(DeviceFailure& failure) {
    const std::vector<std::uint8_t>& bytes = bus_.bytes();
    for (const BusStep& step : bus_.steps()) {
        if (step.kind == BusStep::Kind::Lines) {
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
        // The engine runs one command straight after another: SCE, raised
        // by the last one, would fall again at once. One clock pulse while
        // it is high (which the controller ignores) keeps it high for a
        // clock period, past the controller's 100 ns.
        if ((pins_ & mpsse::SCE) != 0) out_.insert(out_.end(), {mpsse::BitsOutFallingMsb, 0, 0});
        setPins(static_cast<std::uint8_t>((pins_ & ~(mpsse::DC | mpsse::SCE)) | dc));
        for (std::uint32_t done = 0; done < step.count;) {
            const std::uint32_t n = std::min(step.count - done, mpsse::kMaxRun);
            out_.insert(out_.end(), {mpsse::BytesOutFallingMsb,
                                     static_cast<std::uint8_t>((n - 1) & 0xFF),
                                     static_cast<std::uint8_t>((n - 1) >> 8)});
            const auto from = bytes.begin() + step.first + done;
            out_.insert(out_.end(), from, from + n);
            done += n;
        }
        setPins(pins_ | mpsse::SCE);
    }
    const bool ok = api_->write(out_.data(), out_.size(), failure);
    out_.clear();
    return ok;
}

void FtdiSpiDevice::close() {
    if (!open_) return;
    bus_.clear();
    out_.clear();
    DeviceFailure ignored;
    // The chip keeps its pins after close: left alone, the module stays on.
    if (!(leaveOn_ && !latch_.tripped())) {
        setPins(0);  // every pin low, the supply with them
        // After a short write the engine may wait for the rest of a command
        // and would take these bytes as its data: a mode reset clears it.
        if (latch_.tripped() && latch_.answers()) {
            api_->setBitmode(0, ftdimode::Reset, ignored);
            api_->setBitmode(mpsse::kOutputs, ftdimode::Mpsse, ignored);
        }
        if (latch_.answers()) api_->write(out_.data(), out_.size(), ignored);
    }
    out_.clear();
    api_->close();
    open_ = false;
}

}  // namespace vitrolux
