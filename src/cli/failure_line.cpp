/*
 * Builds the one line printed when a device fails, from a fixed phrase per failure kind plus the
 * failure's own detail. For example: "/dev/parport0: access refused: detail; released".
 */
#include "cli/failure_line.h"

namespace vitrolux {

namespace {

constexpr FailureWordTable<const char*> kKindWords = {{
    {FailureKind::Unplugged, "stopped answering (unplugged?)"},
    {FailureKind::Permission, "access refused"},
    {FailureKind::Busy, "taken by another program"},
    {FailureKind::ShortWrite, "took a write only in part"},
    {FailureKind::Io, "failed"},
}};
// The build stops unless coversEveryKindInOrder accepts the table.
static_assert(coversEveryKindInOrder(kKindWords));

}  // namespace

std::string failureLine(const std::string& device, const DeviceFailure& failure) {
    std::string line = device + ": " + failureWords(kKindWords, failure.kind);
    if (!failure.detail.empty()) line += ": " + failure.detail;
    return line + "; released";
}

}  // namespace vitrolux
