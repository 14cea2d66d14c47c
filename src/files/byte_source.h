// Random access to the bytes of a picture file, so that a decoder reads only
// the parts it needs: a bitmap of gigabytes costs a few reads, not its size
// in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vitrolux {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Copies up to `count` bytes from `offset` into `out`: the number copied,
    // fewer at the end of the source, or -1 when the read fails (errno set).
    virtual long long readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

// Bytes already in memory; they must outlive the source.
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const override { return size_; }
    long long readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A regular file that the user picked, opened for reading only. A FIFO
// would block the window and a folder has no bytes: both are refused.
class FileByteSource : public ByteSource {
public:
    FileByteSource() = default;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    ~FileByteSource() override;

    // 0, or the errno of the failed open (EISDIR for a folder, EACCES for
    // any other file that is not a regular one). `path` is in the system's
    // file-name encoding.
    int open(const std::string& path);

    std::uint64_t size() const override { return size_; }
    long long readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;

    // After an open refused for a file that is not a regular one, what it
    // is ("a named pipe (FIFO)", "a device", "a socket"); else null.
    const char* refusedKind() const { return refusedKind_; }
    // The open file, for a reader of its own (not closed by it).
    int descriptor() const { return fd_; }
    // True when the file is now shorter than when it was opened: another
    // program cut it while we read.
    bool shrank() const;

private:
    const char* refusedKind_ = nullptr;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace vitrolux
