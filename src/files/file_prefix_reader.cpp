/*
 * Opens the file as a FileByteSource, reads at most maxBytes from its start into memory, and
 * records which step failed.
 */
#include "files/file_prefix_reader.h"

#include <algorithm>
#include <cerrno>

#include "files/byte_source.h"

namespace vitrolux {

FilePrefix readFilePrefix(const std::string& path, std::size_t maxBytes) {
    FilePrefix result;
    FileByteSource file;
    if ((result.err = file.open(path)) != 0) {
        result.refusedKind = file.refusedKind();
        return result;
    }
    // Sized to the smaller of the file's size at open and the cap; a shorter read trims it below.
    result.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), maxBytes)));
    const long long got = file.readAt(0, result.bytes.data(), result.bytes.size());
    if (got < 0) {
        result.outcome = FilePrefix::Outcome::ReadFailed;
        // errno is taken straight after the failed read, before any other call can change it.
        result.err = errno;
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(got));
    result.outcome = FilePrefix::Outcome::Read;
    return result;
}

}  // namespace vitrolux
