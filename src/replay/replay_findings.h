// What a capture does against the data sheet, kept once per kind: the first
// time, how often, and the first case in words. Only data-sheet rules are
// findings (what --strict fails on). Timing limits that the capture's
// sampling cannot decide are kept apart as "not judged", and judgements of
// our own model (the glass) as notes: neither is a finding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pcd8544/description/controller_timing.h"
#include "replay/time_text.h"

namespace vitrolux {

enum class FindingKind : int {
    NoBytes,         // traffic, but not one byte: a dead clock or chip enable
    BeforeReset,     // data or commands before the first reset after supply-on
    NoReset,         // supplied to the end with no reset (RES undriven or high)
    LateReset,       // no reset within tVHRL of supply-on
    ResetPulse,      // RES low shorter than tWL(RES)
    ResetHeld,       // RES low from supply-on to the end: never out of reset
    InReset,         // bytes clocked in while RES was low: ignored
    ByteCut,         // a byte cut short by SCE or RES
    ClockFast,       // SCLK period under 250 ns (4 MHz)
    ClockHigh,       // SCLK high shorter than tWH1
    ClockLow,        // SCLK low shorter than tWL1
    SceSetup,        // SCE low to first SCLK rise under tSU2
    SceHold,         // last SCLK rising edge to SCE high under tH2
    SceHigh,         // SCE high shorter than tWH2
    SdinSetup,       // SDIN change to SCLK rise under tSU4
    SdinHold,        // SCLK rise to SDIN change under tH4
    DcSetup,         // D/C change to the eighth SCLK rise under tSU3
    DcHold,          // eighth SCLK rise to D/C change under tH3
    WrongSet,        // a command of the other instruction set
    Undefined,       // a command byte that neither set defines
    AddressRange,    // X > 83 or Y > 5
    DisplayDb1,      // display control with DB1 = 1
    DataPowerDown,   // display data while powered down
    Count
};
constexpr int kFindingKinds = static_cast<int>(FindingKind::Count);

enum class NoteKind : int {
    Coarse,          // the sampling step could hide a pulse the data sheet allows
    MidStream,       // traffic before any reset: the controller was already running
    StartInsideByte, // the capture starts inside a transfer: its first byte is cut
    GlassNoPicture,  // a display state that the chosen glass shows no picture in
    Count
};
constexpr int kNoteKinds = static_cast<int>(NoteKind::Count);

// Why a rule was not judged.
enum class NotJudgedWhy : std::uint8_t {
    None,
    Sampling,       // the interval lies within a sampling step of its limit
    CoarseCapture,  // a pulse the data sheet allows could hide between samples
    SupplyUnknown,  // the supply came on before the capture (or it has no VDD)
};
// Findings about bytes count bytes (a run of data counts each byte); the
// others count cases.
bool countsBytes(FindingKind kind);

class ReplayFindings {
public:
    struct Entry {
        std::uint64_t count = 0;
        std::uint64_t firstFs = 0;
        std::string detail;  // the first case
    };

    // `count` cases (bytes, for the kinds that count bytes) at `fs`.
    void add(FindingKind kind, std::uint64_t fs, const std::string& detail, std::uint64_t count = 1) {
        const NotJudgedWhy why = blind_[static_cast<int>(kind)];
        if (why != NotJudgedWhy::None) {
            undecided(kind, why);
            return;
        }
        keep(entries_[static_cast<int>(kind)], fs, detail, count);
    }
    // A case that cannot be judged (by default: the sampling step leaves it
    // open whether this limit was kept).
    void undecided(FindingKind kind, NotJudgedWhy why = NotJudgedWhy::Sampling) {
        const int k = static_cast<int>(kind);
        ++undecided_[k];
        if (why_[k] == NotJudgedWhy::None || why != NotJudgedWhy::Sampling) why_[k] = why;
    }
    // From now on cases of `kind` are not judged, for `why`: add() counts
    // them as undecided.
    void blind(FindingKind kind, NotJudgedWhy why) { blind_[static_cast<int>(kind)] = why; }
    void note(NoteKind kind, std::uint64_t fs, const std::string& detail) {
        keep(notes_[static_cast<int>(kind)], fs, detail, 1);
    }

    const Entry& entry(FindingKind kind) const { return entries_[static_cast<int>(kind)]; }
    std::uint64_t undecidedCount(FindingKind kind) const { return undecided_[static_cast<int>(kind)]; }
    NotJudgedWhy undecidedWhy(FindingKind kind) const { return why_[static_cast<int>(kind)]; }
    const Entry& noteEntry(NoteKind kind) const { return notes_[static_cast<int>(kind)]; }
    // Findings only: what --strict fails on.
    std::uint64_t total() const;
    std::uint64_t noteTotal() const;

    // Everything said about the capture, in the replay's words: findings,
    // then limits not judged, then notes.
    enum class Class { Finding, NotJudged, Note };
    struct Item {
        Class what = Class::Finding;
        int kind = 0;  // a FindingKind, or a NoteKind for notes
        std::uint64_t count = 0;
        std::uint64_t firstFs = 0;  // 0 for limits not judged
        std::string text;           // the whole line, without its newline
    };
    std::vector<Item> items(std::uint64_t resolutionFs) const;

    // items() as lines.
    std::string report(std::uint64_t resolutionFs) const;

private:
    static void keep(Entry& e, std::uint64_t fs, const std::string& detail, std::uint64_t count) {
        if (e.count == 0) {
            e.firstFs = fs;
            e.detail = detail;
        }
        e.count += count;
    }

    std::array<Entry, kFindingKinds> entries_{};
    std::array<std::uint64_t, kFindingKinds> undecided_{};
    std::array<NotJudgedWhy, kFindingKinds> why_{};
    std::array<NotJudgedWhy, kFindingKinds> blind_{};
    std::array<Entry, kNoteKinds> notes_{};
};

// The kind's words, for reports and tests.
const char* findingTitle(FindingKind kind);
const char* noteTitle(NoteKind kind);

}  // namespace vitrolux
