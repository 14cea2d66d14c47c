// The pieces that several drivers share: numbers and line offsets in names,
// the text of a failed open, one entry of --help.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devices/device_name.h"
#include "lcdlink/device_failure.h"

namespace vitrolux {

bool parseNumberText(const std::string& s, unsigned& out, int base);
std::vector<std::string> splitText(const std::string& s, char sep);
// Comma-separated line offsets, `minCount` to `maxCount` of them; "-" (VDD
// on the 3.3 V rail, kNoLine) is taken at place `railAt`.
bool parseLineOffsets(const std::string& list, std::size_t minCount, std::size_t maxCount,
                      std::size_t railAt, const char* names, DeviceName& out, std::string& error);
// "what: detail" followed by "\nhint: ..." where `hint` names one.
std::string openFailureText(const std::string& what, std::string (*hint)(FailureKind),
                            const DeviceFailure& failure);
// One help entry: the syntax, then the text, wrapped as --help shows it.
std::string helpEntry(const std::string& syntax, const std::string& text);

}  // namespace vitrolux
