/*
 * Implements GpioApi on libgpiod 1.6: one object owns at most one open chip and one bulk request
 * of its lines, and request() releases any earlier one first. Each failure becomes a DeviceFailure
 * from errno. errno is cleared before the library calls, so a failure that sets no errno gets
 * generic text.
 */
#include "devices/gpio/libgpiod_api.h"

#include <gpiod.h>

#include <cerrno>
#include <cstring>

namespace vitrolux {

namespace {

constexpr char kConsumer[] = "vitrolux";

class LibgpiodApi : public GpioApi {
public:
    ~LibgpiodApi() override { release(); }

    bool chips(std::vector<GpioChipInfo>& out, std::string& error) override {
        // Cleared so that errno 0 after a null iterator means the library set no error.
        errno = 0;
        gpiod_chip_iter* iter = gpiod_chip_iter_new();
        if (iter == nullptr) {
            // No chip at all gives no iterator on some systems: that is
            // no error.
            if (errno == 0 || errno == ENOENT) return true;
            error = std::strerror(errno);
            return false;
        }
        gpiod_chip* chip = nullptr;
        // The iterator closes each chip as it moves on and when it is freed, so only the copied
        // name, label and count are kept.
        gpiod_foreach_chip(iter, chip) {
            out.push_back({gpiod_chip_name(chip), gpiod_chip_label(chip),
                           gpiod_chip_num_lines(chip)});
        }
        gpiod_chip_iter_free(iter);
        return true;
    }

    Lookup lookup(const std::string& name, unsigned& lines, DeviceFailure& why) override {
        errno = 0;
        // Opens only to count lines: nothing is requested, and the chip is closed at once.
        gpiod_chip* chip = gpiod_chip_open_lookup(name.c_str());
        if (chip != nullptr) {
            lines = gpiod_chip_num_lines(chip);
            gpiod_chip_close(chip);
            return Lookup::Found;
        }
        const int err = errno;
        // why is filled for every failure, the Missing case included.
        fail(why, err);
        // There but not ours to open: the request says so later, with a hint.
        if (err == EACCES || err == EPERM || err == EBUSY) return Lookup::Unknown;
        return Lookup::Missing;
    }

    bool request(const std::string& name, const std::vector<unsigned>& offsets,
                 DeviceFailure& failure) override {
        release();
        errno = 0;
        chip_ = gpiod_chip_open_lookup(name.c_str());
        if (chip_ == nullptr) return fail(failure, errno);
        for (unsigned o : offsets)
            if (o >= gpiod_chip_num_lines(chip_)) {
                failure = {FailureKind::Io, "line " + std::to_string(o) + " is not on " + name +
                                                " (" + std::to_string(gpiod_chip_num_lines(chip_)) +
                                                " lines)"};
                release();
                return false;
            }
        // A copy, as gpiod_chip_get_lines takes a non-const array. Every line starts low.
        std::vector<unsigned> list(offsets);
        std::vector<int> low(offsets.size(), 0);
        gpiod_line_bulk_init(&bulk_);
        if (gpiod_chip_get_lines(chip_, list.data(), static_cast<unsigned>(list.size()),
                                 &bulk_) != 0 ||
            gpiod_line_request_bulk_output(&bulk_, kConsumer, low.data()) != 0) {
            // errno is read before release(), whose close could change it.
            const int err = errno;
            release();
            return fail(failure, err);
        }
        requested_ = true;
        return true;
    }

    bool set(const int* values, std::size_t, DeviceFailure& failure) override {
        // With no request, a set does nothing and succeeds. count is unused because the bulk
        // already holds every requested line.
        if (!requested_) return true;
        if (gpiod_line_set_value_bulk(&bulk_, values) == 0) return true;
        return fail(failure, errno);
    }

    void release() override {
        // Both handles are cleared, so a second call, or the destructor after a release, does
        // nothing more.
        if (requested_) gpiod_line_release_bulk(&bulk_);
        requested_ = false;
        if (chip_ != nullptr) gpiod_chip_close(chip_);
        chip_ = nullptr;
    }

private:
    static bool fail(DeviceFailure& failure, int err) {
        // The failure kind comes from the errno value, and errno 0 gets a generic text.
        failure = {failureKindOfErrno(err), err != 0 ? std::strerror(err) : "libgpiod error"};
        return false;
    }

    gpiod_chip* chip_ = nullptr;
    gpiod_line_bulk bulk_{};
    bool requested_ = false;
};

}  // namespace

// Each call gives a new object with no chip open, and addLibgpiodBackend registers this factory
// for GpioApi.
std::unique_ptr<GpioApi> makeLibgpiodApi() { return std::make_unique<LibgpiodApi>(); }

void addLibgpiodBackend(HardwareBackends& hardware) { hardware.set<GpioApi>(makeLibgpiodApi); }

}  // namespace vitrolux
