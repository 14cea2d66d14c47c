#include "files/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "files/io_error_text.h"

namespace vitrolux {

namespace {

constexpr std::string_view kTempPrefix = ".vitrolux-";
constexpr std::string_view kTempSuffix = ".tmp";

// Runs a system call unless the faults say otherwise: -1 with errno set
// when it fails or is made to fail.
template <typename Call>
int guarded(SaveFaults& faults, SaveCall call, Call&& run) {
    if (const int err = faults.before(call)) {
        errno = err;
        return -1;
    }
    return run();
}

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

// ".vitrolux-PID-RANDOM.tmp": hidden, short whatever the target's length,
// and telling which process it belongs to.
std::string tempNameIn(const std::string& folder) {
    // One generator per thread: the simulator library writes files from
    // any number of threads.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%ld-%012llx%.*s", int(kTempPrefix.size()), kTempPrefix.data(),
                  static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull),
                  int(kTempSuffix.size()), kTempSuffix.data());
    return folder + "/" + name;
}

// The process that a hidden name of ours belongs to; 0 for the names of
// earlier versions, which carried none.
long ownerPid(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return -1;
    name.remove_prefix(kTempPrefix.size());
    name.remove_suffix(kTempSuffix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return name.size() == 12 ? 0 : -1;
    long pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > INT_MAX / 10) return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool processRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// 0, or the errno of the failed write (ENOSPC for a write that takes
// nothing).
int writeAll(SaveFaults& faults, int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = guarded(faults, SaveCall::Write, [&] {
            return static_cast<int>(::write(fd, bytes.data() + done, bytes.size() - done));
        });
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = ownerPid(entry->d_name);
        if (pid < 0 || processRuns(pid)) continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) guarded(faults_, SaveCall::Remove, [&] { return ::unlink(temp_.c_str()); });
    if (!former_.empty()) guarded(faults_, SaveCall::Remove, [&] { return ::unlink(former_.c_str()); });
}

int ReplacingFile::failed(int err) {
    cause_ = err;
    return ioErrorFromErrno(err);
}

int ReplacingFile::createTemporary(const std::string& folder) {
    int fd = guarded(faults_, SaveCall::CreateTemp, [&] {
        return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    });
    // File systems without unnamed files answer one of these.
    const bool named = fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    for (int attempt = 0; named && attempt < 100 && fd < 0; ++attempt) {
        std::string name = tempNameIn(folder);
        fd = guarded(faults_, SaveCall::CreateTemp, [&] {
            return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd >= 0) temp_ = std::move(name);
        else if (errno != EEXIST) break;
    }
    return fd;
}

void ReplacingFile::dropTemporary() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

int ReplacingFile::write(const std::string& target, std::string_view bytes) {
    cause_ = 0;
    dropTemporary();
    target_ = resolvedTarget(target);

    struct stat existing {};
    targetExisted_ = ::stat(target_.c_str(), &existing) == 0;
    if (targetExisted_) {
        // Never replace a folder, a FIFO or a device node by a regular file.
        if (!S_ISREG(existing.st_mode)) {
            cause_ = S_ISDIR(existing.st_mode) ? EISDIR : 0;
            return ioerr::kAccessDenied;
        }
        if (::access(target_.c_str(), W_OK) != 0) return failed(errno);
    }

    const std::string folder = folderOf(target_);
    removeStaleTemporaries(folder);
    const int fd = createTemporary(folder);
    if (fd < 0) return failed(errno);
    fd_ = fd;

    // A replaced file keeps its owner and group where the system lets us
    // give them (root, or a group of ours), then its permissions.
    if (targetExisted_) {
        (void)::fchown(fd_, existing.st_uid, existing.st_gid);
        (void)::fchmod(fd_, existing.st_mode & 07777);
    }

    int error = ioerr::kNone;
    if (const int written = writeAll(faults_, fd_, bytes); written != 0) error = failed(written);
    if (error == ioerr::kNone &&
        guarded(faults_, SaveCall::Sync, [&] { return ::fsync(fd_); }) != 0 && errno != EINVAL &&
        errno != EROFS)
        error = failed(errno);
    if (error == ioerr::kNone && !temp_.empty()) {  // a named file needs its descriptor no more
        if (::close(fd_) != 0) error = failed(errno);
        fd_ = -1;
    }
    if (error != ioerr::kNone) dropTemporary();
    return error;
}

// An unnamed file gets its hidden name now, just before the rename.
int ReplacingFile::nameTemp() {
    if (fd_ < 0) return temp_.empty() ? ioerr::kFileNotOpen : ioerr::kNone;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = tempNameIn(folderOf(target_));
        const int r = guarded(faults_, SaveCall::Link, [&] {
            // Without /proc, AT_EMPTY_PATH does it for a privileged user.
            int linked = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT)
                linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            return linked;
        });
        if (r == 0) {
            temp_ = std::move(name);
            const int closed = ::close(fd_);
            fd_ = -1;
            return closed == 0 ? ioerr::kNone : failed(errno);
        }
        if (errno != EEXIST) break;
    }
    return failed(errno);
}

int ReplacingFile::commit(bool keepFormer) {
    if (const int error = nameTemp()) return error;
    if (keepFormer && targetExisted_) {
        // A second name for the former file, so that it survives the rename.
        // Where the file system has no hard links there is no restore.
        for (int attempt = 0; attempt < 100 && former_.empty(); ++attempt) {
            std::string name = tempNameIn(folderOf(target_));
            if (guarded(faults_, SaveCall::Link, [&] { return ::link(target_.c_str(), name.c_str()); }) == 0)
                former_ = std::move(name);
            else if (errno != EEXIST)
                break;
        }
    }
    if (guarded(faults_, SaveCall::Rename, [&] { return ::rename(temp_.c_str(), target_.c_str()); }) != 0)
        return failed(errno);
    temp_.clear();
    committed_ = keepFormer;
    return ioerr::kNone;
}

int ReplacingFile::restoreFormer() {
    if (!committed_) return ioerr::kNone;
    committed_ = false;
    int r = 0;
    if (!former_.empty()) {
        r = guarded(faults_, SaveCall::Rename, [&] { return ::rename(former_.c_str(), target_.c_str()); });
        if (r == 0) former_.clear();
    } else if (!targetExisted_) {
        r = guarded(faults_, SaveCall::Remove, [&] { return ::unlink(target_.c_str()); });
    } else {
        errno = EXDEV;  // the former file could not be kept
        r = -1;
    }
    return r == 0 ? ioerr::kNone : ioErrorFromErrno(errno);
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    ReplacingFile file;
    int result = file.write(path, bytes);
    if (result == 0) result = file.commit();
    if (result != 0) error = path + ": " + writeFailureText(result, file.cause());
    return result == 0;
}

std::string writeFailureText(int number, int cause) {
    switch (cause) {
    case 0: break;
    case ENOENT: return "no such folder";
    case EISDIR: return "is a folder";
    case ENOSPC: return "no space left on the disk";
    case EFBIG: return "file too large";
    default: return std::strerror(cause);
    }
    switch (number) {
    case ioerr::kAccessDenied: return "not a regular file (only regular files are replaced)";
    case ioerr::kDiskFull: return "no space left on the disk";
    default: return "cannot be written";
    }
}

}  // namespace vitrolux
