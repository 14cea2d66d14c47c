// The trace's writer on a file descriptor.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lcdlink/trace_writer.h"

namespace vitrolux {

namespace {

// openTraceFile leaves the descriptor non-blocking only for a pipe; pipe_ selects the
// poll-and-retry path in write and makes truncate refuse.
class FileTraceWriter : public TraceWriter {
public:
    FileTraceWriter(int fd, bool pipe, int stallMs) : fd_(fd), pipe_(pipe), stallMs_(stallMs) {}
    ~FileTraceWriter() override { close(); }

    // Loops until every byte is out. An interrupted call is retried and a full pipe is waited on
    // with poll, for up to stallMs_ per stall. Any other failure returns the count so far with the
    // errno in `error`, and a write that takes zero bytes reports EIO.
    std::size_t write(const char* data, std::size_t size, int& error) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN && pipe_) {
                pollfd p{fd_, POLLOUT, 0};
                const int ready = ::poll(&p, 1, stallMs_);
                if (ready > 0 && (p.revents & POLLOUT) != 0) continue;
                // No readiness within stallMs_ gives ETIMEDOUT, and a poll error keeps its errno.
                // Readiness without POLLOUT, such as a hang-up, counts as EPIPE.
                error = ready == 0 ? ETIMEDOUT : (ready < 0 ? errno : EPIPE);
                return done;
            }
            error = n < 0 ? errno : EIO;
            return done;
        }
        return done;
    }

    bool truncate(std::uint64_t size) override {
        return !pipe_ && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
    }

    // fd_ becomes -1 even when ::close fails, so a second call, such as the destructor's, returns
    // 0 without closing again.
    int close() override {
        if (fd_ < 0) return 0;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
    bool pipe_;
    int stallMs_;
};

}  // namespace

std::unique_ptr<TraceWriter> openTraceFile(const std::string& path, std::string& error,
                                           int pipeStallMs) {
    // Non-blocking, so that a pipe with no reader is refused at once instead
    // of holding the program before its window.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC,
                          0666);
    if (fd < 0) {
        const int err = errno;
        // A non-blocking open of a FIFO with no reader fails with ENXIO; stat tells that case
        // apart from other ENXIO causes.
        struct stat st {};
        if (err == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            error = path + ": a pipe that no program reads; start its reader first";
        else
            error = path + ": " + std::strerror(err);
        return nullptr;
    }
    struct stat st {};
    const bool pipe = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
    // A regular file goes back to blocking writes. Only a pipe keeps O_NONBLOCK, which the EAGAIN
    // handling in write relies on.
    if (!pipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<FileTraceWriter>(fd, pipe, pipeStallMs);
}

}  // namespace vitrolux
