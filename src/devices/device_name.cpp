/*
 * Reads the text given for a port into a DeviceName by its prefix, without touching any hardware.
 * parseDeviceName picks the kind and hands the rest to parseFtdi for ids and rate, or to
 * parseOffsets for the line list; both build on split and parseNumber. Each parser stops at the
 * first bad part, puts a reason in `error` and returns false, leaving in `out` whatever it had
 * read so far.
 */
#include "devices/device_name.h"

#include <charconv>

#include "devices/device_extras.h"

namespace vitrolux {

namespace {

constexpr std::uint32_t kMinRate = 1000;
// SCLK is at most half the write rate: 1 MHz at this rate, and under the
// 4 MHz limit even on a chip that writes four times faster than libftdi
// assumes.
constexpr std::uint32_t kMaxRate = 2000000;

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

template <class T>
bool parseNumber(const std::string& s, T& out, int base) {
    // from_chars must use up the whole string, so a sign, a space or trailing text fails: "12x"
    // and "" are both refused.
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    // Empty parts are kept: "a,,b" gives three parts and "" gives one empty part, which
    // parseNumber then refuses.
    for (;;) {
        const auto at = s.find(sep, from);
        parts.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// `railAt`: the place where "-" (VDD on the 3.3 V rail) may stand.
bool parseOffsets(const std::string& list, std::size_t minCount, std::size_t maxCount,
                  std::size_t railAt, const char* names, DeviceName& out, std::string& error) {
    const std::vector<std::string> parts = split(list, ',');
    if (parts.size() < minCount || parts.size() > maxCount) {
        error = "needs " + std::to_string(minCount) + " line offsets (" + names + ")";
        return false;
    }
    for (const std::string& p : parts) {
        unsigned n = 0;
        // "-" counts only at place railAt: with railAt 5, "17,27,22,23,24,-" puts kNoLine last,
        // while "-,27,22,23,24,25" fails below as no line offset.
        if (p == "-" && out.offsets.size() == railAt) {
            out.offsets.push_back(kNoLine);
            continue;
        }
        // kNoLine is refused as a number, so it can only come from "-", and each offset is
        // compared with all taken before it, so any repeat fails.
        if (!parseNumber(p, n, 10) || n == kNoLine) {
            error = "'" + p + "' is no line offset";
            return false;
        }
        for (unsigned seen : out.offsets)
            if (seen == n) {
                error = "line " + p + " is given twice";
                return false;
            }
        out.offsets.push_back(n);
    }
    return true;
}

// [:VID:PID[:SERIAL]][@RATE] after "ftdi" or "ftdi-spi".
bool parseFtdi(const std::string& rest, bool rateAllowed, DeviceName& out, std::string& error) {
    std::string ids = rest;
    // The rate is cut off at the first '@' before the ids are read: "ftdi:0403:6001@250000" gives
    // ids ":0403:6001" and rate 250000, and a rate outside 1000 to 2000000 fails.
    if (const auto at = rest.find('@'); at != std::string::npos) {
        if (!rateAllowed) {
            error = "takes no @RATE: the SPI clock is 4 MHz";
            return false;
        }
        ids = rest.substr(0, at);
        const std::string rate = rest.substr(at + 1);
        if (!parseNumber(rate, out.rate, 10) || out.rate < kMinRate || out.rate > kMaxRate) {
            error = "@RATE must be a number of writes per second from " +
                    std::to_string(kMinRate) + " to " + std::to_string(kMaxRate);
            return false;
        }
    }
    if (ids.empty()) return true;
    if (ids[0] != ':') {
        error = "is no device name";
        return false;
    }
    // "0403:6001:AB12" gives vid 0x0403, pid 0x6001 and serial "AB12"; a colon inside the serial
    // makes a fourth part and is refused.
    const std::vector<std::string> parts = split(ids.substr(1), ':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].size() != 4 || parts[1].size() != 4 ||
        !parseNumber(parts[0], out.vid, 16) || !parseNumber(parts[1], out.pid, 16)) {
        error = "VID:PID must be two four-digit hexadecimal numbers, such as 0403:6001";
        return false;
    }
    if (parts.size() == 3) {
        out.serial = parts[2];
        if (out.serial.empty()) {
            error = "SERIAL is empty";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseDeviceName(const std::string& text, DeviceName& out, std::string& error) {
    out = DeviceName{};
    using K = DeviceName::Kind;
    if (text == "virtual") {
        out.kind = K::Virtual;
        return true;
    }
    if (startsWith(text, "/")) {
        out.kind = K::Parport;
        out.path = text;
        return true;
    }
    // ftdi-spi must be tried before ftdi, its prefix: otherwise "ftdi-spi" would reach parseFtdi
    // as ftdi with rest "-spi" and fail as no device name.
    if (startsWith(text, "ftdi-spi")) {
        out.kind = K::FtdiSpi;
        return parseFtdi(text.substr(8), false, out, error);
    }
    if (startsWith(text, "ftdi")) {
        out.kind = K::Ftdi;
        return parseFtdi(text.substr(4), true, out, error);
    }
    if (startsWith(text, "gpio:")) {
        out.kind = K::Gpio;
        const std::string rest = text.substr(5);
        // The last colon splits chip from list, so "gpio:gpiochip0:17,27,22,23,24,25" gives chip
        // "gpiochip0" and six offsets; a colon at place 0 means an empty chip.
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "needs CHIP:SCLK,SDIN,RES,SCE,DC,VDD";
            return false;
        }
        out.chip = rest.substr(0, colon);
        return parseOffsets(rest.substr(colon + 1), 6, 6, 5, "SCLK,SDIN,RES,SCE,DC,VDD", out,
                            error);
    }
    if (startsWith(text, "spi:")) {
        out.kind = K::Spi;
        const std::string rest = text.substr(4);
        // The path ends at the first colon and the list starts after the last, which refuses a
        // missing path, a single colon and an empty chip: "spi:/dev/spidev0.0:gpiochip0:25,24,-"
        // gives that path, chip "gpiochip0" and offsets 25, 24, kNoLine.
        const auto first = rest.find(':');
        const auto last = rest.rfind(':');
        if (first == std::string::npos || first == 0 || last == first || last == first + 1) {
            error = "needs /dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]";
            return false;
        }
        out.path = rest.substr(0, first);
        out.chip = rest.substr(first + 1, last - first - 1);
        return parseOffsets(rest.substr(last + 1), 3, 4, 2, "DC,RES,VDD[,SCE]", out, error);
    }
    error = "is no device name: a path such as /dev/parport0, virtual, ftdi, ftdi-spi, "
            "gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD or spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]";
    return false;
}

}  // namespace vitrolux
