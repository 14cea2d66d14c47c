// Where a line trace's bytes go: a file, a pipe, or a double in tests that
// fails where a disk would fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vitrolux {

class TraceWriter {
public:
    virtual ~TraceWriter() = default;
    // Writes `size` bytes; returns how many went out, with the system's
    // error number in `error` when that is fewer.
    virtual std::size_t write(const char* data, std::size_t size, int& error) = 0;
    // Cuts the output back to its first `size` bytes; false where that
    // cannot be done (a pipe).
    virtual bool truncate(std::uint64_t size) = 0;
    // 0, or the system's error number.
    virtual int close() = 0;
};

// How long a pipe's reader may leave the pipe full before a write gives up
// on it, rather than hold the window.
constexpr int kPipeStallMs = 2000;

// Creates (truncates) `path` for writing. A pipe must already have a reader:
// nothing is ever waited for here. Null, with the reason in `error`, when
// the file cannot be used.
std::unique_ptr<TraceWriter> openTraceFile(const std::string& path, std::string& error,
                                           int pipeStallMs = kPipeStallMs);

}  // namespace vitrolux
