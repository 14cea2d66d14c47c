// Every data-register write of the open port as a Value Change Dump, one
// signal per module line (VDD, RES, SCE, DC, SCLK, SDIN), timescale 1 us,
// for sigrok-cli and PulseView. Each write gets its own time stamp: the
// real time since the first write, but at least 1 us after the previous
// one, so the waits of the power sequence show at their length while a
// burst of writes stays readable edge by edge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lcdlink/lpt_port.h"
#include "lcdlink/trace_writer.h"
#include "lcdlink/vcd_lines.h"

namespace vitrolux {

// A monotonic microsecond count, injectable so that tests are exact.
class MicrosecondClock {
public:
    virtual ~MicrosecondClock() = default;
    virtual std::uint64_t nowUs() = 0;
};

class SteadyMicrosecondClock : public MicrosecondClock {
public:
    std::uint64_t nowUs() override;
};

// The trace keeps whole records: a write that fails (a full disk) cuts the
// file back to the end of the last whole record, and the trace stops there
// while the program goes on.
class VcdTrace : public DataWriteObserver {
public:
    // Creates (truncates) `path` and writes the header. On failure, the
    // header's included, isOpen() is false and error() says why.
    VcdTrace(const std::string& path, MicrosecondClock& clock);
    // The same onto a writer of the caller's.
    VcdTrace(std::unique_ptr<TraceWriter> writer, MicrosecondClock& clock);
    ~VcdTrace() override;
    VcdTrace(const VcdTrace&) = delete;
    VcdTrace& operator=(const VcdTrace&) = delete;

    bool isOpen() const { return writer_ != nullptr; }
    const std::string& error() const { return error_; }
    // Called once, at the first failure after the header, with error().
    void setFailureListener(std::function<void(const std::string&)> listener) {
        onFailure_ = std::move(listener);
    }

    void dataWritten(std::uint8_t value) override;

    // Writes out what is buffered; false (and error() set) once a write to
    // the file has failed.
    bool flush();
    // Flushes and closes; false when anything was lost.
    bool close();

    std::uint64_t writesTraced() const { return writes_; }

private:
    void start();
    void fail(const char* what, int err);
    void spill();

    std::unique_ptr<TraceWriter> writer_;
    std::unique_ptr<char[]> buffer_;  // whole records not yet handed to the file
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;  // bytes in the file, all whole records
    bool stopped_ = false;
    MicrosecondClock& clock_;
    std::string error_;
    std::function<void(const std::string&)> onFailure_;
    std::uint64_t origin_ = 0;
    std::uint64_t last_ = 0;
    std::uint64_t writes_ = 0;
    VcdLineRecords records_;
};

}  // namespace vitrolux
