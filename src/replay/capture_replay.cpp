#include "replay/capture_replay.h"

#include <algorithm>
#include <cstdio>

#include "lcdlink/pin_map.h"
#include "pcd8544/glass_presets.h"

namespace vitrolux {

namespace {

// Below this darkness a pixel driven on looks clear; above it one driven off
// looks dark.
constexpr double kVisible = 0.5;

bool showsPicture(const Pcd8544Registers& r) {
    const DisplayMode mode = displayMode(r);
    return !r.PD && (mode == DisplayMode::Normal || mode == DisplayMode::Inverse);
}

std::string glassName(double vth) {
    const std::size_t preset = glassPresetFor(vth);
    if (preset < glassPresets().size()) return std::string("the ") + glassPresets()[preset].name + " glass";
    char text[48];
    std::snprintf(text, sizeof text, "a glass of threshold %.2f V", vth);
    return text;
}

// The bytes an event stands for: a run of data counts each.
std::uint64_t bytesOf(const ControllerEvent& e) {
    return e.kind == ControllerEventKind::Data || e.kind == ControllerEventKind::Frame ? e.count : 1;
}

}  // namespace

CaptureReplay::CaptureReplay(const ReplaySettings& settings, ReplayListener* listener)
    : settings_(settings), listener_(listener), timing_(findings_, settings.resolutionFs),
      seed_(settings.noiseSeed) {}

ModuleSnapshot CaptureReplay::snapshot(std::uint64_t fs) const {
    ModuleSnapshot s;
    s.fs = fs;
    s.supplied = supplied_;
    s.defined = defined_;
    s.registers = chip_.registers();
    s.ram = chip_.ram();
    return s;
}

void CaptureReplay::linesAt(std::uint64_t fs, std::uint8_t lines) {
    const std::uint8_t before = decoder_.lines();
    // Traffic: supply, reset, chip enable or D/C moving, or clock and data
    // while the interface listens (a clock left running with SCE high is
    // none).
    const bool listens = decoder_.listening() || (lines & (pin::VDD | pin::RES | pin::SCE)) == (pin::VDD | pin::RES);
    const std::uint8_t moved =
        (before ^ lines) & (listens ? pin::kModuleLines : pin::VDD | pin::RES | pin::SCE | pin::DC);
    // Times are differences, never sums: a capture may end within a gap of
    // the clock's last femtosecond.
    if (anyLines_ && moved != 0 && dirty_ && fs >= lastTraffic_ &&
        fs - lastTraffic_ >= settings_.gapFs)
        showFrame(lastTraffic_ + settings_.gapFs);
    if (settings_.atFs && !at_ && fs > *settings_.atFs) at_ = snapshot(*settings_.atFs);
    if (resetDue_ && fs > supplyOnFs_ && fs - supplyOnFs_ > timing::kResetAfterSupply) {
        findings_.add(FindingKind::LateReset, supplyOnFs_ + timing::kResetAfterSupply,
                      "no reset within 30 ms of supply-on at " + formatTime(supplyOnFs_));
        resetDue_ = false;
    }
    now_ = fs;
    timing_.check(fs, before, lines, decoder_.pendingBits());
    events_.setTime(static_cast<std::int64_t>(fs));
    events_.linesWritten(before, lines);
    decoder_.write(lines);
    if (moved != 0 || !anyLines_) lastTraffic_ = fs;
    anyLines_ = true;
}

void CaptureReplay::finish(std::uint64_t fs) {
    if (fs < now_) fs = now_;
    now_ = fs;
    if (resetDue_ && fs > supplyOnFs_ && fs - supplyOnFs_ > timing::kResetAfterSupply) {
        findings_.add(FindingKind::LateReset, supplyOnFs_ + timing::kResetAfterSupply,
                      "no reset within 30 ms of supply-on at " + formatTime(supplyOnFs_));
        resetDue_ = false;
    }
    if (dirty_) showFrame(fs - lastTraffic_ < settings_.gapFs ? fs : lastTraffic_ + settings_.gapFs);
    if (settings_.atFs && !at_) at_ = snapshot(*settings_.atFs);
    events_.flush();
    if (settings_.log) {
        log_.flush();
        passLogEntries(true);
    }
}

void CaptureReplay::supplyChanged(bool on) {
    events_.supplyChanged(on);
    supplied_ = on;
    defined_ = false;
    dirty_ = true;
    if (on) {
        ++counts_.supplyOns;
        // The cells settle to noise, drawn as the virtual module draws it.
        chip_.scramble(seed_);
        seed_ = seed_ * 1664525u + 1013904223u;
        supplyOnFs_ = now_;
    }
    resetDue_ = on;
}

void CaptureReplay::resetEntered() {
    events_.resetEntered();
    chip_.reset();
    defined_ = true;
    dirty_ = true;
    resetDue_ = false;
    ++counts_.resets;
}

void CaptureReplay::byteCut(int bits, ByteCutCause cause) {
    events_.byteCut(bits, cause);
    ++counts_.cutBytes;
}

void CaptureReplay::byteReceived(std::uint8_t byte, bool dc) {
    events_.byteReceived(byte, dc);
    dirty_ = true;
    ++(dc ? counts_.data : counts_.commands);
    chip_.receive(byte, dc);
}

void CaptureReplay::controllerEvent(const ControllerEvent& e) {
    const std::uint64_t fs = e.time >= 0 ? static_cast<std::uint64_t>(e.time) : now_;
    const bool data = e.kind == ControllerEventKind::Data;
    const std::uint64_t bytes = bytesOf(e);
    switch (e.warning) {
    case ControllerWarning::BeforeReset:
        findings_.add(FindingKind::BeforeReset, fs, describe(e), bytes);
        break;
    case ControllerWarning::OtherInstructionSet:
        findings_.add(FindingKind::WrongSet, fs, describe(e), bytes);
        break;
    case ControllerWarning::Reserved:
        findings_.add(FindingKind::Undefined, fs, describe(e), bytes);
        break;
    case ControllerWarning::DisplayDb1:
        findings_.add(FindingKind::DisplayDb1, fs, describe(e), bytes);
        break;
    case ControllerWarning::XOutOfRange:
    case ControllerWarning::YOutOfRange:
    case ControllerWarning::OutsideRam:
        findings_.add(FindingKind::AddressRange, fs, describe(e), bytes);
        break;
    case ControllerWarning::Lost:
        if (e.kind == ControllerEventKind::ByteCut && e.cause != ByteCutCause::Supply)
            findings_.add(FindingKind::ByteCut, fs, describe(e));
        break;
    case ControllerWarning::None:
        break;
    }
    if (data && e.poweredDown && e.warning != ControllerWarning::BeforeReset)
        findings_.add(FindingKind::DataPowerDown, fs, describe(e), bytes);
    if (settings_.log) {
        log_.controllerEvent(e);
        passLogEntries(false);
    }
}

void CaptureReplay::passLogEntries(bool all) {
    // Only a run (data bytes, clock edges without supply) may still grow,
    // since this log does not fold repeats; any other last entry is final
    // and goes out at once.
    std::uint64_t end = log_.endSerial();
    if (!all && !log_.entries().empty()) {
        const ControllerEventKind last = log_.entries().back().kind;
        if (last == ControllerEventKind::Data || last == ControllerEventKind::Unpowered) --end;
    }
    for (; logPassed_ < end; ++logPassed_) {
        if (logPassed_ < log_.firstSerial()) continue;  // cannot happen with one event at a time
        const ControllerEvent& e = log_.entries()[logPassed_ - log_.firstSerial()];
        const std::uint64_t fs = e.time >= 0 ? static_cast<std::uint64_t>(e.time) : now_;
        passNotes(fs);
        if (listener_ != nullptr) listener_->logged(fs, describe(e));
    }
    if (all) passNotes(~std::uint64_t{0});
}

void CaptureReplay::passNotes(std::uint64_t beforeFs) {
    // Notes wait for the log entries before them, so the log keeps its order.
    while (!notes_.empty() && notes_.front().first <= beforeFs) {
        if (listener_ != nullptr) listener_->logged(notes_.front().first, notes_.front().second);
        notes_.pop_front();
    }
}

void CaptureReplay::judgeGlass(std::uint64_t fs) {
    const Pcd8544Registers& r = chip_.registers();
    const bool shows = supplied_ && defined_ && showsPicture(r);
    const GlassState state{shows, shows ? r.Vop : std::uint8_t{0}, shows ? r.BS : std::uint8_t{0},
                           shows && r.E};
    if (state == judged_) return;
    judged_ = state;
    if (!shows) return;
    const GlassLevels levels = glassLevels(r, settings_.vth);
    const char* why = levels.on < kVisible ? "pixels stay clear" : levels.off > kVisible ? "background dark" : nullptr;
    if (why == nullptr) return;
    std::string clean;
    for (const GlassPreset& p : glassPresets()) {
        if (!cleanPicture(glassLevels(r, p.vth))) continue;
        clean += clean.empty() ? "" : ", ";
        clean += p.name;
    }
    std::string text = "Vop " + std::to_string(r.Vop) + " at bias " + std::to_string(r.BS) + " (1/" +
                       std::to_string(biasDivisor(r.BS)) + ") shows no picture on " + glassName(settings_.vth) +
                       " (" + why + "); " +
                       (clean.empty() ? "clean on none of the glass presets" : "clean on the presets " + clean) +
                       "; real modules vary";
    findings_.note(NoteKind::GlassNoPicture, fs, text);
    if (settings_.log) {
        notes_.emplace_back(fs, std::string("note: ") + noteTitle(NoteKind::GlassNoPicture) + ": " + text);
        passLogEntries(false);
    }
}

void CaptureReplay::showFrame(std::uint64_t fs) {
    dirty_ = false;
    judgeGlass(fs);
    GlassImage glass;
    renderGlass({supplied_, defined_, &chip_.registers(), &chip_.ram(), settings_.vth}, glass);
    if (anyFrame_ && glass == lastFrame_) return;
    anyFrame_ = true;
    lastFrame_ = glass;
    ++counts_.frames;
    if (listener_ != nullptr) listener_->frameShown(snapshot(fs), glass);
}

}  // namespace vitrolux
