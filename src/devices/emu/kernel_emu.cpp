#include "devices/emu/kernel_emu.h"

#include <linux/spi/spidev.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "devices/emu/board.h"
#include "devices/kernel_calls.h"

namespace vitrolux::emu {

namespace {

std::vector<std::unique_ptr<EmuNode>>& nodes() {
    static std::vector<std::unique_ptr<EmuNode>> n;
    return n;
}
std::map<int, EmuNode*>& fds() {
    static std::map<int, EmuNode*> f;
    return f;
}
int nextFd = 1000;

int failWith(int err) {
    errno = err;
    return -1;
}

EmuNode* byPath(const char* path) {
    for (auto& n : nodes())
        if (n->path == path) return n.get();
    return nullptr;
}

int emuOpen(const char* path, int) {
    EmuNode* n = byPath(path);
    if (n == nullptr) return failWith(ENOENT);
    if (n->openErrno != 0) return failWith(n->openErrno);
    if (n->gone) return failWith(ENODEV);
    ++n->openFds;
    fds()[nextFd] = n;
    return nextFd++;
}

int emuClose(int fd) {
    auto it = fds().find(fd);
    if (it == fds().end()) return failWith(EBADF);
    --it->second->openFds;
    fds().erase(it);
    return 0;
}

int emuStat(const char* path, struct stat* st) {
    EmuNode* n = byPath(path);
    if (n == nullptr) return failWith(ENOENT);
    std::memset(st, 0, sizeof *st);
    st->st_mode = S_IFCHR | 0660;
    st->st_rdev = makedev(n->major, n->minor);
    return 0;
}

// One SPI_IOC_MESSAGE: mode 0, chip select low for the message unless
// SPI_NO_CS, each bit set while SCLK is low and taken at its rising edge.
int message(EmuNode& n, const spi_ioc_transfer* t, unsigned count) {
    std::size_t total = 0;
    for (unsigned i = 0; i < count; ++i) total += t[i].len;
    if (total > n.bufsiz) {
        ++n.oversize;
        return failWith(EMSGSIZE);
    }
    if (n.gone) return failWith(n.failErrno);
    if (n.messages >= n.failAfterMessages) {
        n.gone = n.failErrno == ESHUTDOWN || n.failErrno == ENODEV;
        n.failAfterMessages = ~std::size_t{0};
        return failWith(n.failErrno);
    }
    ++n.messages;
    Board& b = board();
    const bool cs = (n.mode & SPI_NO_CS) == 0 && n.ceLine != 0;
    if (cs) b.drive(n.ceLine, 0, b.now());
    int done = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t hz = t[i].speed_hz != 0 ? std::min(t[i].speed_hz, n.speedHz) : n.speedHz;
        const std::uint64_t period = 1'000'000'000ull / hz;
        const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(t[i].tx_buf));
        for (std::uint32_t k = 0; k < t[i].len; ++k)
            for (int bit = 0; bit < 8; ++bit) {
                const int pos = n.lsbFirst ? bit : 7 - bit;
                const bool v = ((data[k] >> pos) & 1) != 0;
                b.drive(line::SDIN, v ? line::SDIN : 0, b.now());
                b.advance(period / 2);
                b.drive(line::SCLK, line::SCLK, b.now());
                b.advance(period - period / 2);
                b.drive(line::SCLK, 0, b.now());
            }
        done += static_cast<int>(t[i].len);
    }
    if (cs) b.drive(n.ceLine, n.ceLine, b.now());
    return done;
}

int emuIoctl(int fd, unsigned long request, void* arg) {
    auto it = fds().find(fd);
    if (it == fds().end()) return failWith(EBADF);
    EmuNode& n = *it->second;
    if (n.kind != EmuNode::Kind::Spi) return failWith(ENOTTY);
    if (n.gone) return failWith(n.failErrno);
    if (_IOC_TYPE(request) == SPI_IOC_MAGIC && _IOC_NR(request) == 0 &&
        _IOC_DIR(request) == _IOC_WRITE) {
        const unsigned count = _IOC_SIZE(request) / sizeof(spi_ioc_transfer);
        return message(n, static_cast<const spi_ioc_transfer*>(arg), count);
    }
    switch (request) {
    case SPI_IOC_RD_MODE: *static_cast<std::uint8_t*>(arg) = static_cast<std::uint8_t>(n.mode); return 0;
    case SPI_IOC_WR_MODE: n.mode = *static_cast<std::uint8_t*>(arg); return 0;
    case SPI_IOC_RD_MODE32: *static_cast<std::uint32_t*>(arg) = n.mode; return 0;
    case SPI_IOC_WR_MODE32: n.mode = *static_cast<std::uint32_t*>(arg); return 0;
    case SPI_IOC_RD_BITS_PER_WORD: *static_cast<std::uint8_t*>(arg) = n.bits; return 0;
    case SPI_IOC_WR_BITS_PER_WORD: n.bits = *static_cast<std::uint8_t*>(arg); return 0;
    case SPI_IOC_RD_LSB_FIRST: *static_cast<std::uint8_t*>(arg) = n.lsbFirst; return 0;
    case SPI_IOC_WR_LSB_FIRST: n.lsbFirst = *static_cast<std::uint8_t*>(arg); return 0;
    case SPI_IOC_RD_MAX_SPEED_HZ: *static_cast<std::uint32_t*>(arg) = n.speedHz; return 0;
    case SPI_IOC_WR_MAX_SPEED_HZ: {
        const std::uint32_t hz = *static_cast<std::uint32_t*>(arg);
        n.speedHz = hz == 0 || hz > n.controllerMaxHz ? n.controllerMaxHz : hz;
        return 0;
    }
    default: return failWith(EINVAL);
    }
}

const KernelCalls kEmulated{emuOpen, emuClose, emuIoctl, emuStat};

}  // namespace

EmuNode& addNode(EmuNode node) {
    nodes().push_back(std::make_unique<EmuNode>(std::move(node)));
    return *nodes().back();
}

EmuNode& addSpidev(const std::string& path) {
    EmuNode n;
    n.kind = EmuNode::Kind::Spi;
    n.path = path;
    n.major = 153;
    n.minor = 0;
    return addNode(std::move(n));
}

void installKernel() { setKernelCalls(&kEmulated); }
void uninstallKernel() { setKernelCalls(nullptr); }
void resetKernel() {
    nodes().clear();
    fds().clear();
    installKernel();
}

}  // namespace vitrolux::emu
