// A trace writer that keeps what it is given in memory and fails as a disk
// fills: once `capacity` bytes are in, the rest of a write is refused with
// ENOSPC. Truncation frees the space again, as on a real file system.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "lcdlink/trace_writer.h"
#include "lcdlink/vcd_trace.h"

namespace vitrolux::testing {

class FullDiskWriter : public TraceWriter {
public:
    FullDiskWriter(std::string& content, std::size_t capacity)
        : content_(content), capacity_(capacity) {}

    std::size_t write(const char* data, std::size_t size, int& error) override {
        ++writeCalls;
        const std::size_t room = capacity_ > content_.size() ? capacity_ - content_.size() : 0;
        const std::size_t n = size < room ? size : room;
        content_.append(data, n);
        if (n < size) error = ENOSPC;
        return n;
    }
    bool truncate(std::uint64_t size) override {
        if (size > content_.size()) return false;
        content_.resize(static_cast<std::size_t>(size));
        return true;
    }
    int close() override { return 0; }

    int writeCalls = 0;

private:
    std::string& content_;
    std::size_t capacity_;
};

// A clock for traces that moves `step` us at each reading.
class SteppingMicroseconds : public vitrolux::MicrosecondClock {
public:
    explicit SteppingMicroseconds(std::uint64_t step) : step_(step) {}
    std::uint64_t nowUs() override { return now_ += step_; }

private:
    std::uint64_t step_;
    std::uint64_t now_ = 0;
};

}  // namespace vitrolux::testing
