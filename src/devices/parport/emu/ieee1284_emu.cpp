/*
 * Stands in for libieee1284 over a process-wide list of emulated ports. addParport registers a
 * node and a list entry, and ieee1284_find_ports hands out parport structs whose priv holds the
 * list index; the other calls look the entry up through that index. A port must be opened and then
 * claimed before its register writes take effect, and each data write drives the emulated board
 * and advances its clock.
 */
#include "devices/parport/emu/ieee1284_emu.h"

#include <ieee1284.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/emu/board.h"
#include "devices/emu/kernel_emu.h"

namespace vitrolux::emu {

std::vector<EmuParport>& parports() {
    static std::vector<EmuParport> p;
    return p;
}

EmuParport& addParport(const std::string& name, unsigned minor) {
    EmuNode n;
    n.kind = EmuNode::Kind::Parport;
    n.path = "/dev/" + name;
    n.major = 99;
    n.minor = minor;
    addNode(n);
    // While the list stays within eight ports, push_back never moves entries, so references
    // returned by earlier calls stay valid.
    parports().reserve(8);  // ports are found by address in the list below
    parports().push_back({name, n.path});
    return parports().back();
}

}  // namespace vitrolux::emu

using vitrolux::emu::EmuParport;

namespace {

EmuParport& emuOf(parport* port) {
    return vitrolux::emu::parports()[reinterpret_cast<std::uintptr_t>(port->priv)];
}

}  // namespace

extern "C" {

int ieee1284_find_ports(parport_list* list, int flags) {
    (void)flags;
    auto& ports = vitrolux::emu::parports();
    list->portc = static_cast<int>(ports.size());
    // The one extra slot leaves portv null-terminated.
    list->portv = static_cast<parport**>(std::calloc(ports.size() + 1, sizeof(parport*)));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        auto* p = static_cast<parport*>(std::calloc(1, sizeof(parport)));
        p->name = strdup(ports[i].name.c_str());
        p->filename = strdup(ports[i].node.c_str());
        p->priv = reinterpret_cast<void*>(i);
        list->portv[i] = p;
    }
    return E1284_OK;
}

void ieee1284_free_ports(parport_list* list) {
    for (int i = 0; i < list->portc; ++i) {
        std::free(const_cast<char*>(list->portv[i]->name));
        std::free(const_cast<char*>(list->portv[i]->filename));
        std::free(list->portv[i]);
    }
    std::free(list->portv);
    list->portc = 0;
    list->portv = nullptr;
}

int ieee1284_open(parport* port, int flags, int* capabilities) {
    EmuParport& p = emuOf(port);
    // A second open of the same port fails.
    if (p.open) return E1284_INVALIDPORT;
    p.open = true;
    p.exclusive = (flags & F1284_EXCL) != 0;
    if (capabilities != nullptr) *capabilities = CAP1284_RAW;
    return E1284_OK;
}

int ieee1284_close(parport* port) {
    EmuParport& p = emuOf(port);
    if (!p.open) return E1284_INVALIDPORT;
    p.open = false;
    return E1284_OK;
}

int ieee1284_claim(parport* port) {
    EmuParport& p = emuOf(port);
    if (!p.open) return E1284_INVALIDPORT;
    // A configured claim failure takes precedence over the lp case.
    if (p.claimError != 0) {
        errno = p.claimErrno;
        return p.claimError;
    }
    // Only an exclusive open is refused while lp holds the port; a shared one is claimed.
    if (p.lpLoaded && p.exclusive) {
        errno = ENXIO;
        return E1284_SYS;
    }
    p.claimed = true;
    return E1284_OK;
}

void ieee1284_release(parport* port) { emuOf(port).claimed = false; }

void ieee1284_write_data(parport* port, unsigned char dt) {
    EmuParport& p = emuOf(port);
    // Writes on an unclaimed port change nothing and are only counted.
    if (!p.claimed) {
        ++p.writesUnclaimed;
        return;
    }
    p.data = dt;
    // Data bits 0-5 are the module's lines; the port keeps driving them
    // after release and close.
    vitrolux::emu::board().drive(0x3F, dt & 0x3F, vitrolux::emu::board().now());
    // Each data write moves the emulated clock on by writeNs, which is 1000 ns unless the test
    // sets it.
    vitrolux::emu::board().advance(p.writeNs);
}

void ieee1284_write_control(parport* port, unsigned char ct) {
    EmuParport& p = emuOf(port);
    if (!p.claimed) {
        ++p.writesUnclaimed;
        return;
    }
    p.control = ct;
}

int ieee1284_data_dir(parport* port, int reverse) {
    EmuParport& p = emuOf(port);
    if (!p.claimed) {
        ++p.writesUnclaimed;
        return E1284_INVALIDPORT;
    }
    p.dataReverse = reverse;
    return E1284_OK;
}

}  // extern "C"
