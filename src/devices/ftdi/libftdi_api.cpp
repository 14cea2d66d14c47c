#include "devices/ftdi/libftdi_api.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>

namespace vitrolux {

namespace {

// libftdi's return codes of ftdi_usb_open_desc. -8 and -9 come when the
// product string or serial cannot be read, which in practice is the same
// missing permission as -4.
constexpr int kOpenNotFound = -3;
constexpr int kOpenFailed = -4;  // libusb_open: in practice no permission
constexpr int kClaimFailed = -5;
constexpr int kNoDescription = -8;
constexpr int kNoSerial = -9;
// A write's -1 is a bulk transfer that failed or timed out: the adapter may
// still answer, so the lines are still driven low at close. -666: no device.
constexpr int kDeviceUnavailable = -666;
constexpr int kWriteTimeoutMs = 1000;

FtdiChip chipOfType(int type) {
    switch (type) {
    case TYPE_AM: return FtdiChip::AM;
    case TYPE_BM: return FtdiChip::BM;
    case TYPE_2232C: return FtdiChip::FT2232C;
    case TYPE_R: return FtdiChip::FT232R;
    case TYPE_2232H: return FtdiChip::FT2232H;
    case TYPE_4232H: return FtdiChip::FT4232H;
    case TYPE_232H: return FtdiChip::FT232H;
    case TYPE_230X: return FtdiChip::FT230X;
    default: return FtdiChip::Unknown;
    }
}

// As libftdi tells the chip at open, from the release number.
FtdiChip chipOfRelease(std::uint16_t bcdDevice) {
    switch (bcdDevice) {
    case 0x200: return FtdiChip::AM;
    case 0x400: return FtdiChip::BM;
    case 0x500: return FtdiChip::FT2232C;
    case 0x600: return FtdiChip::FT232R;
    case 0x700: return FtdiChip::FT2232H;
    case 0x800: return FtdiChip::FT4232H;
    case 0x900: return FtdiChip::FT232H;
    case 0x1000: return FtdiChip::FT230X;
    default: return FtdiChip::Unknown;
    }
}

class LibftdiApi : public FtdiApi {
public:
    LibftdiApi() : ctx_(ftdi_new()) {
        // A 4 KiB chunk takes under 6 ms at the default rate: a transfer
        // that has not ended within a second belongs to an adapter that has
        // stopped answering.
        if (ctx_ != nullptr) ctx_->usb_write_timeout = kWriteTimeoutMs;
    }
    ~LibftdiApi() override {
        close();
        if (ctx_ != nullptr) ftdi_free(ctx_);
    }

    bool find(std::uint16_t vid, std::uint16_t pid, std::vector<FtdiAdapter>& out,
              std::string& error) override {
        if (ctx_ == nullptr) {
            error = "libftdi could not start";
            return false;
        }
        ftdi_device_list* list = nullptr;
        const int n = ftdi_usb_find_all(ctx_, &list, vid, pid);
        if (n < 0) {
            error = ftdi_get_error_string(ctx_);
            return false;
        }
        for (ftdi_device_list* d = list; d != nullptr; d = d->next) {
            FtdiAdapter a;
            a.vid = vid;
            a.pid = pid;
            libusb_device_descriptor desc{};
            if (libusb_get_device_descriptor(d->dev, &desc) == 0)
                a.chip = chipOfRelease(desc.bcdDevice);
            char manufacturer[128] = {}, description[128] = {}, serial[128] = {};
            if (ftdi_usb_get_strings(ctx_, d->dev, manufacturer, sizeof manufacturer,
                                     description, sizeof description, serial,
                                     sizeof serial) < 0)
                a.stringsError = ftdi_get_error_string(ctx_);
            a.serial = serial;
            a.description = description;
            out.push_back(a);
        }
        ftdi_list_free(&list);
        return true;
    }

    bool open(std::uint16_t vid, std::uint16_t pid, const std::string& serial,
              DeviceFailure& failure) override {
        if (ctx_ == nullptr) return fail(failure, FailureKind::Io, "libftdi could not start");
        const int rc = ftdi_usb_open_desc(ctx_, vid, pid, nullptr,
                                          serial.empty() ? nullptr : serial.c_str());
        if (rc == 0) {
            open_ = true;
            return true;
        }
        const FailureKind kind =
            rc == kOpenNotFound ? FailureKind::Unplugged
            : rc == kOpenFailed || rc == kNoDescription || rc == kNoSerial ? FailureKind::Permission
            : rc == kClaimFailed ? FailureKind::Busy
                                 : FailureKind::Io;
        return fail(failure, kind, ftdi_get_error_string(ctx_));
    }

    FtdiChip chip() const override {
        return open_ ? chipOfType(ctx_->type) : FtdiChip::Unknown;
    }

    bool purge(DeviceFailure& failure) override { return check(ftdi_tcioflush(ctx_), failure); }

    bool setLatency(std::uint8_t ms, DeviceFailure& failure) override {
        return check(ftdi_set_latency_timer(ctx_, ms), failure);
    }

    bool read(std::uint8_t* data, std::size_t count, std::size_t& got,
              DeviceFailure& failure) override {
        got = 0;
        const int rc = ftdi_read_data(ctx_, data, static_cast<int>(count));
        if (rc < 0) return check(rc, failure);
        got = static_cast<std::size_t>(rc);
        return true;
    }

    bool setBitmode(std::uint8_t outputs, std::uint8_t mode, DeviceFailure& failure) override {
        return check(ftdi_set_bitmode(ctx_, outputs, mode), failure);
    }

    bool setBaudrate(int rate, DeviceFailure& failure) override {
        // The chip takes a transfer as fast as it writes: at a slow rate a
        // chunk needs longer than the usual timeout, so give it twice its time.
        if (rate > 0)
            ctx_->usb_write_timeout = static_cast<int>(std::max<long long>(
                kWriteTimeoutMs, 2000LL * ctx_->writebuffer_chunksize / rate));
        return check(ftdi_set_baudrate(ctx_, rate), failure);
    }

    bool write(const std::uint8_t* data, std::size_t count, DeviceFailure& failure) override {
        const int rc = ftdi_write_data(ctx_, data, static_cast<int>(count));
        if (rc < 0) return check(rc, failure);
        if (static_cast<std::size_t>(rc) < count)
            return fail(failure, FailureKind::ShortWrite,
                        "the adapter took " + std::to_string(rc) + " of " +
                            std::to_string(count) + " bytes");
        return true;
    }

    void close() override {
        if (open_) ftdi_usb_close(ctx_);
        open_ = false;
    }

private:
    static bool fail(DeviceFailure& failure, FailureKind kind, std::string detail) {
        failure = {kind, std::move(detail)};
        return false;
    }
    bool check(int rc, DeviceFailure& failure) {
        if (rc >= 0) return true;
        const bool gone = rc == kDeviceUnavailable;
        return fail(failure, gone ? FailureKind::Unplugged : FailureKind::Io,
                    ftdi_get_error_string(ctx_));
    }

    ftdi_context* ctx_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<FtdiApi> makeLibftdiApi() { return std::make_unique<LibftdiApi>(); }

void addLibftdiBackend(HardwareBackends& hardware) { hardware.set<FtdiApi>(makeLibftdiApi); }

}  // namespace vitrolux
