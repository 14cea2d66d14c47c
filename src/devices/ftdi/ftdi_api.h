// What the FTDI devices need of libftdi1, as our own narrow interface: the
// real one lives in its own library (devices/libftdi), the tests' fake
// records what it is given. One object drives at most one adapter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lcdlink/device_failure.h"

namespace vitrolux {

constexpr std::uint16_t kFtdiVendor = 0x0403;

// libftdi's bit modes (ftdi_set_bitmode).
namespace ftdimode {
constexpr std::uint8_t Reset = 0x00;
constexpr std::uint8_t BitBang = 0x01;  // asynchronous bit-bang
constexpr std::uint8_t Mpsse = 0x02;
}  // namespace ftdimode

// The chip behind an adapter, as libftdi tells it from the USB device
// release number (bcdDevice).
enum class FtdiChip : std::uint8_t { Unknown, AM, BM, FT2232C, FT232R, FT2232H, FT4232H, FT232H, FT230X };

// "FT232R", "FT2232C/D", ...
const char* ftdiChipName(FtdiChip chip);
// Whether the chip has an MPSSE (FT2232C/D and the H chips).
bool ftdiHasMpsse(FtdiChip chip);
// The H chips: 60 MHz MPSSE clock with divide-by-5 off, and opcodes
// 0x8A-0x97 that the FT2232C/D rejects.
bool ftdiIsHChip(FtdiChip chip);
// The fastest bit-bang rate (writes a second, as asked of libftdi) that
// keeps the controller's timing on this chip whatever its real ratio of
// write rate to rate asked: each line state lasts one write, and a clock
// period is two, so a write must last at least 125 ns (8 000 000 writes a
// second) at kFtdiBitbangWorstRatio times the rate asked, with room for
// the baud rate generator's rounding. Within libftdi's own limit (3 MBaud
// / 4 on the FT232R and FT2232C/D, 12 MBaud / 4 on the H chips).
constexpr double kFtdiBitbangWorstRatio = 20;
std::uint32_t ftdiMaxBitbangRate(FtdiChip chip);

struct FtdiAdapter {
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::string serial;       // empty when the chip has none
    std::string description;  // the product string
    // Why serial and description could not be read (no permission), else empty.
    std::string stringsError;
    FtdiChip chip = FtdiChip::Unknown;  // from the release number
};

class FtdiApi {
public:
    virtual ~FtdiApi() = default;
    // The adapters with this id attached now; false with `error` when USB
    // itself cannot be searched.
    virtual bool find(std::uint16_t vid, std::uint16_t pid, std::vector<FtdiAdapter>& out,
                      std::string& error) = 0;
    // Opens the adapter with this id and serial (empty: the first one).
    virtual bool open(std::uint16_t vid, std::uint16_t pid, const std::string& serial,
                      DeviceFailure& failure) = 0;
    // The opened chip.
    virtual FtdiChip chip() const = 0;
    // Drops what waits in the chip's buffers, both ways.
    virtual bool purge(DeviceFailure& failure) = 0;
    // How long the chip holds back a short answer, in milliseconds.
    virtual bool setLatency(std::uint8_t ms, DeviceFailure& failure) = 0;
    // What the chip has sent back, up to `count` bytes; `got` may be 0.
    virtual bool read(std::uint8_t* data, std::size_t count, std::size_t& got,
                      DeviceFailure& failure) = 0;
    virtual bool setBitmode(std::uint8_t outputs, std::uint8_t mode, DeviceFailure& failure) = 0;
    // The bit-bang write rate as libftdi takes it (ftdi_set_baudrate).
    virtual bool setBaudrate(int rate, DeviceFailure& failure) = 0;
    // Sends all `count` bytes; a short write is a failure.
    virtual bool write(const std::uint8_t* data, std::size_t count, DeviceFailure& failure) = 0;
    virtual void close() = 0;
};

// What usually stops the open of an FTDI adapter of this kind and what to do
// (the driver's hint); empty when there is nothing usual to name.
std::string ftdiAccessHint(FailureKind kind);

}  // namespace vitrolux
