// A capture that is not a Value Change Dump: a PulseView session file,
// read through libsigrok where the program was built with it. The core
// knows only this interface; the library's side registers itself
// (replay/sigrok/), so that the core links no analyser library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/vcd_reader.h"

namespace vitrolux {

class CaptureSession {
public:
    virtual ~CaptureSession() = default;
    // The logic channels by name (scope empty, id unused).
    virtual const std::vector<VcdVariable>& variables() const = 0;
    // The sampling period.
    virtual std::uint64_t periodFs() const = 0;
    // Reports changes of variables()[i] under slotOfVariable[i] (-1: not
    // watched), one time stamp per sample that changes any. False with
    // `error`.
    virtual bool play(VcdSink& sink, const std::vector<int>& slotOfVariable, std::string& error) = 0;
    // The time of the last sample, after play().
    virtual std::uint64_t endFs() const = 0;
};

using SessionOpener = std::unique_ptr<CaptureSession> (*)(const std::string& path, std::string& error);

// The opener for session files; none by default.
void setSessionOpener(SessionOpener opener);
SessionOpener sessionOpener();

}  // namespace vitrolux
