#include "devices/parport/ieee1284_parport.h"

#include <fcntl.h>
#include <ieee1284.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/kernel_calls.h"
#include "devices/parport/parport_device.h"

namespace vitrolux {

static_assert(kInvertedControlLines == C1284_INVERTED,
              "the inverted control lines are libieee1284's");

namespace {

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

class Ieee1284Parport : public ParportApi {
public:
    ~Ieee1284Parport() override { release(); }

    bool claim(const std::string& path, std::string& reason, int& err) override {
        release();
        struct stat st {};
        const KernelCalls& k = kernelCalls();
        if (k.stat(path.c_str(), &st) != 0) {
            err = errno;
            reason = std::strerror(err);
            return false;
        }
        // Our own open first: it fails with the system's reason (no
        // permission, no such port) where libieee1284 only says it failed.
        const int fd = k.open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            err = errno;
            reason = std::strerror(err);
            return false;
        }
        k.close(fd);
        const std::string name = "parport" + std::to_string(minor(st.st_rdev));
        if (const int rc = ieee1284_find_ports(&list_, 0); rc != E1284_OK) {
            reason = e1284Text(rc);
            return false;
        }
        listed_ = true;
        ::parport* found = nullptr;
        for (int i = 0; i < list_.portc; ++i)
            if (name == list_.portv[i]->name) found = list_.portv[i];
        if (found == nullptr) {
            reason = "the kernel lists no port " + name;
            freeList();
            return false;
        }
        // Exclusive: keeps a printer driver from writing between our line
        // changes, and bars libieee1284 from raw I/O at a guessed address.
        errno = 0;
        if (const int rc = ieee1284_open(found, F1284_EXCL, nullptr); rc != E1284_OK) {
            err = errno;
            reason = err != 0 ? std::strerror(err) : e1284Text(rc);
            freeList();
            return false;
        }
        errno = 0;
        if (const int rc = ieee1284_claim(found); rc != E1284_OK) {
            err = errno;
            reason = err != 0 ? std::strerror(err) : e1284Text(rc);
            // ppdev registers its exclusive device at the claim, which the
            // kernel refuses (ENXIO) while another driver has the port: the
            // port is taken, not missing (our own open found ppdev there).
            if (err == ENXIO) {
                reason += " (another driver has the port, so ppdev cannot have it alone)";
                err = EBUSY;
            }
            ieee1284_close(found);
            freeList();
            return false;
        }
        port_ = found;
        return true;
    }
    void release() override {
        if (port_ != nullptr) {
            ieee1284_release(port_);
            ieee1284_close(port_);
            port_ = nullptr;
        }
        freeList();
    }
    void writeData(std::uint8_t value) override {
        if (port_ != nullptr) ieee1284_write_data(port_, value);
    }
    void writeControl(std::uint8_t lines) override {
        if (port_ != nullptr) ieee1284_write_control(port_, lines);
    }
    void dataDirection(bool in) override {
        if (port_ != nullptr) ieee1284_data_dir(port_, in ? 1 : 0);
    }

private:
    void freeList() {
        if (listed_) ieee1284_free_ports(&list_);
        listed_ = false;
    }
    parport_list list_{};
    bool listed_ = false;
    ::parport* port_ = nullptr;
};

}  // namespace

std::unique_ptr<ParportApi> makeIeee1284Parport() { return std::make_unique<Ieee1284Parport>(); }

void addIeee1284Backend(HardwareBackends& hardware) { hardware.set<ParportApi>(makeIeee1284Parport); }

}  // namespace vitrolux
