#include "files/file_prefix_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vitrolux {

FilePrefix readFilePrefix(const std::string& path, std::size_t maxBytes) {
    FilePrefix result;
    // Non-blocking so that opening a FIFO returns at once; it is refused
    // below like any other file that is not a regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.err = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        return result;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    result.bytes.resize(static_cast<std::size_t>(size < maxBytes ? size : maxBytes));
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.outcome = FilePrefix::Outcome::ReadFailed;
            result.err = errno;
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;  // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    ::close(fd);
    result.outcome = FilePrefix::Outcome::Read;
    return result;
}

}  // namespace vitrolux
