// A file written completely under a temporary name in its target's folder
// and renamed over the target only when asked, so that a failed save never
// leaves a half-written or emptied file where a good one was.
#pragma once

#include <string>
#include <string_view>

namespace vitrolux {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();

    // Writes `bytes` to a new temporary file beside `target` (bytes in the
    // system's file-name encoding), flushed to the disk. 0 or an error
    // number of io_error_text.h. A target that exists but may not be
    // written is refused as access denied.
    int write(const std::string& target, std::string_view bytes);

    // Renames the written file over its target. 0 or an error number.
    int commit();

    const std::string& target() const { return target_; }

private:
    std::string target_;
    std::string temp_;
};

}  // namespace vitrolux
