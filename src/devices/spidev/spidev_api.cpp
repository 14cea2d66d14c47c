/*
 * Implements SpiApi with open and ioctl calls on a spidev node through kernelCalls(). probe opens
 * the node briefly and reads its mode to tell an SPI node from any other file. open keeps the
 * descriptor in fd_, sets the mode, word size, bit order and speed, and reads back into speed_ the
 * rate the driver chose. transfer sends one message at that rate, and close drops the descriptor.
 * Failures become a DeviceFailure whose kind and text come from errno.
 */
#include "devices/spidev/spidev_api.h"

#include <fcntl.h>
#include <linux/spi/spidev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "devices/kernel_calls.h"

namespace vitrolux {

namespace {

class SpidevApi : public SpiApi {
public:
    ~SpidevApi() override { close(); }

    bool probe(const std::string& path, std::string& whyNot) override {
        const KernelCalls& k = kernelCalls();
        const int fd = k.open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            // A node that exists but refuses us, through permission or a busy device, still counts
            // as a bus, so the later open can give the real reason and its hint.
            if (err == EACCES || err == EPERM || err == EBUSY) return true;
            whyNot = std::strerror(err);
            return false;
        }
        std::uint8_t mode = 0;
        const bool spi = k.ioctl(fd, SPI_IOC_RD_MODE, &mode) == 0;
        // errno is saved before close, which could change it.
        const int err = errno;
        k.close(fd);
        if (!spi) whyNot = std::string("not an SPI bus node (spidev): ") + std::strerror(err);
        return spi;
    }

    bool open(const std::string& path, std::uint32_t maxSpeedHz, bool noChipSelect,
              DeviceFailure& failure) override {
        // A second open first closes the previous descriptor.
        close();
        const KernelCalls& k = kernelCalls();
        fd_ = k.open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return fail(failure, errno);
        auto mode = static_cast<std::uint8_t>(SPI_MODE_0 | (noChipSelect ? SPI_NO_CS : 0));
        std::uint8_t bits = 8;
        std::uint8_t lsbFirst = 0;
        speed_ = maxSpeedHz;
        // The chain stops at the first ioctl that fails, and its errno is saved before close. The
        // final read replaces the requested speed_ with the rate the driver actually set, which
        // may be below maxSpeedHz.
        if (k.ioctl(fd_, SPI_IOC_WR_MODE, &mode) < 0 ||
            k.ioctl(fd_, SPI_IOC_WR_BITS_PER_WORD, &bits) < 0 ||
            k.ioctl(fd_, SPI_IOC_WR_LSB_FIRST, &lsbFirst) < 0 ||
            k.ioctl(fd_, SPI_IOC_WR_MAX_SPEED_HZ, &speed_) < 0 ||
            k.ioctl(fd_, SPI_IOC_RD_MAX_SPEED_HZ, &speed_) < 0) {
            const int err = errno;
            close();
            return fail(failure, err);
        }
        return true;
    }

    std::uint32_t speedHz() const override { return speed_; }

    bool transfer(const std::uint8_t* data, std::size_t count, DeviceFailure& failure) override {
        spi_ioc_transfer t{};
        t.tx_buf = reinterpret_cast<std::uintptr_t>(data);
        // The length is narrowed to 32 bits; SpidevDevice splits its sends into pieces of at most
        // kSpidevMaxTransfer bytes, so nothing is lost there.
        t.len = static_cast<std::uint32_t>(count);
        t.speed_hz = speed_;
        t.bits_per_word = 8;
        const int rc = kernelCalls().ioctl(fd_, SPI_IOC_MESSAGE(1), &t);
        if (rc < 0) return fail(failure, errno);
        // A return below count is a short write: 100 bytes taken of 200 gives "the bus took 100 of
        // 200 bytes".
        if (static_cast<std::size_t>(rc) < count) {
            failure = {FailureKind::ShortWrite, "the bus took " + std::to_string(rc) + " of " +
                                                    std::to_string(count) + " bytes"};
            return false;
        }
        return true;
    }

    void close() override {
        if (fd_ >= 0) kernelCalls().close(fd_);
        // fd_ is reset to -1, so further calls to close do nothing.
        fd_ = -1;
    }

private:
    static bool fail(DeviceFailure& failure, int err) {
        failure = {failureKindOfErrno(err), std::strerror(err)};
        return false;
    }
    int fd_ = -1;
    std::uint32_t speed_ = 0;
};

}  // namespace

std::unique_ptr<SpiApi> makeSpidevApi() { return std::make_unique<SpidevApi>(); }

void addSpidevBackend(HardwareBackends& hardware) { hardware.set<SpiApi>(makeSpidevApi); }

}  // namespace vitrolux
