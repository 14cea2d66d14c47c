// A failure for a fake to play once so many units (bytes, sets, transfers)
// have gone through: the operation that would pass the count takes only
// the units up to it and fails as `failure` says. An unplugged device then
// fails everything; after any other failure the next operation goes
// through, as a timeout that has passed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "lcdlink/device_failure.h"

namespace vitrolux::fakes {

struct FailAfter {
    std::size_t units = std::numeric_limits<std::size_t>::max();
    DeviceFailure failure{FailureKind::Unplugged, "No such device"};
    bool gone = false;  // unplugged: every operation fails from now on

    // Fail once `count` units have gone through.
    void after(std::size_t count, DeviceFailure why) {
        units = count;
        failure = std::move(why);
    }

    // Of an operation of `count` units, with `done` gone through before it,
    // how many go through; `failed` is set, with `out`, when not all do.
    std::size_t take(std::size_t done, std::size_t count, DeviceFailure& out, bool& failed) {
        const std::size_t taken = gone ? 0 : std::min(count, units - std::min(units, done));
        failed = gone || taken < count;
        if (!failed) return taken;
        out = failure;
        gone = failure.kind == FailureKind::Unplugged;
        if (!gone) units = std::numeric_limits<std::size_t>::max();
        return taken;
    }
};

}  // namespace vitrolux::fakes
