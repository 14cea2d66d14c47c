/*
 * Reads a picture file's bytes either by copying from a block already in memory or through a
 * descriptor with pread, so no read moves a shared file position. open refuses any file that is
 * not a regular one and records what it was. The size is taken once, at open, and shrank later
 * compares the file against it.
 */
#include "files/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vitrolux {

long long MemoryByteSource::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    // An offset at or past the end, or a zero count, copies nothing and returns 0.
    if (offset >= size_ || count == 0) return 0;
    // The copy is clamped to what remains: size 100, offset 90, count 64 copies 10.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    std::memcpy(out, data_ + offset, n);
    return static_cast<long long>(n);
}

FileByteSource::~FileByteSource() {
    if (fd_ >= 0) ::close(fd_);
}

int FileByteSource::open(const std::string& path) {
    // Non-blocking so that opening a FIFO returns at once; it is refused
    // below like any other file that is not a regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    refusedKind_ = nullptr;
    // When fstat fails, st stays zeroed, so the mode is neither a folder nor a known kind: EACCES,
    // with no refused kind.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        refusedKind_ = S_ISFIFO(st.st_mode)                        ? "a named pipe (FIFO)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : nullptr;
        ::close(fd);
        return err;
    }
    // The former descriptor is closed only once the new file is accepted, so a refused open leaves
    // the former file and its size in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

bool FileByteSource::shrank() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < size_;
}

long long FileByteSource::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop keeps reading until count is reached,
    // the end is hit, or a read fails.
    while (got < count) {
        const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A failure after some bytes were read still returns -1, and those bytes are not
            // counted.
            return -1;
        }
        if (n == 0) break;  // the end, or the file shrank since it was opened
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

}  // namespace vitrolux
