#include "devices/libftdi/libftdi_api.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>

namespace vitrolux {

namespace {

// libftdi's return codes of ftdi_usb_open_desc, and of a write to an
// adapter that has gone (a failed bulk transfer, or no device at all).
constexpr int kOpenNotFound = -3;
constexpr int kOpenFailed = -4;  // libusb_open: in practice no permission
constexpr int kClaimFailed = -5;
constexpr int kBulkWriteFailed = -1;
constexpr int kDeviceUnavailable = -666;
constexpr int kWriteTimeoutMs = 1000;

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
        const FailureKind kind = rc == kOpenNotFound  ? FailureKind::Unplugged
                                 : rc == kOpenFailed  ? FailureKind::Permission
                                 : rc == kClaimFailed ? FailureKind::Busy
                                                      : FailureKind::Io;
        return fail(failure, kind, ftdi_get_error_string(ctx_));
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
        const bool gone = rc == kBulkWriteFailed || rc == kDeviceUnavailable;
        return fail(failure, gone ? FailureKind::Unplugged : FailureKind::Io,
                    ftdi_get_error_string(ctx_));
    }

    ftdi_context* ctx_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<FtdiApi> makeLibftdiApi() { return std::make_unique<LibftdiApi>(); }

}  // namespace vitrolux
