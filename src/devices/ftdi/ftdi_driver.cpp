// The two FTDI kinds: ftdi (asynchronous bit-bang) and ftdi-spi (MPSSE).
#include <cstdio>

#include "devices/device_driver.h"
#include "devices/ftdi/ftdi_bitbang_device.h"
#include "devices/ftdi/ftdi_spi_device.h"
#include "devices/ftdi/mpsse.h"

namespace vitrolux {

namespace {

// The rate bounds are inclusive: parseIds accepts @1000 and @2000000 but refuses @999 or @2000001.
constexpr std::uint32_t kMinRate = 1000;
// SCLK is at most half the write rate: 1 MHz at this rate. Each chip has
// its own lower limit (ftdiMaxBitbangRate), checked at open.
constexpr std::uint32_t kMaxRate = 2000000;

// Tried in turn when a name gives no id: FT232R, FT232H, FT2232C/D/H; for
// ftdi-spi also FT4232H (an FT232R is passed over at open: no MPSSE).
constexpr std::uint16_t kDefaultPids[] = {0x6001, 0x6014, 0x6010};
// findAdapters keeps this order and FtdiSpiDevice opens candidates in turn, so an attached FT232R,
// listed first, is opened and passed over before an MPSSE chip is reached.
constexpr std::uint16_t kDefaultSpiPids[] = {0x6001, 0x6014, 0x6010, 0x6011};
// Listed: the above and FT-X.
constexpr std::uint16_t kListedPids[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};

// Formats lowercase four-digit hex pairs, e.g. vid 0x0403 and pid 0x6001 give "0403:6001"; the
// nine characters and terminator fit the buffer.
std::string hexId(std::uint16_t vid, std::uint16_t pid) {
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", vid, pid);
    return id;
}

// rfind starting at position 0 can only match at the start, so this tests a prefix without
// searching the rest of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// [:VID:PID[:SERIAL]][@RATE] after "ftdi" or "ftdi-spi".
bool parseIds(const std::string& rest, bool rateAllowed, DeviceName& out, std::string& error) {
    // Without '@' the whole rest is the id part and out.rate is left untouched.
    std::string ids = rest;
    // Everything after the first '@' is the rate: ":0403:6001@500000" gives ids ":0403:6001" and
    // rate 500000.
    if (const auto at = rest.find('@'); at != std::string::npos) {
        if (!rateAllowed) {
            error = "takes no @RATE: the SPI clock is set by the chip";
            return false;
        }
        ids = rest.substr(0, at);
        unsigned rate = 0;
        if (!parseNumberText(rest.substr(at + 1), rate, 10) || rate < kMinRate || rate > kMaxRate) {
            error = "@RATE must be a number of writes per second from " +
                    std::to_string(kMinRate) + " to " + std::to_string(kMaxRate);
            return false;
        }
        out.rate = rate;
    }
    // A bare "ftdi" or "ftdi@RATE" sets no id; findAdapters then sees a zero vid and tries the
    // default ids.
    if (ids.empty()) return true;
    // Text directly after the kind, as in "ftdix", is refused here.
    if (ids[0] != ':') {
        error = "is no device name";
        return false;
    }
    // The parts are VID, PID and an optional SERIAL; the four-digit length test runs before
    // parsing, so "403:6001" is refused even though it would parse.
    const std::vector<std::string> parts = splitText(ids.substr(1), ':');
    unsigned vid = 0, pid = 0;
    if (parts.size() < 2 || parts.size() > 3 || parts[0].size() != 4 || parts[1].size() != 4 ||
        !parseNumberText(parts[0], vid, 16) || !parseNumberText(parts[1], pid, 16)) {
        error = "VID:PID must be two four-digit hexadecimal numbers, such as 0403:6001";
        return false;
    }
    out.vid = static_cast<std::uint16_t>(vid);
    out.pid = static_cast<std::uint16_t>(pid);
    // A given serial is never empty: an empty serial in DeviceName means any adapter with the id.
    if (parts.size() == 3) {
        out.serial = parts[2];
        if (out.serial.empty()) {
            error = "SERIAL is empty";
            return false;
        }
    }
    return true;
}

// The adapters a name means, in the order to try them: the one with its id
// and serial, or every attached one with a default id.
bool findAdapters(FtdiApi& api, const DeviceName& name, const std::uint16_t* pids,
                  std::size_t count, std::vector<FtdiTarget>& targets, std::string& error) {
    // A named id is searched alone; otherwise each default pid with the FTDI vendor id, in the
    // caller's order.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> ids;
    if (name.vid != 0)
        ids.emplace_back(name.vid, name.pid);
    else
        for (std::size_t i = 0; i < count; ++i) ids.emplace_back(kFtdiVendor, pids[i]);
    std::string tried;
    // Set when a serial is sought but some adapter's strings could not be read: that adapter may
    // be the wanted one, so the error gains the permission hint.
    bool unreadable = false;
    for (const auto& [vid, pid] : ids) {
        std::vector<FtdiAdapter> found;
        // A failed search ends the whole lookup with the api's error, even if earlier ids already
        // gave targets.
        if (!api.find(vid, pid, found, error)) return false;
        for (const FtdiAdapter& a : found) {
            if (!name.serial.empty() && !a.stringsError.empty()) unreadable = true;
            // Without a serial, each adapter found becomes a target carrying its own serial, so a
            // later open reaches exactly that adapter.
            if (name.serial.empty() || a.serial == name.serial)
                targets.push_back({vid, pid, name.serial.empty() ? a.serial : name.serial});
        }
        if (name.vid != 0 && !targets.empty()) {
            // Named by id alone: libftdi opens the first with it.
            if (name.serial.empty()) targets.resize(1), targets[0].serial.clear();
            return true;
        }
        // Collects the ids searched for the error, e.g. "0403:6001, 0403:6014, 0403:6010".
        tried += (tried.empty() ? "" : ", ") + hexId(vid, pid);
    }
    if (!targets.empty()) return true;
    error = "no FTDI adapter " + tried + " is attached";
    if (!name.serial.empty()) error += " with serial " + name.serial;
    if (unreadable)
        error += "; a serial could not be read\nhint: " +
                 ftdiAccessHint(FailureKind::Permission);
    return false;
}

// Empty when the FTDI backend is present; otherwise the text naming what the build lacks.
std::string missing(const HardwareBackends& hw) {
    return hw.has<FtdiApi>() ? std::string() : "FTDI support (libftdi1)";
}

std::unique_ptr<PortDevice> make(const DeviceName& name, const DriverContext& ctx,
                                 std::string& error) {
    std::unique_ptr<FtdiApi> api = ctx.hardware.make<FtdiApi>();
    std::vector<FtdiTarget> targets;
    // Both drivers share this function, so the kind string chooses the device and its default pid
    // list.
    const bool spi = std::string(name.driver->kind) == "ftdi-spi";
    if (!findAdapters(*api, name, spi ? kDefaultSpiPids : kDefaultPids,
                      spi ? std::size(kDefaultSpiPids) : std::size(kDefaultPids), targets, error))
        return nullptr;
    // Named by id, a chip without MPSSE is refused at open; found by default ids, it is passed
    // over.
    if (spi) return std::make_unique<FtdiSpiDevice>(std::move(api), targets, name.vid != 0);
    // Bit-bang uses only the first target; a rate of 0 means no @RATE was given.
    return std::make_unique<FtdiBitbangDevice>(
        std::move(api), targets[0], name.rate != 0 ? name.rate : kFtdiBitbangDefaultRate);
}

std::string adapterRow(const FtdiAdapter& a) {
    std::string row = hexId(a.vid, a.pid);
    if (!a.stringsError.empty())
        row += "  serial and description unreadable (" + a.stringsError + ")";
    else
        row += "  serial " + (a.serial.empty() ? std::string("-") : a.serial) + "  " +
               a.description;
    if (a.chip != FtdiChip::Unknown) {
        row += "  [" + std::string(ftdiChipName(a.chip)) + ": ftdi up to " +
               std::to_string(ftdiMaxBitbangRate(a.chip)) + " writes/s";
        if (ftdiHasMpsse(a.chip)) {
            // The SCLK shown is derived as setUp derives it: the divisor for kMaxSclkHz from the
            // chip's base clock.
            const std::uint32_t base = ftdiIsHChip(a.chip) ? mpsse::kHBaseHz : mpsse::kCBaseHz;
            char rate[48];
            std::snprintf(rate, sizeof rate, ", ftdi-spi SCLK %g MHz]",
                          mpsse::sclkHz(base, mpsse::divisorFor(base, mpsse::kMaxSclkHz)) / 1e6);
            row += rate;
        } else {
            row += ", no MPSSE: no ftdi-spi]";
        }
    }
    // The hint goes on its own indented line under the row it explains.
    if (!a.stringsError.empty())
        row += "\n    hint: " + ftdiAccessHint(FailureKind::Permission);
    return row;
}

// Searches the listed pids, FT-X included; at the first failed search it sets none and stops,
// leaving rows already added.
void list(const DriverContext& ctx, std::vector<std::string>& rows, std::string& none) {
    if (!ctx.hardware.has<FtdiApi>()) {
        none = "none (not built: no libftdi1)";
        return;
    }
    std::unique_ptr<FtdiApi> api = ctx.hardware.make<FtdiApi>();
    for (std::uint16_t pid : kListedPids) {
        std::vector<FtdiAdapter> found;
        std::string error;
        if (!api->find(kFtdiVendor, pid, found, error)) {
            none = "none (USB cannot be searched: " + error + ")";
            return;
        }
        for (const FtdiAdapter& a : found) rows.push_back(adapterRow(a));
    }
}

}  // namespace

// Other failure kinds get an empty hint, which callers such as setUp test before appending.
std::string ftdiAccessHint(FailureKind kind) {
    if (kind == FailureKind::Permission)
        return "install the udev rule that gives FTDI adapters to group plugdev: "
               "'sudo cp tools/udev/60-vitrolux-ftdi.rules /etc/udev/rules.d/ && "
               "sudo udevadm control --reload && sudo udevadm trigger', then "
               "'sudo usermod -aG plugdev $USER', log in again and plug the adapter anew";
    if (kind == FailureKind::Busy) return "another program holds the adapter; close it and try again";
    return {};
}

// The matcher excludes "ftdi-spi" so a name matches only one of the two drivers; parse strips the
// four characters of "ftdi" and allows @RATE.
extern const DeviceDriver kFtdiDriver{
    "ftdi",
    "ftdi[:VID:PID[:SERIAL]][@RATE]",
    [](const std::string& t) { return startsWith(t, "ftdi") && !startsWith(t, "ftdi-spi"); },
    [](const std::string& t, DeviceName& out, std::string& e) { return parseIds(t.substr(4), true, out, e); },
    missing,
    false,
    nullptr,
    make,
    "FTDI adapters (ftdi[:VID:PID[:SERIAL]], ftdi-spi[:VID:PID[:SERIAL]])",
    list,
    [] {
        return "an FTDI chip in bit-bang mode, D0-D5 (default ids 0403:6001, 0403:6014, "
               "0403:6010 in turn; RATE in writes a second, default " +
               std::to_string(kFtdiBitbangDefaultRate) +
               ", at most 750000 on an FT232R or FT2232C/D, 2000000 on the H chips)";
    },
    ftdiAccessHint,
};

// parse strips the eight characters of "ftdi-spi" and refuses @RATE; this driver gives no list
// function, so adapters are listed once, by kFtdiDriver.
extern const DeviceDriver kFtdiSpiDriver{
    "ftdi-spi",
    "ftdi-spi[:VID:PID[:SERIAL]]",
    [](const std::string& t) { return startsWith(t, "ftdi-spi"); },
    [](const std::string& t, DeviceName& out, std::string& e) { return parseIds(t.substr(8), false, out, e); },
    missing,
    false,
    nullptr,
    make,
    nullptr,
    nullptr,
    [] {
        return std::string(
            "an FT2232C/D, FT232H, FT2232H or FT4232H in SPI mode (MPSSE; SCLK 3 MHz on an "
            "FT2232C/D, 3.75 MHz on the H chips); without ids, chips without MPSSE are passed "
            "over");
    },
    ftdiAccessHint,
};

}  // namespace vitrolux
