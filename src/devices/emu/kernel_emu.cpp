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

// What the controller's setup (spi_setup) refuses: mode bits it lacks, a
// word size outside its mask.
bool setupAccepts(const EmuNode& n, std::uint32_t mode, std::uint8_t bits) {
    const std::uint32_t bad = mode & ~(n.controllerModeBits | SPI_CS_WORD);
    const unsigned word = bits == 0 ? 8 : bits;
    return bad == 0 && word <= 32 && (n.bitsPerWordMask & (1u << (word - 1))) != 0;
}

// One SPI_IOC_MESSAGE. A transfer's speed is its own speed_hz, or the
// device's when 0, limited only by the controller's maximum (the core's
// __spi_validate). The mode bits make the waveform: the clock idles at
// CPOL; with CPHA 0 each bit is out half a period before the leading edge
// and sampled there, with CPHA 1 it changes on the leading edge and is
// sampled on the trailing one. Chip select is active low unless
// SPI_CS_HIGH, asserted for the message unless SPI_NO_CS.
int message(EmuNode& n, const spi_ioc_transfer* t, unsigned count) {
    std::size_t total = 0;
    for (unsigned i = 0; i < count; ++i) total += t[i].len;
    if (total > n.bufsiz) {
        ++n.oversize;
        return failWith(EMSGSIZE);
    }
    for (unsigned i = 0; i < count; ++i)
        if (!setupAccepts(n, n.mode, t[i].bits_per_word != 0 ? t[i].bits_per_word : n.bits))
            return failWith(EINVAL);
    if (n.gone) return failWith(n.failErrno);
    if (n.messages >= n.failAfterMessages) {
        n.gone = n.failErrno == ESHUTDOWN || n.failErrno == ENODEV;
        n.failAfterMessages = ~std::size_t{0};
        return failWith(n.failErrno);
    }
    ++n.messages;
    Board& b = board();
    b.advance(n.messageNs);  // the system call and the controller's set-up
    const bool cpol = (n.mode & SPI_CPOL) != 0, cpha = (n.mode & SPI_CPHA) != 0;
    const bool lsbFirst = (n.mode & SPI_LSB_FIRST) != 0;
    const std::uint8_t ceActive = (n.mode & SPI_CS_HIGH) != 0 ? n.ceLine : 0;
    const std::uint8_t ceIdle = static_cast<std::uint8_t>(n.ceLine & ~ceActive);
    const std::uint8_t idle = cpol ? line::SCLK : 0, active = cpol ? 0 : line::SCLK;
    b.drive(line::SCLK, idle, b.now());
    const bool cs = (n.mode & SPI_NO_CS) == 0 && n.ceLine != 0;
    if (cs) b.drive(n.ceLine, ceActive, b.now());
    int done = 0;
    for (unsigned i = 0; i < count; ++i) {
        std::uint32_t hz = t[i].speed_hz != 0 ? t[i].speed_hz : n.speedHz;
        if (n.controllerMaxHz != 0 && hz > n.controllerMaxHz) hz = n.controllerMaxHz;
        n.lastSpeedHz = hz;
        const std::uint64_t period = 1'000'000'000ull / hz;
        const auto* data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(t[i].tx_buf));
        for (std::uint32_t k = 0; k < t[i].len; ++k)
            for (int bit = 0; bit < 8; ++bit) {
                const int pos = lsbFirst ? bit : 7 - bit;
                const std::uint8_t v = ((data[k] >> pos) & 1) != 0 ? line::SDIN : 0;
                if (!cpha) b.drive(line::SDIN, v, b.now());
                b.advance(period / 2);
                b.drive(line::SCLK, active, b.now());  // leading edge
                if (cpha) b.drive(line::SDIN, v, b.now());
                b.advance(period - period / 2);
                b.drive(line::SCLK, idle, b.now());  // trailing edge
            }
        done += static_cast<int>(t[i].len);
    }
    if (cs) b.drive(n.ceLine, ceIdle, b.now());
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
    // Each setting goes through the controller's set-up, and a refused
    // one leaves the device as it was (spidev_ioctl).
    auto setMode = [&n](std::uint32_t mode) {
        if ((mode & ~static_cast<std::uint32_t>(SPI_MODE_USER_MASK)) != 0 || !setupAccepts(n, mode, n.bits))
            return failWith(EINVAL);
        n.mode = mode;
        return 0;
    };
    switch (request) {
    case SPI_IOC_RD_MODE: *static_cast<std::uint8_t*>(arg) = static_cast<std::uint8_t>(n.mode); return 0;
    case SPI_IOC_WR_MODE: return setMode((n.mode & ~0xFFu) | *static_cast<std::uint8_t*>(arg));
    case SPI_IOC_RD_MODE32: *static_cast<std::uint32_t*>(arg) = n.mode; return 0;
    case SPI_IOC_WR_MODE32: return setMode(*static_cast<std::uint32_t*>(arg));
    case SPI_IOC_RD_BITS_PER_WORD: *static_cast<std::uint8_t*>(arg) = n.bits; return 0;
    case SPI_IOC_WR_BITS_PER_WORD: {
        const std::uint8_t bits = *static_cast<std::uint8_t*>(arg);
        if (!setupAccepts(n, n.mode, bits)) return failWith(EINVAL);
        n.bits = bits;
        return 0;
    }
    case SPI_IOC_RD_LSB_FIRST:
        *static_cast<std::uint8_t*>(arg) = (n.mode & SPI_LSB_FIRST) != 0 ? 1 : 0;
        return 0;
    case SPI_IOC_WR_LSB_FIRST: {
        const std::uint32_t lsb = *static_cast<std::uint8_t*>(arg) != 0 ? SPI_LSB_FIRST : 0;
        return setMode((n.mode & ~static_cast<std::uint32_t>(SPI_LSB_FIRST)) | lsb);
    }
    // The device's speed as given (not limited here: the controller's
    // maximum applies per transfer); 0 is refused.
    case SPI_IOC_RD_MAX_SPEED_HZ: *static_cast<std::uint32_t*>(arg) = n.speedHz; return 0;
    case SPI_IOC_WR_MAX_SPEED_HZ: {
        const std::uint32_t hz = *static_cast<std::uint32_t*>(arg);
        if (hz == 0) return failWith(EINVAL);
        n.speedHz = hz;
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
