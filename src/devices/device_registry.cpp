/*
 * Turns a device name or a listed kind into an unopened PortDevice through the driver table, picks
 * what LPT1 and LPT2 reach, and writes the --list-devices and --help text. The hardware backends
 * live in one static object that installHardware replaces. A DeviceRegistry keeps only a reference
 * to the backends it is given, so they must outlive it. make and makeListed both end in build,
 * which runs a driver's checks before its make; the free functions make a short-lived registry on
 * the installed backends for each call.
 */
#include "devices/device_registry.h"

#include "devices/device_driver.h"

namespace vitrolux {

namespace {

HardwareBackends& installed() {
    static HardwareBackends backends;
    return backends;
}

void listSection(std::string& out, const std::string& title, const std::vector<std::string>& rows,
                 const std::string& whenNone) {
    out += title + ":\n";
    if (rows.empty()) out += "  " + whenNone + "\n";
    for (const std::string& r : rows) out += "  " + r + "\n";
}

}  // namespace

// Assigns into the one static object, so registries made earlier keep their reference and see the
// new backends.
void installHardware(HardwareBackends backends) { installed() = std::move(backends); }
const HardwareBackends& installedHardware() { return installed(); }

DeviceRegistry::DeviceRegistry(const HardwareBackends& hardware, std::string root)
    : hardware_(hardware), root_(std::move(root)) {}

std::unique_ptr<PortDevice> DeviceRegistry::make(const std::string& text,
                                                 std::string& error) const {
    DeviceName name;
    std::string why;
    // Parse and build failures both read "name: reason", with the name exactly as the user typed
    // it.
    if (!parseDeviceName(text, name, why)) {
        error = text + ": " + why;
        return nullptr;
    }
    std::unique_ptr<PortDevice> device = build(name, true, why);
    if (device == nullptr) error = text + ": " + why;
    return device;
}

std::unique_ptr<PortDevice> DeviceRegistry::makeListed(const std::string& kind,
                                                       const std::string& path) const {
    DeviceName name;
    name.driver = driverOfKind(kind);
    name.path = path;
    std::string ignored;  // a listed device is made as it is
    // An unknown kind gives null with no failure text.
    return name.driver != nullptr ? build(name, false, ignored) : nullptr;
}

std::unique_ptr<PortDevice> DeviceRegistry::build(const DeviceName& name, bool named,
                                                  std::string& why) const {
    const DeviceDriver& driver = *name.driver;
    // namedProblem runs only for names the user gave; an empty text from it lets the build go on.
    if (named && driver.namedProblem != nullptr) {
        why = driver.namedProblem(name);
        if (!why.empty()) return nullptr;
    }
    // A driver with madeWhenNotBuilt skips this check and is made even when missing() names what
    // this build lacks.
    if (!driver.madeWhenNotBuilt)
        if (const std::string lacks = driver.missing(hardware_); !lacks.empty()) {
            why = "this build has no " + lacks;
            return nullptr;
        }
    return driver.make(name, {hardware_, root_}, why);
}

std::vector<std::string> DeviceRegistry::kinds() const {
    std::vector<std::string> k;
    // A kind counts as built when missing() names nothing; the order is the table's.
    for (const DeviceDriver* d : deviceDrivers())
        if (d->missing(hardware_).empty()) k.push_back(d->kind);
    return k;
}

std::string DeviceRegistry::listing() const {
    std::string out;
    const DriverContext context{hardware_, root_};
    for (const DeviceDriver* d : deviceDrivers()) {
        // A driver without a list function gets no section; one that has it may replace "none"
        // with its own text.
        if (d->list == nullptr) continue;
        std::vector<std::string> rows;
        std::string none = "none";
        d->list(context, rows, none);
        listSection(out, d->listTitle, rows, none);
    }
    out += "Built with:";
    for (const std::string& k : kinds()) out += " " + k;
    return out + "\n";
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
    std::string text = "DEVICE is one of:\n";
    for (const DeviceDriver* d : deviceDrivers())
        text += helpEntry(d->syntax, d->help());
    return text + "Built with: " + builtInKindsText() + "\n";
}

bool takesVirtualModule(int number, const std::string& name, std::size_t listedPorts,
                        bool portTaken) {
    // With a listed kernel port, or for LPT2 without a name, this is false; both callers here pass
    // portTaken as false.
    if (name == "virtual") return true;
    return number == 1 && name.empty() && listedPorts == 0 && !portTaken;
}

bool choosePortDevices(const DeviceRegistry& registry, const std::string& lpt1,
                       const std::string& lpt2, const std::vector<KernelPort>& kernelPorts,
                       PortChoice& out, std::string& error) {
    const std::string* named[] = {&lpt1, &lpt2};
    out = PortChoice{};
    for (int number = 1; number <= 2; ++number) {
        // Each port takes the first that applies: the given name, else the kernel's port of that
        // number, else (LPT1 only, with no kernel port) the virtual module; a named device that
        // cannot be made stops the whole choice with false.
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
            device = registry.makeListed("parport", kernelPorts[number - 1].device);
        } else if (takesVirtualModule(number, name, kernelPorts.size(), false)) {
            device = registry.makeListed("virtual", "");
        }
        // A third kernel port has no box, so it is not counted: counting it
        // would hide both boxes.
        if (device != nullptr) {
            // count ends as the highest port with a device: LPT1 empty and LPT2 named gives 2,
            // while one kernel port and no names gives 1.
            out.count = static_cast<std::uint8_t>(number);
            out.names[number - 1] = portDeviceName(number, name, kernelPorts);
        }
    }
    return true;
}

std::string portDeviceName(int number, const std::string& name, const std::vector<KernelPort>& kernelPorts) {
    if (!name.empty()) return name;
    // Follows the same order as choosePortDevices, so the name matches the device chosen there.
    if (number >= 1 && kernelPorts.size() >= static_cast<std::size_t>(number))
        return kernelPorts[static_cast<std::size_t>(number - 1)].device;
    return takesVirtualModule(number, name, kernelPorts.size(), false) ? "virtual" : std::string();
}

}  // namespace vitrolux
