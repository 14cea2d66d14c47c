#include "files/replacing_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "files/io_error_text.h"

namespace vitrolux {

namespace {

// Where the bytes really go: a symbolic link is followed, so that saving
// through a link updates the file it points to and keeps the link.
std::string resolvedTarget(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char real[PATH_MAX];
    if (::realpath(target.c_str(), real) == nullptr) return target;  // dangling link
    return real;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A short name, whatever the target's length, so that the temporary file
// never fails on a name the target itself could take.
std::string tempNameIn(const std::string& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return folder + "/.vitrolux-" + suffix + ".tmp";
}

int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ioErrorFromErrno(errno);
        }
        if (n == 0) return ioerr::kDiskFull;
        done += static_cast<std::size_t>(n);
    }
    return ioerr::kNone;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

int ReplacingFile::write(const std::string& target, std::string_view bytes) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    target_ = resolvedTarget(target);

    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return ioerr::kAccessDenied;
        if (::access(target_.c_str(), W_OK) != 0) return ioErrorFromErrno(errno);
    }

    const std::string folder = folderOf(target_);
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempNameIn(folder);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return ioErrorFromErrno(errno);
    }
    if (fd < 0) return ioErrorFromErrno(EEXIST);
    temp_ = temp;

    // A replaced file keeps its permissions.
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);

    int error = writeAll(fd, bytes);
    if (error == ioerr::kNone && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = ioErrorFromErrno(errno);
    if (::close(fd) != 0 && error == ioerr::kNone) error = ioErrorFromErrno(errno);
    if (error != ioerr::kNone) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    return error;
}

int ReplacingFile::commit() {
    if (temp_.empty()) return ioerr::kFileNotOpen;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return ioErrorFromErrno(errno);
    temp_.clear();
    return ioerr::kNone;
}

}  // namespace vitrolux
