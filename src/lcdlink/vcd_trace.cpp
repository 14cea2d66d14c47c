/*
 * Turns each data-register write into a timed VCD record and gathers records in a 64 KiB buffer
 * before handing them to a TraceWriter. The constructor obtains the writer and writes the header.
 * dataWritten stamps, formats and buffers each write, and spill hands the buffer out, driven by
 * flush, close or a full buffer. fail stops the trace for good and reports only the first error.
 * After a partial write the output is cut back where it can be, so that it ends on a whole record.
 */
#include "lcdlink/vcd_trace.h"

#include <chrono>
#include <cstring>

#include "lcdlink/pin_map.h"
#include "lcdlink/vcd_lines.h"

namespace vitrolux {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// Written out at least this often, so that little is lost if the program
// is killed.
constexpr std::uint64_t kFlushEveryUs = 1000000;

}  // namespace

std::uint64_t SteadyMicrosecondClock::nowUs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

VcdTrace::VcdTrace(const std::string& path, MicrosecondClock& clock) : clock_(clock) {
    writer_ = openTraceFile(path, error_);
    start();
    // openTraceFile's messages already start with the path; a header write failure leaves bare
    // strerror text, which gets the path prefixed here.
    if (!error_.empty() && error_.rfind(path, 0) != 0) error_ = path + ": " + error_;
}

VcdTrace::VcdTrace(std::unique_ptr<TraceWriter> writer, MicrosecondClock& clock)
    : writer_(std::move(writer)), clock_(clock) {
    start();
}

void VcdTrace::start() {
    if (writer_ == nullptr) return;
    std::string comment = "parallel-port data register:";
    for (int bit = 0; bit < 6; ++bit)
        comment += std::string(bit == 0 ? " " : ", ") +
                   moduleLine(static_cast<std::uint8_t>(1u << bit)).signal + " bit " + std::to_string(bit);
    const std::string header = vcdLinesHeader("Vitrolux line trace", comment, "1 us");
    // A file that cannot take even its header is refused before anything runs.
    int err = 0;
    // A short header write drops the writer, so isOpen() is false. error_ is set directly rather
    // than through fail, so no listener is told.
    if (writer_->write(header.data(), header.size(), err) != header.size()) {
        error_ = std::strerror(err);
        writer_->close();
        writer_.reset();
        return;
    }
    written_ = header.size();
    buffer_ = std::make_unique<char[]>(kBufferSize);
}

VcdTrace::~VcdTrace() { close(); }

void VcdTrace::dataWritten(std::uint8_t value) {
    if (writer_ == nullptr || stopped_) return;
    const std::uint64_t now = clock_.nowUs();
    std::uint64_t t = 0;
    // The first write defines time zero.
    if (writes_ == 0) {
        origin_ = now;
        last_ = 0;
    } else {
        const std::uint64_t elapsed = now - origin_;
        // Stamps are forced to rise strictly: after the first write at 0, two writes that both
        // come 3 us later get 3 and 4.
        t = elapsed > last_ ? elapsed : last_ + 1;
        // Crossing a whole second of trace time writes the buffer out; for example, last_ 999999
        // and t 1000002 fall in different seconds.
        if (t / kFlushEveryUs != last_ / kFlushEveryUs) flush();
        last_ = t;
    }
    char line[VcdLineRecords::kMaxRecord];
    char* const p = records_.put(line, t, value);
    ++writes_;
    const auto length = static_cast<std::size_t>(p - line);
    // A record that would overflow the buffer spills it first; if that spill fails, stopped_ is
    // set and this record is dropped.
    if (used_ + length > kBufferSize) spill();
    if (stopped_) return;
    std::memcpy(buffer_.get() + used_, line, length);
    used_ += length;
}

void VcdTrace::spill() {
    if (used_ == 0 || stopped_) return;
    // One write of the whole buffer: cheaper than a call per line.
    int err = 0;
    const std::size_t done = writer_->write(buffer_.get(), used_, err);
    if (done == used_) {
        written_ += done;
        used_ = 0;
        return;
    }
    // Keep the whole records that went out: each starts with its '#' time.
    std::size_t whole = done;
    while (whole > 0 && buffer_[whole] != '#') --whole;
    // Where the writer cannot truncate, as with a pipe, written_ stays put and the partial bytes
    // remain in the output.
    if (writer_->truncate(written_ + whole)) written_ += whole;
    used_ = 0;
    fail("write", err);
}

bool VcdTrace::flush() {
    spill();
    return error_.empty();
}

bool VcdTrace::close() {
    if (writer_ == nullptr) return error_.empty();
    flush();
    // A failing close also makes close() return false, even when every record went out.
    if (const int err = writer_->close(); err != 0) fail("close", err);
    writer_.reset();
    return error_.empty();
}

void VcdTrace::fail(const char* what, int err) {
    stopped_ = true;
    // Only the first failure is recorded and passed to the listener.
    if (!error_.empty()) return;
    error_ = std::string("trace ") + what + ": " + std::strerror(err);
    if (onFailure_) onFailure_(error_);
}

}  // namespace vitrolux
