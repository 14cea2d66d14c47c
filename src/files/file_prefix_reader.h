// Reads the start of a file that the user picked, whatever it is: only a
// regular file is read (a FIFO would block the window, a folder has no
// bytes), the file is opened for reading only, and never more than the
// caller's cap is read into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vitrolux {

struct FilePrefix {
    enum class Outcome { Read, NotOpened, ReadFailed };
    Outcome outcome = Outcome::NotOpened;
    int err = 0;  // errno of the failing call
    // NotOpened for a file that is not a regular one: what it is.
    const char* refusedKind = nullptr;
    std::vector<std::uint8_t> bytes;
};

// Up to maxBytes from the start of the file at `path` (bytes in the
// system's file-name encoding).
FilePrefix readFilePrefix(const std::string& path, std::size_t maxBytes);

}  // namespace vitrolux
