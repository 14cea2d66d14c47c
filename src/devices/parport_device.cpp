/*
 * Opens a parallel port named by a ppdev node through libieee1284 and writes its data and control
 * lines. open checks the node, opens and closes it once to get the system's own error, lists the
 * kernel's ports, and picks the one named parport plus the node's minor number. It then opens that
 * port exclusively and claims it. The port list is kept in list_ while port_ is set, and close
 * releases the port, closes it, then frees the list. A non-null port_ is the open state, and every
 * write is skipped without it.
 */
#include "devices/parport_device.h"

#include <fcntl.h>
#include <grp.h>
#include <ieee1284.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vitrolux {

// A compile-time check that the header's mask equals libieee1284's set of inverted lines, so
// ieee1284ControlFromRegister flips the same bits the library expects.
static_assert(kInvertedControlLines == C1284_INVERTED,
              "the inverted control lines are libieee1284's");

namespace {

constexpr unsigned kPpdevMajor = 99;  // ppdev's character device major number

// Gives the owning group's name, the numeric gid as text when the group database has no entry for
// it, or an empty string when stat fails.
std::string owningGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (const struct group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return std::to_string(st.st_gid);
}

// Gives text for a libieee1284 return code, used when errno says nothing; unknown codes get a
// general phrase.
const char* e1284Text(int code) {
    switch (code) {
    case E1284_NOTAVAIL: return "not available on this system";
    case E1284_NOMEM: return "out of memory";
    case E1284_INIT: return "the port could not be initialised";
    case E1284_SYS: return "the system refused the port";
    case E1284_INVALIDPORT: return "invalid port";
    default: return "libieee1284 error";
    }
}

}  // namespace

std::string ppdevNodeProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        std::string problem = std::strerror(err);
        // ppdev makes the /dev/parportN nodes: without it there are none.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Only a missing node whose name starts with parport gets the modprobe hint.
        if (err == ENOENT && name.rfind("parport", 0) == 0)
            problem += "; is the parallel port driver loaded? 'sudo modprobe ppdev'";
        return problem;
    }
    // A character device of another major, such as a tty, reaches the second check and gets the
    // ppdev message.
    if (!S_ISCHR(st.st_mode)) return "not a character device";
    if (major(st.st_rdev) != kPpdevMajor) return "not a parallel port device (ppdev)";
    return {};
}

std::string openFailureHint(int err, const std::string& path, const std::string& group) {
    switch (err) {
    case EACCES:
    case EPERM: {
        const std::string g = group.empty() ? "lp" : group;
        return "your user may not use " + path + ", which belongs to group '" + g +
               "': add yourself with 'sudo usermod -aG " + g + " $USER', then log in again";
    }
    case EBUSY:
        return "another driver or program holds the port; the printer driver is the "
               "usual one: 'sudo modprobe -r lp'";
    case ENXIO:
    case ENODEV:
        // The node is there, but no driver answers behind it.
        return "no driver answers for " + path +
               ": the parallel port device driver is not loaded ('sudo modprobe ppdev'), "
               "or the kernel has no parallel port of this number (see "
               "/proc/sys/dev/parport)";
    case ENOENT:
        return "the parallel port device driver is not loaded: 'sudo modprobe ppdev'";
    default:
        return {};
    }
}

// Owns the list filled by ieee1284_find_ports and frees it in its destructor, so each early return
// in open after the find frees the list through the unique_ptr.
struct ParportDevice::PortList {
    parport_list ports{};
    ~PortList() { ieee1284_free_ports(&ports); }
};

ParportDevice::ParportDevice(std::string path) : path_(std::move(path)) {}

ParportDevice::~ParportDevice() { close(); }

bool ParportDevice::open(std::string& reason) {
    // Opening a port that is already open succeeds without checking it again.
    if (port_ != nullptr) return true;
    auto fail = [&](int err, const std::string& what) {
        reason = path_ + ": " + what;
        const std::string hint = openFailureHint(err, path_, owningGroup(path_));
        if (!hint.empty()) reason += "\nhint: " + hint;
        return false;
    };

    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return fail(errno, std::strerror(errno));
    if (const std::string problem = ppdevNodeProblem(path_); !problem.empty())
        return fail(0, problem);
    // Our own open first: it fails with the system's reason (no permission,
    // no such port) where libieee1284 only says that it failed.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return fail(errno, std::strerror(errno));
    ::close(fd);

    // Held in a unique_ptr, so each fail return from here on frees the list.
    auto list = std::make_unique<PortList>();
    if (const int rc = ieee1284_find_ports(&list->ports, 0); rc != E1284_OK)
        return fail(0, e1284Text(rc));
    // The node's minor number picks the kernel port: a node with minor 1, under any path, is
    // looked up as "parport1".
    const std::string name = "parport" + std::to_string(minor(st.st_rdev));
    ::parport* found = nullptr;
    for (int i = 0; i < list->ports.portc; ++i)
        if (name == list->ports.portv[i]->name) found = list->ports.portv[i];
    if (found == nullptr) return fail(0, "the kernel lists no port " + name);

    // errno is cleared so that a failure which sets no errno falls back to e1284Text rather than
    // an older errno.
    errno = 0;
    if (const int rc = ieee1284_open(found, F1284_EXCL, nullptr); rc != E1284_OK) {
        const int err = errno;
        return fail(err, err != 0 ? std::strerror(err) : e1284Text(rc));
    }
    errno = 0;
    if (const int rc = ieee1284_claim(found); rc != E1284_OK) {
        const int err = errno;
        // A failed claim closes the port it had opened; the list is freed when list goes out of
        // scope.
        ieee1284_close(found);
        return fail(err, err != 0 ? std::strerror(err) : e1284Text(rc));
    }
    // The list moves into the member only on success, so it stays alive as long as port_ is set.
    list_ = std::move(list);
    port_ = found;
    return true;
}

void ParportDevice::close() {
    if (port_ == nullptr) return;
    // The port is released before it is closed, the reverse of open and then claim.
    ieee1284_release(port_);
    ieee1284_close(port_);
    port_ = nullptr;
    // The list is freed last, after the port is closed.
    list_.reset();
}

void ParportDevice::writeData(std::uint8_t value) {
    if (port_ != nullptr) ieee1284_write_data(port_, value);
}

// One system call per write: ppdev has no raw block write. Each takes longer
// than the controller's shortest clock phase (100 ns), so the link needs no
// pauses of its own on a real port.
void ParportDevice::writeDataBlock(const std::uint8_t* values, std::size_t count) {
    if (port_ == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) ieee1284_write_data(port_, values[i]);
}

void ParportDevice::writeControl(std::uint8_t value) {
    if (port_ == nullptr) return;
    ieee1284_write_control(port_, ieee1284ControlFromRegister(value));
    // The control lines are written first, then bit 5 sets the direction: 0x20 turns the data
    // lines to input, 0x00 to output.
    ieee1284_data_dir(port_, (value & 0x20) != 0 ? 1 : 0);  // bit 5: 1 = data lines in
}

void ParportDevice::setMode(std::uint8_t mode) {
    // Only mode 1 acts, and only on an open port.
    if (port_ != nullptr && mode == 1) ieee1284_data_dir(port_, 0);
}

}  // namespace vitrolux
