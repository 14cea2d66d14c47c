/*
 * Checks a ppdev node, has a ParportApi claim the port behind it, and passes data and control
 * writes on to that ParportApi. open stats the node through kernelCalls(), checks it with
 * ppdevNodeProblem, then asks the api to claim it. Every failure goes through the fail lambda,
 * which adds the hint for its errno and the node's owning group. open_ is set only after a
 * successful claim, and close, writeData, writeDataBlock, writeControl and setMode do nothing
 * until then.
 */
#include "devices/parport/parport_device.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/kernel_calls.h"

namespace vitrolux {

namespace {

constexpr unsigned kPpdevMajor = 99;  // ppdev's character device major number

// Gives the name of the group that owns the node, the numeric gid as text when the group database
// has no entry for it, or an empty string when the node cannot be stat'ed, which openFailureHint
// then shows as lp.
std::string owningGroup(const std::string& path) {
    struct stat st {};
    if (kernelCalls().stat(path.c_str(), &st) != 0) return {};
    if (const struct group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return std::to_string(st.st_gid);
}

}  // namespace

std::string ppdevNodeProblem(const std::string& path) {
    struct stat st {};
    if (kernelCalls().stat(path.c_str(), &st) != 0) {
        const int err = errno;
        std::string problem = std::strerror(err);
        // ppdev makes the /dev/parportN nodes: without it there are none.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // The prefix test matches only names that start with parport: a missing "/dev/parport0"
        // gets the modprobe hint, a missing "/tmp/x" gets only the system's text.
        if (err == ENOENT && name.rfind("parport", 0) == 0)
            problem += "; is the parallel port driver loaded? 'sudo modprobe ppdev'";
        return problem;
    }
    // The checks run in order: a missing node gives the errno text, a regular file or block device
    // gives the character-device message, and only a character device of another major gets the
    // ppdev message.
    if (!S_ISCHR(st.st_mode)) return "not a character device";
    if (major(st.st_rdev) != kPpdevMajor) return "not a parallel port device (ppdev)";
    return {};
}

std::string openFailureHint(int err, const std::string& path, const std::string& group) {
    switch (err) {
    case EACCES:
    case EPERM: {
        // An empty group means the stat in owningGroup failed, and the hint then names lp.
        const std::string g = group.empty() ? "lp" : group;
        return "your user may not use " + path + ", which belongs to group '" + g +
               "': add yourself with 'sudo usermod -aG " + g + " $USER', then log in again";
    }
    case EBUSY:
        return "another driver or program holds the port; the printer driver lp is the "
               "usual one: unload it with 'sudo modprobe -r lp', and keep it from coming "
               "back with 'echo blacklist lp | sudo tee /etc/modprobe.d/no-lp.conf' (and "
               "lp taken out of /etc/modules and /etc/modules-load.d)";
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

ParportDevice::ParportDevice(std::string path, std::unique_ptr<ParportApi> api)
    : path_(std::move(path)), api_(std::move(api)) {}

ParportDevice::~ParportDevice() { close(); }

bool ParportDevice::open(std::string& reason) {
    if (open_) return true;
    // fail always returns false, so each failure is a single return; an err of 0 falls to the
    // switch's default and adds no hint.
    auto fail = [&](int err, const std::string& what) {
        reason = path_ + ": " + what;
        const std::string hint = openFailureHint(err, path_, owningGroup(path_));
        if (!hint.empty()) reason += "\nhint: " + hint;
        return false;
    };

    struct stat st {};
    if (kernelCalls().stat(path_.c_str(), &st) != 0) return fail(errno, std::strerror(errno));
    if (const std::string problem = ppdevNodeProblem(path_); !problem.empty())
        return fail(0, problem);
    // The node checks come before this one, so a wrong path is reported as such even in a build
    // without an api.
    if (api_ == nullptr) return fail(0, "this build has no parallel port support (libieee1284)");

    std::string why;
    int err = 0;
    // The err that claim reports picks the hint, so EBUSY from another driver holding the port
    // gets the advice to unload lp.
    if (!api_->claim(path_, why, err)) return fail(err, why);
    open_ = true;
    return true;
}

void ParportDevice::close() {
    if (!open_) return;
    // Only a port that open claimed is released, and only once, because open_ is cleared here.
    api_->release();
    open_ = false;
}

void ParportDevice::writeData(std::uint8_t value) {
    if (open_) api_->writeData(value);
}

// One system call per write: ppdev has no raw block write. Each takes longer
// than the controller's shortest clock phase (100 ns), so the link needs no
// pauses of its own on a real port.
void ParportDevice::writeDataBlock(const std::uint8_t* values, std::size_t count) {
    if (!open_) return;
    for (std::size_t i = 0; i < count; ++i) api_->writeData(values[i]);
}

void ParportDevice::writeControl(std::uint8_t value) {
    if (!open_) return;
    // Only the low four bits reach the control write, with bits 0, 1 and 3 flipped: register 0x04
    // becomes 0x0F. Bit 5 then sets the data direction in a separate call.
    api_->writeControl(ieee1284ControlFromRegister(value));
    api_->dataDirection((value & 0x20) != 0);  // bit 5: 1 = data lines in
}

void ParportDevice::setMode(std::uint8_t mode) {
    // Only mode 1 acts, turning the data lines to output; every other mode is ignored.
    if (open_ && mode == 1) api_->dataDirection(false);
}

}  // namespace vitrolux
