// How a device that was working stopped: what the port layer reports once
// before it releases the port. Facts only: the command line and the
// windows each say them in their own words, from a table by kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace vitrolux {

enum class FailureKind : std::uint8_t {
    Unplugged,   // the adapter or board no longer answers
    Permission,  // the system refused access
    Busy,        // another program or driver holds the device or a line
    ShortWrite,  // the device took fewer bytes than it was given
    Io,          // any other error the device reported
};
inline constexpr std::size_t kFailureKindCount = 5;

struct DeviceFailure {
    FailureKind kind = FailureKind::Io;
    std::string detail;  // the library's or system's own words
};

// The kind of failure that a system error number stands for.
FailureKind failureKindOfErrno(int err);

// Words for each kind, one entry per kind in the enum's order, so that a
// kind reads its words by its number.
template <typename Words>
using FailureWordTable = std::array<std::pair<FailureKind, Words>, kFailureKindCount>;

template <typename Words>
constexpr bool coversEveryKindInOrder(const FailureWordTable<Words>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].first) != i) return false;
    return static_cast<std::size_t>(FailureKind::Io) + 1 == kFailureKindCount;
}

template <typename Words>
constexpr const Words& failureWords(const FailureWordTable<Words>& table, FailureKind kind) {
    return table[static_cast<std::size_t>(kind)].second;
}

}  // namespace vitrolux
