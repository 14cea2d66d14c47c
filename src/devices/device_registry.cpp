#include "devices/device_registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "devices/device_extras.h"
#include "devices/device_hints.h"
#include "devices/device_name.h"
#include "devices/mpsse.h"
#include "devices/ftdi_bitbang_device.h"
#include "devices/ftdi_spi_device.h"
#include "devices/gpio_lines_device.h"
#include "devices/parport_device.h"
#include "devices/spidev_device.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

namespace {

HardwareBackends& installed() {
    static HardwareBackends backends;
    return backends;
}

// Tried in turn when a name gives no id: FT232R, FT232H, FT2232C/D/H; for
// ftdi-spi also FT4232H (an FT232R is passed over at open: no MPSSE).
constexpr std::uint16_t kDefaultPids[] = {0x6001, 0x6014, 0x6010};
constexpr std::uint16_t kDefaultSpiPids[] = {0x6001, 0x6014, 0x6010, 0x6011};
// Listed: the above and FT4232H, FT-X.
constexpr std::uint16_t kListedPids[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};

std::string hexId(std::uint16_t vid, std::uint16_t pid) {
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", vid, pid);
    return id;
}

std::string notBuilt(const char* what) { return std::string("this build has no ") + what; }

// The adapters a name means, in the order to try them: the one with its id
// and serial, or every attached one with a default id.
bool findFtdi(FtdiApi& api, const DeviceName& name, const std::uint16_t* pids, std::size_t count,
              std::vector<FtdiTarget>& targets, std::string& error) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> ids;
    if (name.vid != 0)
        ids.emplace_back(name.vid, name.pid);
    else
        for (std::size_t i = 0; i < count; ++i) ids.emplace_back(kFtdiVendor, pids[i]);
    std::string tried;
    bool unreadable = false;
    for (const auto& [vid, pid] : ids) {
        std::vector<FtdiAdapter> found;
        if (!api.find(vid, pid, found, error)) return false;
        for (const FtdiAdapter& a : found) {
            if (!name.serial.empty() && !a.stringsError.empty()) unreadable = true;
            if (name.serial.empty() || a.serial == name.serial)
                targets.push_back({vid, pid, name.serial.empty() ? a.serial : name.serial});
        }
        if (name.vid != 0 && !targets.empty()) {
            // Named by id alone: libftdi opens the first with it.
            if (name.serial.empty()) targets.resize(1), targets[0].serial.clear();
            return true;
        }
        tried += (tried.empty() ? "" : ", ") + hexId(vid, pid);
    }
    if (!targets.empty()) return true;
    error = "no FTDI adapter " + tried + " is attached";
    if (!name.serial.empty()) error += " with serial " + name.serial;
    if (unreadable)
        error += "; a serial could not be read\nhint: " +
                 accessHint(DeviceFamily::Ftdi, FailureKind::Permission);
    return false;
}

std::vector<std::string> spidevNodes(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> nodes;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(root) / "dev", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind("spidev", 0) == 0)
            nodes.push_back(it->path().string());
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

void listSection(std::string& out, const std::string& title, const std::vector<std::string>& rows,
                 const std::string& whenNone) {
    out += title + ":\n";
    if (rows.empty()) out += "  " + whenNone + "\n";
    for (const std::string& r : rows) out += "  " + r + "\n";
}

}  // namespace

void installHardware(HardwareBackends backends) { installed() = std::move(backends); }
const HardwareBackends& installedHardware() { return installed(); }

DeviceRegistry::DeviceRegistry(const HardwareBackends& hardware, std::string root)
    : hardware_(hardware), root_(std::move(root)) {}

std::unique_ptr<PortDevice> DeviceRegistry::make(const std::string& text,
                                                 std::string& error) const {
    DeviceName name;
    std::string why;
    auto fail = [&](const std::string& reason) -> std::unique_ptr<PortDevice> {
        error = text + ": " + reason;
        return nullptr;
    };
    if (!parseDeviceName(text, name, why)) return fail(why);
    using K = DeviceName::Kind;
    switch (name.kind) {
    case K::Virtual:
        return std::make_unique<VirtualModule>();
    case K::Parport:
        if (const std::string problem = ppdevNodeProblem(name.path); !problem.empty())
            return fail(problem);
        return makeParport(name.path);
    case K::Ftdi:
    case K::FtdiSpi: {
        if (!hardware_.ftdi) return fail(notBuilt("FTDI support (libftdi1)"));
        std::unique_ptr<FtdiApi> api = hardware_.ftdi();
        std::vector<FtdiTarget> targets;
        const bool spi = name.kind == K::FtdiSpi;
        if (!findFtdi(*api, name, spi ? kDefaultSpiPids : kDefaultPids,
                      spi ? std::size(kDefaultSpiPids) : std::size(kDefaultPids), targets, why))
            return fail(why);
        if (spi)
            return std::make_unique<FtdiSpiDevice>(std::move(api), targets, name.vid != 0);
        targets.resize(1);
        return std::make_unique<FtdiBitbangDevice>(
            std::move(api), targets[0], name.rate != 0 ? name.rate : kFtdiBitbangDefaultRate);
    }
    case K::Gpio:
    case K::Spi: {
        if (name.kind == K::Spi) {
            if (!hardware_.spi) return fail(notBuilt("SPI support (spidev)"));
            if (!hardware_.spi()->probe(name.path, why)) return fail(name.path + ": " + why);
        }
        if (!hardware_.gpio) return fail(notBuilt("GPIO support (libgpiod)"));
        std::unique_ptr<GpioApi> gpio = hardware_.gpio();
        unsigned lines = 0;
        DeviceFailure unread;
        switch (gpio->lookup(name.chip, lines, unread)) {
        case GpioApi::Lookup::Missing: return fail("no GPIO chip '" + name.chip + "'");
        case GpioApi::Lookup::Unknown: break;  // the open tells why, as a failure
        case GpioApi::Lookup::Found:
            for (unsigned o : name.offsets)
                if (o != kNoLine && o >= lines)
                    return fail("line " + std::to_string(o) + " is not on " + name.chip + " (" +
                                std::to_string(lines) + " lines, 0-" +
                                std::to_string(lines == 0 ? 0 : lines - 1) + ")");
            break;
        }
        if (name.kind == K::Gpio)
            return std::make_unique<GpioLinesDevice>(std::move(gpio), name.chip, name.offsets);
        return std::make_unique<SpidevDevice>(hardware_.spi(), name.path, std::move(gpio),
                                              name.chip, name.offsets);
    }
    }
    return fail("unknown device");
}

std::unique_ptr<PortDevice> DeviceRegistry::makeParport(const std::string& path) const {
    return std::make_unique<ParportDevice>(path,
                                           hardware_.parport ? hardware_.parport() : nullptr);
}

std::vector<std::string> DeviceRegistry::kinds() const {
    std::vector<std::string> k;
    if (hardware_.parport) k.push_back("parport");
    if (hardware_.ftdi) {
        k.push_back("ftdi");
        k.push_back("ftdi-spi");
    }
    if (hardware_.gpio) k.push_back("gpio");
    if (hardware_.gpio && hardware_.spi) k.push_back("spi");
    k.push_back("virtual");
    return k;
}

std::string DeviceRegistry::listing() const {
    std::string out;
    std::vector<std::string> rows;
    for (const KernelPort& p : listKernelPorts(root_)) rows.push_back(p.device);
    listSection(out, "Parallel ports (/dev/parportN)", rows,
                hardware_.parport ? "none" : "none (not built: no libieee1284)");

    rows.clear();
    std::string none = "none";
    if (!hardware_.ftdi) {
        none = "none (not built: no libftdi1)";
    } else {
        std::unique_ptr<FtdiApi> api = hardware_.ftdi();
        for (std::uint16_t pid : kListedPids) {
            std::vector<FtdiAdapter> found;
            std::string error;
            if (!api->find(kFtdiVendor, pid, found, error)) {
                none = "none (USB cannot be searched: " + error + ")";
                break;
            }
            for (const FtdiAdapter& a : found) {
                std::string row = hexId(a.vid, a.pid);
                if (!a.stringsError.empty())
                    row += "  serial and description unreadable (" + a.stringsError + ")";
                else
                    row += "  serial " + (a.serial.empty() ? std::string("-") : a.serial) +
                           "  " + a.description;
                if (a.chip != FtdiChip::Unknown) {
                    row += "  [" + std::string(ftdiChipName(a.chip)) + ": ftdi up to " +
                           std::to_string(ftdiMaxBitbangRate(a.chip)) + " writes/s";
                    if (ftdiHasMpsse(a.chip)) {
                        const std::uint32_t base =
                            ftdiIsHChip(a.chip) ? mpsse::kHBaseHz : mpsse::kCBaseHz;
                        char rate[48];
                        std::snprintf(
                            rate, sizeof rate, ", ftdi-spi SCLK %g MHz]",
                            mpsse::sclkHz(base, mpsse::divisorFor(base, mpsse::kMaxSclkHz)) / 1e6);
                        row += rate;
                    } else {
                        row += ", no MPSSE: no ftdi-spi]";
                    }
                }
                if (!a.stringsError.empty())
                    row += "\n    hint: " + accessHint(DeviceFamily::Ftdi, FailureKind::Permission);
                rows.push_back(row);
            }
        }
    }
    listSection(out, "FTDI adapters (ftdi[:VID:PID[:SERIAL]], ftdi-spi[:VID:PID[:SERIAL]])",
                rows, none);

    rows.clear();
    none = "none";
    if (!hardware_.gpio) {
        none = "none (not built: no libgpiod)";
    } else {
        std::vector<GpioChipInfo> chips;
        std::string error;
        if (!hardware_.gpio()->chips(chips, error)) none = "none readable (" + error + ")";
        for (const GpioChipInfo& c : chips)
            rows.push_back(c.name + "  " + (c.label.empty() ? "-" : c.label) + "  " +
                           std::to_string(c.lines) + " lines");
    }
    listSection(out, "GPIO chips (gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD)", rows, none);

    rows = hardware_.spi ? spidevNodes(root_) : std::vector<std::string>{};
    listSection(out, "SPI buses (spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE])", rows,
                hardware_.spi ? "none" : "none (not built)");
    listSection(out, "Virtual module", {"virtual"}, "");
    out += "Built with: ";
    for (const std::string& k : kinds()) out += k + (k == "virtual" ? "\n" : " ");
    return out;
}

std::unique_ptr<PortDevice> makeDevice(const std::string& name, std::string& error) {
    return DeviceRegistry(installedHardware()).make(name, error);
}

std::string listDevicesText() { return DeviceRegistry(installedHardware()).listing(); }

std::string builtInKindsText() {
    std::string text;
    for (const std::string& k : DeviceRegistry(installedHardware()).kinds())
        text += (text.empty() ? "" : " ") + k;
    return text;
}

std::string deviceNamesHelp() {
    return "DEVICE is one of:\n"
           "  /dev/parportN         a parallel port (ppdev)\n"
           "  virtual               the virtual module, a PCD8544 module emulated in its\n"
           "                        own window\n"
           "  ftdi[:VID:PID[:SERIAL]][@RATE]\n"
           "                        an FTDI chip in bit-bang mode, D0-D5 (default ids\n"
           "                        0403:6001, 0403:6014, 0403:6010 in turn; RATE in\n"
           "                        writes a second, default " +
           std::to_string(kFtdiBitbangDefaultRate) +
           ")\n"
           "                        (at most 750000 on an FT232R or FT2232C/D)\n"
           "  ftdi-spi[:VID:PID[:SERIAL]]\n"
           "                        an FT2232C/D, FT232H, FT2232H or FT4232H in SPI mode\n"
           "                        (MPSSE; SCLK 3 MHz on an FT2232C/D, 3.75 MHz on the\n"
           "                        H chips); without ids, chips without MPSSE are passed\n"
           "                        over\n"
           "  gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD\n"
           "                        six line offsets of a GPIO chip\n"
           "  spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]\n"
           "                        an SPI bus, with D/C, RES, VDD and optionally SCE on\n"
           "                        a GPIO chip (without SCE: the bus's chip select)\n"
           "  VDD may be - on gpio and spi: the module on the board's 3.3 V rail\n"
           "Built with: " +
           builtInKindsText() + "\n";
}

bool takesVirtualModule(int number, const std::string& name, std::size_t listedPorts,
                        bool portTaken) {
    if (name == "virtual") return true;
    return number == 1 && name.empty() && listedPorts == 0 && !portTaken;
}

bool choosePortDevices(const DeviceRegistry& registry, const std::string& lpt1,
                       const std::string& lpt2, const std::vector<KernelPort>& kernelPorts,
                       PortChoice& out, std::string& error) {
    const std::string* named[] = {&lpt1, &lpt2};
    out = PortChoice{};
    for (int number = 1; number <= 2; ++number) {
        const std::string& name = *named[number - 1];
        std::unique_ptr<PortDevice>& device = out.devices[number - 1];
        if (!name.empty()) {
            std::string problem;
            device = registry.make(name, problem);
            if (device == nullptr) {
                error = "--lpt" + std::to_string(number) + " " + problem;
                return false;
            }
        } else if (kernelPorts.size() >= static_cast<std::size_t>(number)) {
            // Listed by the kernel: taken as it is, so that a missing node
            // or permission shows up as a failed open with its reason.
            device = registry.makeParport(kernelPorts[number - 1].device);
        } else if (takesVirtualModule(number, name, kernelPorts.size(), false)) {
            device = std::make_unique<VirtualModule>();
        }
        // A third kernel port has no box, so it is not counted: counting it
        // would hide both boxes.
        if (device != nullptr) out.count = static_cast<std::uint8_t>(number);
    }
    return true;
}

}  // namespace vitrolux
