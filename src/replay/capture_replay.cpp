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
    if (preset < glassPresets().size()) return std::string("the ") + glassPresets()[preset].id + " glass";
    char text[48];
    std::snprintf(text, sizeof text, "a glass of threshold %.2f V", vth);
    return text;
}

// The bytes an event stands for: a run of data counts each.
std::uint64_t bytesOf(const ControllerEvent& e) {
    return e.kind == ControllerEventKind::Data || e.kind == ControllerEventKind::Frame ? e.count : 1;
}

// The shortest pulse that the data sheet allows on any line: SCLK high and
// low, SCE high, the reset pulse.
constexpr std::uint64_t kShortestPulse =
    std::min({timing::kClockHigh, timing::kClockLow, timing::kSceHigh, timing::kResetPulse});

// Rules that need every clock and reset pulse seen: the bytes themselves
// and whether a reset came.
constexpr FindingKind kNeedEveryPulse[] = {
    FindingKind::BeforeReset, FindingKind::NoReset,      FindingKind::LateReset,  FindingKind::ByteCut,
    FindingKind::WrongSet,    FindingKind::Undefined,    FindingKind::AddressRange, FindingKind::DisplayDb1,
    FindingKind::DataPowerDown,
};

// "10 MHz": the slowest sampling that catches a pulse of `fs`.
std::string rateFor(std::uint64_t fs) {
    const std::uint64_t hz = (1000000000000000ull + fs - 1) / fs;
    char text[32];
    if (hz % 1000000 == 0)
        std::snprintf(text, sizeof text, "%llu MHz", static_cast<unsigned long long>(hz / 1000000));
    else
        std::snprintf(text, sizeof text, "%.3g MHz", static_cast<double>(hz) / 1e6);
    return text;
}

std::string timesText(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

}  // namespace

bool CaptureReplay::tooCoarse(std::uint64_t resolutionFs) { return resolutionFs > kShortestPulse; }

CaptureReplay::CaptureReplay(const ReplaySettings& settings, ReplayListener* listener)
    : settings_(settings), listener_(listener), timing_(findings_, settings.resolutionFs),
      seed_(settings.noiseSeed) {
    if (tooCoarse(settings.resolutionFs)) {
        for (FindingKind kind : kNeedEveryPulse) findings_.blind(kind, NotJudgedWhy::CoarseCapture);
        findings_.note(NoteKind::Coarse, 0,
                       "its " + formatDuration(settings.resolutionFs) + " steps could hide a " +
                           formatDuration(kShortestPulse) +
                           " pulse that the data sheet allows, so bytes may be misread: cut bytes, the "
                           "reset and the bytes' own rules are not judged; sample at " +
                           rateFor(kShortestPulse) + " or more");
    }
    endFindings_ = findings_;
}

ModuleSnapshot CaptureReplay::snapshot(std::uint64_t fs) const {
    ModuleSnapshot s;
    s.fs = fs;
    s.supplied = supplied_;
    s.defined = defined_;
    s.registers = chip_.registers();
    s.ram = chip_.ram();
    return s;
}

void CaptureReplay::beginCapture(std::uint8_t lines) {
    firstStamp_ = true;
    if ((lines & pin::VDD) == 0) return;
    // The supply was on before the capture began: its time is unknown, and
    // so is the controller's state unless the capture is said to start at
    // supply-on.
    if (settings_.start != StartState::Reset) timing_.supplyTimeUnknown();
    startInByte_ = (lines & (pin::RES | pin::SCE)) == pin::RES;
}

void CaptureReplay::linesAtAny(std::uint64_t fs, std::uint8_t lines) {
    const std::uint8_t before = decoder_.lines();
    if (!anyLines_) beginCapture(lines);
    // Traffic: supply, reset, chip enable or D/C moving, or clock and data
    // while the interface listens (a clock left running with SCE high is
    // none).
    const bool listens = decoder_.listening() || (lines & (pin::VDD | pin::RES | pin::SCE)) == (pin::VDD | pin::RES);
    const std::uint8_t moved =
        (before ^ lines) & (listens ? pin::kModuleLines : pin::VDD | pin::RES | pin::SCE | pin::DC);
    if (anyLines_ && moved != 0 && dirty_ && fs >= later(lastTraffic_, settings_.gapFs))
        showFrame(later(lastTraffic_, settings_.gapFs));
    if (settings_.atFs && !at_ && fs > *settings_.atFs) at_ = snapshot(*settings_.atFs);
    if (resetDue_ && fs > later(supplyOnFs_, timing::kResetAfterSupply)) {
        lateReset_ = true;
        resetDue_ = false;
    }
    now_ = fs;
    const std::uint8_t changed = before ^ lines;
    // Traffic: a clock edge, a chip enable, D/C moving, while supplied.
    const bool traffic = ((changed & lines & pin::SCLK) | (changed & ~lines & pin::SCE) | (changed & pin::DC)) != 0;
    if (firstTrafficFs_ == 0 && traffic && (lines & pin::VDD) != 0 && (before & pin::VDD) != 0) firstTrafficFs_ = fs;
    if ((changed & lines & pin::SCLK) != 0) {
        ++sclkRises_;
        if ((lines & pin::VDD) != 0) ++sclkRisesSupplied_;
    }
    if ((changed & pin::DC) != 0 && (lines & pin::VDD) != 0) ++dcMoves_;
    if ((lines & (pin::VDD | pin::SCE)) == pin::VDD) {
        sceEverLow_ = true;
        if ((changed & pin::SCE) != 0) ++sceFalls_;
    }
    countInReset(fs, before, lines);
    timing_.check(fs, before, lines, decoder_.pendingBits());
    events_.setTime(static_cast<std::int64_t>(fs));
    events_.linesWritten(before, lines);
    decoder_.write(lines);
    // The byte that the capture's start cut ends where SCE first rises.
    if ((changed & lines & pin::SCE) != 0) startInByte_ = false;
    if ((lines & pin::RES) != 0) resLowSinceSupply_ = false;
    if (moved != 0 || !anyLines_) lastTraffic_ = fs;
    anyLines_ = true;
    firstStamp_ = false;
    prepareShortPath();
}

void CaptureReplay::prepareShortPath() {
    // The steps of linesAtAny() that clockOrDataTaken() leaves out do
    // nothing for a clock or data change once the interface listens and
    // the timing's marks are set (no reset held,
    // no byte clocked in during one, SCE seen low, traffic seen) until
    // --at or tVHRL has passed.
    fastReady_ = decoder_.listening() && timing_.steady() && firstTrafficFs_ != 0 && sceEverLow_ && inResetEdges_ == 0 &&
                 !resLowSinceSupply_;
    fastUntil_ = UINT64_MAX;
    if (settings_.atFs && !at_) fastUntil_ = *settings_.atFs;
    if (resetDue_) fastUntil_ = std::min(fastUntil_, later(supplyOnFs_, timing::kResetAfterSupply));
}

void CaptureReplay::countInReset(std::uint64_t fs, std::uint8_t before, std::uint8_t after) {
    // The controller ignores the clock while RES is low; a firmware that
    // clocks bytes then loses them. SCE or RES rising ends such a byte.
    const bool inReset = (after & (pin::VDD | pin::RES)) == pin::VDD;
    if (inResetEdges_ != 0 && (!inReset || (after & pin::SCE) != 0)) closeInResetByte();
    if (!inReset || (after & pin::SCE) != 0 || ((before ^ after) & after & pin::SCLK) == 0) return;
    if (inResetEdges_++ == 0) inResetFs_ = fs;
    if (inResetEdges_ == 8) closeInResetByte();
}

void CaptureReplay::closeInResetByte() {
    findings_.add(FindingKind::InReset, inResetFs_,
                  std::to_string(inResetEdges_) + " clock edges with SCE low while RES held the reset");
    inResetEdges_ = 0;
}

void CaptureReplay::judgeSupplyPeriod(ReplayFindings& into, std::uint64_t endFs) const {
    if (!supplied_) return;
    if (!supplyKnown_) {
        if (resLowSinceSupply_)
            into.undecided(FindingKind::ResetHeld, NotJudgedWhy::SupplyUnknown);
        else if (!resetSinceSupply_)
            into.undecided(FindingKind::NoReset, NotJudgedWhy::SupplyUnknown);
        return;
    }
    if (resLowSinceSupply_) {
        into.add(FindingKind::ResetHeld, supplyOnFs_,
                 "RES low from supply-on at " + formatTime(supplyOnFs_) + " to " + formatTime(endFs));
    } else if (!resetSinceSupply_ && (endFs - supplyOnFs_ > timing::kResetAfterSupply ||
                                      counts_.commands + counts_.data != 0 || sclkRises_ != 0)) {
        // A reset may still come until tVHRL has passed, unless the firmware
        // has already gone on to clock bytes without one.
        into.add(FindingKind::NoReset, supplyOnFs_,
                 "supplied from " + formatTime(supplyOnFs_) + " to " + formatTime(endFs) +
                     " without RES going low (a RES line not driven yet counts as not low)");
    }
}

void CaptureReplay::judgeTraffic(ReplayFindings& into) const {
    if (counts_.commands + counts_.data != 0 || into.entry(FindingKind::InReset).count != 0) return;
    std::string which;
    if (sceFalls_ != 0 && sclkRises_ == 0)
        which = "SCE went low " + timesText(sceFalls_) + " but SCLK never moved";
    else if (sclkRisesSupplied_ != 0 && !sceEverLow_)
        which = "SCLK rose " + timesText(sclkRisesSupplied_) + " but SCE never went low";
    else if (sclkRises_ != 0 && sclkRisesSupplied_ == 0)
        which = "SCLK rose " + timesText(sclkRises_) + ", all while VDD was low";
    else if (sclkRises_ != 0)
        which = "SCLK rose " + timesText(sclkRises_) + " and SCE went low " + timesText(sceFalls_) +
                ", but no byte was completed";
    else if (dcMoves_ != 0)
        which = "D/C moved " + timesText(dcMoves_) + " but SCLK never did";
    if (which.empty()) return;
    // A clock that moved without making a byte may have lost its pulses
    // between the samples of a coarse capture; a line that never moved
    // did not.
    if (sclkRises_ != 0 && sceFalls_ != 0 && tooCoarse(settings_.resolutionFs))
        into.undecided(FindingKind::NoBytes, NotJudgedWhy::CoarseCapture);
    else
        into.add(FindingKind::NoBytes, firstTrafficFs_, which);
}

void CaptureReplay::finish(std::uint64_t fs) {
    if (fs < now_) fs = now_;
    now_ = fs;
    if (resetDue_ && fs > later(supplyOnFs_, timing::kResetAfterSupply)) {
        lateReset_ = true;
        resetDue_ = false;
    }
    if (dirty_) showFrame(std::min(fs, later(lastTraffic_, settings_.gapFs)));
    if (settings_.atFs && !at_) at_ = snapshot(*settings_.atFs);
    events_.flush();
    if (settings_.log) {
        log_.flush();
        passLogEntries(true);
    }
    // What only the end decides is judged on a copy, so that traffic given
    // after this (the simulator's next lines) is judged afresh.
    endFindings_ = findings_;
    if (inResetEdges_ != 0)
        endFindings_.add(FindingKind::InReset, inResetFs_,
                         std::to_string(inResetEdges_) + " clock edges with SCE low while RES held the reset");
    judgeSupplyPeriod(endFindings_, fs);
    judgeTraffic(endFindings_);
}

void CaptureReplay::supplyChanged(bool on) {
    if (!on) {
        if (inResetEdges_ != 0) closeInResetByte();
        judgeSupplyPeriod(findings_, now_);
    }
    events_.supplyChanged(on);
    supplied_ = on;
    defined_ = false;
    dirty_ = true;
    lateReset_ = false;
    resetSinceSupply_ = false;
    maybeRunning_ = false;
    guessed_ = false;
    resLowSinceSupply_ = on && (decoder_.lines() & pin::RES) == 0;
    supplyKnown_ = !(on && firstStamp_ && settings_.start != StartState::Reset);
    if (on) {
        ++counts_.supplyOns;
        // The cells settle to noise, drawn as the virtual module draws it.
        chip_.scramble(seed_);
        seed_ = seed_ * 1664525u + 1013904223u;
        supplyOnFs_ = now_;
    }
    resetDue_ = on && supplyKnown_;
    if (on && !supplyKnown_) {
        findings_.undecided(FindingKind::LateReset, NotJudgedWhy::SupplyUnknown);
        if (settings_.start == StartState::Running)
            assumeRunning();
        else
            maybeRunning_ = true;
    }
}

void CaptureReplay::assumeRunning() {
    maybeRunning_ = false;
    events_.assumeRunning();
    chip_.assumeRunning();
    guessed_ = true;
    defined_ = true;
    dirty_ = true;
}

void CaptureReplay::resetEntered() {
    events_.resetEntered();
    chip_.reset();
    defined_ = true;
    dirty_ = true;
    resetDue_ = false;
    maybeRunning_ = false;
    guessed_ = false;
    if (lateReset_)
        findings_.add(FindingKind::LateReset, later(supplyOnFs_, timing::kResetAfterSupply),
                      "first reset at " + formatTime(now_) + " after supply-on at " + formatTime(supplyOnFs_));
    lateReset_ = false;
    resetSinceSupply_ = true;
    ++counts_.resets;
}

void CaptureReplay::byteCut(int bits, ByteCutCause cause) {
    if (startInByte_ && cause == ByteCutCause::ChipEnable) {
        // The capture began inside this byte: its first bits came before.
        startInByte_ = false;
        findings_.note(NoteKind::StartInsideByte, now_,
                       std::to_string(bits) + " bits before SCE rose, the rest before the capture began");
        return;
    }
    events_.byteCut(bits, cause);
    ++counts_.cutBytes;
}

void CaptureReplay::byteReceived(std::uint8_t byte, bool dc) {
    if (maybeRunning_) {
        // Traffic before any reset in a capture that began with the supply
        // on: the firmware set the controller up before the capture began.
        assumeRunning();
        findings_.note(NoteKind::MidStream, now_,
                       "traffic before any reset, so the controller is taken as running (out of power-down, "
                       "display normal, RAM clear); --start reset judges it from a reset");
    }
    if (dc && settings_.log && settings_.bytes) {
        const Pcd8544Registers& r = events_.registers();
        char text[64];
        std::snprintf(text, sizeof text, "0x%02X data, X %d Y %d", byte, r.X, r.Y);
        logLine(now_, text);
    }
    // Vop is only guessed for a controller taken as running, until the
    // firmware sets it.
    if (!dc && guessed_ && events_.registers().H && (byte & 0x80) != 0) guessed_ = false;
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
    if (!settings_.log) return;
    if (settings_.bytes) {
        // Data bytes are logged one by one as they arrive (byteReceived).
        if (e.kind != ControllerEventKind::Data && e.kind != ControllerEventKind::Frame) logLine(fs, logText(e));
        return;
    }
    log_.controllerEvent(e);
    passLogEntries(false);
}

std::string CaptureReplay::logText(const ControllerEvent& e) {
    if (e.kind != ControllerEventKind::Command) return describe(e);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X ", e.byte);
    return hex + describe(e);
}

void CaptureReplay::logLine(std::uint64_t fs, const std::string& text) {
    passNotes(fs);
    if (listener_ != nullptr) listener_->logged(fs, text);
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
        logLine(fs, logText(e));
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
    // A Vop we only guessed says nothing about the glass.
    const bool shows = supplied_ && defined_ && !guessed_ && showsPicture(r);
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
        clean += p.id;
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
