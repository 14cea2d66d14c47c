// A file written completely before it replaces its target, so that a failed
// save never leaves a half-written or emptied file where a good one was.
//
// The bytes go to an unnamed file in the target's folder (O_TMPFILE) where
// the file system offers one, so that a killed program leaves nothing
// behind; it gets a hidden name only for the moment of the rename. Where
// unnamed files are not offered, it is a hidden file from the start. Hidden
// files of ours whose process no longer runs are removed at the next save
// in that folder.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "files/save_faults.h"

namespace vitrolux {

class ReplacingFile {
public:
    explicit ReplacingFile(SaveFaults& faults = noSaveFaults()) : faults_(faults) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes whatever is left of an uncommitted file, and the former
    // target's copy.
    ~ReplacingFile();

    // Writes `bytes`, flushed to the disk, ready to replace `target` (bytes
    // in the system's file-name encoding). A symbolic link is followed: the
    // file it points to is replaced and the link kept. A target that exists
    // but is not a regular file (a folder, a FIFO, a device), or that may
    // not be written, is refused as access denied. A replaced file keeps its
    // permissions, and its owner and group where the system allows. 0 or an
    // error number of io_error_text.h.
    int write(const std::string& target, std::string_view bytes);

    // Puts the written file in place of its target. With `keepFormer` the
    // former target stays reachable for restoreFormer() until the object
    // ends. 0 or an error number.
    int commit(bool keepFormer = false);

    // Undoes a commit made with keepFormer: the former file back in place,
    // or no file where there was none. 0 or an error number.
    int restoreFormer();

    const std::string& target() const { return target_; }

    // The system's errno behind the last error number, 0 where the error
    // is ours (a target that is no regular file, say).
    int cause() const { return cause_; }

private:
    int nameTemp();
    int failed(int err);  // keeps `err` as the cause; its error number
    // The written file's descriptor in `folder`: unnamed where the file
    // system allows, else under a hidden name (temp_); -1 with errno.
    int createTemporary(const std::string& folder);
    // Closes and removes the written file, if any.
    void dropTemporary();

    SaveFaults& faults_;
    std::string target_;
    bool targetExisted_ = false;
    int fd_ = -1;         // the written file while it has no name
    std::string temp_;    // its hidden name, once it has one
    std::string former_;  // a second name of the former target, kept for a restore
    bool committed_ = false;  // committed with keepFormer, not yet restored
    int cause_ = 0;
};

// Removes the hidden files of ours in `folder` that a killed save left:
// those owned by this user whose process no longer runs.
void removeStaleTemporaries(const std::string& folder);

// `bytes` as the whole of `path` through a ReplacingFile. False with
// `error` ("path: reason", in English for the command line) when the file
// cannot be written.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// The English reason for an error number of ReplacingFile and its cause.
std::string writeFailureText(int number, int cause);

}  // namespace vitrolux
