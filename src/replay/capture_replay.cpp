#include "replay/capture_replay.h"

#include <algorithm>
#include <cstdio>

#include "lcdlink/pin_map.h"
#include "replay/command_words.h"

namespace vitrolux {

namespace {

// Below this darkness a pixel driven on looks clear; above it one driven off
// looks dark.
constexpr double kVisible = 0.5;

std::string hexByte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

bool showsPicture(const Pcd8544Registers& r) {
    const DisplayMode mode = displayMode(r);
    return !r.PD && (mode == DisplayMode::Normal || mode == DisplayMode::Inverse);
}

}  // namespace

CaptureReplay::CaptureReplay(const ReplaySettings& settings, ReplayListener* listener)
    : settings_(settings), listener_(listener), timing_(findings_, settings.resolutionFs),
      seed_(settings.noiseSeed) {}

ModuleSnapshot CaptureReplay::snapshot(std::uint64_t fs) const {
    return {fs, supplied_, defined_, chip_.registers(), chip_.ram()};
}

void CaptureReplay::linesAt(std::uint64_t fs, std::uint8_t lines) {
    const std::uint8_t before = decoder_.lines();
    // Clock and data moving while the interface ignores them are no traffic.
    const std::uint8_t moved = (before ^ lines) & (decoder_.listening() || (lines & pin::SCE) == 0
                                                       ? pin::kModuleLines
                                                       : pin::VDD | pin::RES | pin::SCE | pin::DC);
    if (anyLines_ && moved != 0 && dirty_ && fs >= lastTraffic_ + settings_.gapFs)
        showFrame(lastTraffic_ + settings_.gapFs);
    if (settings_.atFs && !at_ && fs > *settings_.atFs) at_ = snapshot(*settings_.atFs);
    if (resetDue_ && fs > supplyOnFs_ + timing::kResetAfterSupply) {
        findings_.add(FindingKind::LateReset, supplyOnFs_ + timing::kResetAfterSupply,
                      "no reset within 30 ms of supply-on at " + formatTime(supplyOnFs_));
        resetDue_ = false;
    }
    now_ = fs;
    timing_.check(fs, before, lines, decoder_.pendingBits());
    decoder_.write(lines);
    if (moved != 0 || !anyLines_) lastTraffic_ = fs;
    anyLines_ = true;
}

void CaptureReplay::finish(std::uint64_t fs) {
    if (fs < now_) fs = now_;
    now_ = fs;
    if (resetDue_ && fs > supplyOnFs_ + timing::kResetAfterSupply) {
        findings_.add(FindingKind::LateReset, supplyOnFs_ + timing::kResetAfterSupply,
                      "no reset within 30 ms of supply-on at " + formatTime(supplyOnFs_));
        resetDue_ = false;
    }
    if (dirty_) showFrame(std::min(fs, lastTraffic_ + settings_.gapFs));
    if (settings_.atFs && !at_) at_ = snapshot(*settings_.atFs);
    flushDataRun();
}

void CaptureReplay::supplyChanged(bool on) {
    flushDataRun();
    supplied_ = on;
    defined_ = false;
    dirty_ = true;
    if (on) {
        ++counts_.supplyOns;
        // The cells settle to noise, drawn as the virtual module draws it.
        chip_.scramble(seed_);
        seed_ = seed_ * 1664525u + 1013904223u;
        supplyOnFs_ = now_;
        resetDue_ = true;
    } else {
        resetDue_ = false;
    }
    log(on ? "Supply on" : "Supply off");
}

void CaptureReplay::resetEntered() {
    flushDataRun();
    chip_.reset();
    defined_ = true;
    dirty_ = true;
    resetDue_ = false;
    ++counts_.resets;
    log("Reset");
}

void CaptureReplay::byteCut(int bits, ByteCutCause cause) {
    ++counts_.cutBytes;
    const char* by = cause == ByteCutCause::ChipEnable ? "SCE" : cause == ByteCutCause::Reset ? "RES" : "VDD";
    const std::string text = "Byte cut after " + std::to_string(bits) + (bits == 1 ? " bit by " : " bits by ") + by;
    if (cause != ByteCutCause::Supply) findings_.add(FindingKind::ByteCut, now_, text);
    flushDataRun();
    log(text);
}

void CaptureReplay::byteReceived(std::uint8_t byte, bool dc) {
    dirty_ = true;
    if (!defined_)
        findings_.add(FindingKind::BeforeReset, now_, (dc ? "data " : "command ") + hexByte(byte));
    if (!dc) {
        ++counts_.commands;
        command(byte);
        return;
    }
    ++counts_.data;
    const Pcd8544Registers& r = chip_.registers();
    if (r.PD) findings_.add(FindingKind::DataPowerDown, now_, "data " + hexByte(byte));
    if (r.X >= kColumns || r.Y >= kBanks)
        findings_.add(FindingKind::AddressRange, now_,
                      "data at X=" + std::to_string(r.X) + " Y=" + std::to_string(r.Y));
    if (settings_.log) {
        if (runBytes_ == 0) {
            runFs_ = now_;
            runX_ = r.X;
            runY_ = r.Y;
        }
        ++runBytes_;
    }
    chip_.receive(byte, true);
}

void CaptureReplay::command(std::uint8_t b) {
    const bool h = chip_.registers().H;
    const std::string words = commandWords(b, h);
    const std::uint64_t ignoredBefore = chip_.ignoredCommands();
    chip_.receive(b, false);
    if (chip_.ignoredCommands() != ignoredBefore) {
        // Not an instruction of the set in force: of the other one, a display
        // control with DB1 set, or nothing at all.
        Pcd8544Controller other;
        other.receive(h ? 0x20 : 0x21, false);
        const std::uint64_t otherBefore = other.ignoredCommands();
        other.receive(b, false);
        if (!h && (b & 0xF8) == 0x08)
            findings_.add(FindingKind::DisplayDb1, now_, words);
        else if (other.ignoredCommands() == otherBefore)
            findings_.add(FindingKind::WrongSet, now_, words);
        else
            findings_.add(FindingKind::Undefined, now_, words);
    } else if (!h && (b & 0x80) != 0 && (b & 0x7F) >= kColumns) {
        findings_.add(FindingKind::AddressRange, now_, words);
    } else if (!h && (b & 0xF8) == 0x40 && (b & 0x07) >= kBanks) {
        findings_.add(FindingKind::AddressRange, now_, words);
    }
    flushDataRun();
    log(words);
}

void CaptureReplay::checkGlass(std::uint64_t fs) {
    if (!supplied_ || !defined_ || !showsPicture(chip_.registers())) return;
    const Pcd8544Registers& r = chip_.registers();
    const GlassLevels levels = glassLevels(r);
    if (levels.on < kVisible)
        findings_.add(FindingKind::VopGlass, fs,
                      "Vop " + std::to_string(r.Vop) + " bias " + std::to_string(r.BS) + ": pixels stay clear");
    else if (levels.off > kVisible)
        findings_.add(FindingKind::VopGlass, fs,
                      "Vop " + std::to_string(r.Vop) + " bias " + std::to_string(r.BS) + ": background dark");
}

void CaptureReplay::showFrame(std::uint64_t fs) {
    dirty_ = false;
    GlassImage glass;
    renderGlass({supplied_, defined_, &chip_.registers(), &chip_.ram()}, glass);
    if (anyFrame_ && glass == lastFrame_) return;
    anyFrame_ = true;
    lastFrame_ = glass;
    ++counts_.frames;
    checkGlass(fs);
    if (listener_ != nullptr) listener_->frameShown(snapshot(fs), glass);
}

void CaptureReplay::log(const std::string& text) {
    if (settings_.log && listener_ != nullptr) listener_->logged(now_, text);
}

void CaptureReplay::flushDataRun() {
    if (runBytes_ == 0) return;
    const std::uint64_t n = runBytes_;
    runBytes_ = 0;
    if (listener_ != nullptr)
        listener_->logged(runFs_, "Data " + std::to_string(n) + (n == 1 ? " byte" : " bytes") + " from X=" +
                                      std::to_string(runX_) + " Y=" + std::to_string(runY_));
}

}  // namespace vitrolux
