/*
 * Turns the per-kind tallies that ReplayFindings keeps into the replay's report lines. items()
 * makes three passes in fixed kind order: findings, then kinds with cases left undecided, then
 * notes. Each pass skips kinds whose count is zero. report() joins the same items with newlines.
 * Both title tables are indexed by the kind's number, so they must follow the FindingKind and
 * NoteKind enums in order and in length.
 */
#include "replay/replay_findings.h"

#include <cstdio>

namespace vitrolux {

namespace {

// One title per FindingKind, in enum order. findingTitle() and items() index this table by the
// kind's number, so a kind added to the enum needs its title at the same place.
constexpr const char* kTitles[kFindingKinds] = {
    "no byte decoded",
    "data or commands before the first reset after supply-on",
    "no reset after supply-on",
    "reset later than 30 ms after supply-on (tVHRL)",
    "reset pulse shorter than 100 ns (tWL(RES))",
    "RES never went high after supply-on: the controller stayed in reset",
    "bytes while RES was low: ignored by the controller",
    "byte cut short",
    "SCLK faster than 4 MHz (cycle under 250 ns)",
    "SCLK high shorter than 100 ns (tWH1)",
    "SCLK low shorter than 100 ns (tWL1)",
    "SCE set-up before SCLK under 60 ns (tSU2)",
    "SCE hold after SCLK under 100 ns (tH2)",
    "SCE high shorter than 100 ns (tWH2)",
    "SDIN set-up before SCLK under 100 ns (tSU4)",
    "SDIN hold after SCLK under 100 ns (tH4)",
    "D/C set-up before the eighth SCLK under 100 ns (tSU3)",
    "D/C hold after the eighth SCLK under 100 ns (tH3)",
    "command of the other instruction set",
    "command byte that no instruction matches",
    "address out of the RAM (X > 83 or Y > 5)",
    "display control with DB1 = 1",
    "display data while powered down",
};

// One title per NoteKind, in enum order, indexed the same way by noteTitle() and items().
constexpr const char* kNoteTitles[kNoteKinds] = {
    "capture too coarse",
    "capture starts mid-stream",
    "capture starts inside a byte",
    "glass",
};

// The notes that tell of the capture as a whole, not of a moment in it.
bool timeless(int note) { return note == static_cast<int>(NoteKind::Coarse); }

// The reason text for a kind left open. CoarseCapture names the step and the case count, with
// "case" singular only for one. SupplyUnknown has a fixed sentence. Sampling (and None) fall
// through to the generic coarse-step sentence, so a 1 us step with 3 cases reads "the capture's 1
// us steps are too coarse (3 cases)".
std::string notJudgedReason(NotJudgedWhy why, std::uint64_t resolutionFs, std::uint64_t cases) {
    switch (why) {
    case NotJudgedWhy::CoarseCapture:
        return "the capture's " + formatDuration(resolutionFs) + " steps could hide a clock or reset pulse (" +
               std::to_string(cases) + (cases == 1 ? " case)" : " cases)");
    case NotJudgedWhy::SupplyUnknown:
        return "the supply came on before the capture (or it has no VDD signal), so its time is unknown";
    case NotJudgedWhy::None:
    case NotJudgedWhy::Sampling:
        break;
    }
    return "the capture's " + formatDuration(resolutionFs) + " steps are too coarse (" + std::to_string(cases) +
           " cases)";
}

// A count with its noun, singular only for exactly one: counted(1, true) is "1 byte" and
// counted(0, false) is "0 times".
std::string counted(std::uint64_t n, bool bytes) {
    return std::to_string(n) + (bytes ? (n == 1 ? " byte" : " bytes") : (n == 1 ? " time" : " times"));
}

}  // namespace

const char* findingTitle(FindingKind kind) { return kTitles[static_cast<int>(kind)]; }
const char* noteTitle(NoteKind kind) { return kNoteTitles[static_cast<int>(kind)]; }

// Only these byte-level kinds add up bytes. Every other kind, each timing limit included, counts
// cases.
bool countsBytes(FindingKind kind) {
    switch (kind) {
    case FindingKind::BeforeReset:
    case FindingKind::InReset:
    case FindingKind::WrongSet:
    case FindingKind::Undefined:
    case FindingKind::AddressRange:
    case FindingKind::DisplayDb1:
    case FindingKind::DataPowerDown:
        return true;
    default:
        return false;
    }
}

// Sums the findings' counts only. Undecided cases and notes are outside it, so a capture whose
// only trouble is not judged totals 0 here.
std::uint64_t ReplayFindings::total() const {
    std::uint64_t n = 0;
    for (const Entry& e : entries_) n += e.count;
    return n;
}

std::uint64_t ReplayFindings::noteTotal() const {
    std::uint64_t n = 0;
    for (const Entry& e : notes_) n += e.count;
    return n;
}

// Findings carry their first time, first detail and count. Undecided kinds get firstFs 0 and their
// reason from why_. Notes carry their detail, and a first time for notes that are not timeless.
std::vector<ReplayFindings::Item> ReplayFindings::items(std::uint64_t resolutionFs) const {
    std::vector<Item> out;
    for (int k = 0; k < kFindingKinds; ++k) {
        const Entry& e = entries_[k];
        if (e.count == 0) continue;
        const bool bytes = countsBytes(static_cast<FindingKind>(k));
        std::string text = "finding: ";
        // Bytes the controller ignored say how many first.
        if (k == static_cast<int>(FindingKind::InReset))
            text += counted(e.count, true) + " while RES was low: ignored by the controller: first at " +
                    formatTime(e.firstFs) + " (" + e.detail + ")";
        else
            text += std::string(kTitles[k]) + ": first at " + formatTime(e.firstFs) + " (" + e.detail + "), " +
                    counted(e.count, bytes);
        out.push_back({Class::Finding, k, e.count, e.firstFs, std::move(text)});
    }
    for (int k = 0; k < kFindingKinds; ++k) {
        // A kind can show up both as a finding and as not judged, when some of its cases were kept
        // before blind() was set or undecided() was called directly.
        if (undecided_[k] == 0) continue;
        out.push_back({Class::NotJudged, k, undecided_[k], 0,
                       "not judged: " + std::string(kTitles[k]) + ": " +
                           notJudgedReason(why_[k], resolutionFs, undecided_[k])});
    }
    for (int k = 0; k < kNoteKinds; ++k) {
        const Entry& e = notes_[k];
        if (e.count == 0) continue;
        std::string text = "note: " + std::string(kNoteTitles[k]) + ": " + e.detail;
        // Coarse speaks of the whole capture, so its line carries no time. Every other note says
        // when it first happened.
        if (!timeless(k)) text += ", first at " + formatTime(e.firstFs);
        // Only the glass note tells how many display states it met, and only when there were more
        // than one.
        if (e.count > 1 && k == static_cast<int>(NoteKind::GlassNoPicture))
            text += ", " + std::to_string(e.count) + " display states";
        out.push_back({Class::Note, k, e.count, e.firstFs, std::move(text)});
    }
    return out;
}

// The same order as items(), one newline-terminated line per item; an empty string when nothing
// was found.
std::string ReplayFindings::report(std::uint64_t resolutionFs) const {
    std::string out;
    for (const Item& item : items(resolutionFs)) out += item.text + "\n";
    return out;
}

}  // namespace vitrolux
