// An FTDI chip in asynchronous bit-bang mode as a line device: data-register
// bits 0-5 on the chip's D0-D5 (ADBUS0-5), in the pin map's order. Every
// write becomes one byte of a USB transfer; the bytes wait in a queue until
// the port layer flushes, and the chip then sets its pins to each in turn
// at the write rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_extras.h"
#include "devices/failure_latch.h"
#include "devices/ftdi/ftdi_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// Which adapter: the id and, where given, the serial.
struct FtdiTarget {
    std::uint16_t vid = kFtdiVendor;
    std::uint16_t pid = 0x6001;
    std::string serial;
    std::string text() const;  // ftdi 0403:6001 (serial A1B2)
};

// Writes per second, as handed to libftdi's ftdi_set_baudrate. libftdi
// multiplies the value by 4 in bit-bang mode before it sets the divisor,
// and timings measured on FT232R boards through libftdi match the value
// given (1 000 000 asked, 1 002 000 writes a second). FTDI's AN232R-01 puts
// the FT232R's write rate at 16 times the baud rate, which would make the
// chip four times faster than libftdi assumes. 750 000 is the largest rate
// an FT232R or FT2232C/D takes through libftdi (3 MBaud divided by 4; the
// H chips go to our cap of 2 000 000, ftdiMaxBitbangRate) and gives SCLK at
// most 375 kHz, so SCLK stays under the controller's 4 MHz whichever
// figure holds.
constexpr std::uint32_t kFtdiBitbangDefaultRate = 750000;

class FtdiBitbangDevice : public PortDevice, public DeviceExtras {
public:
    FtdiBitbangDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target,
                      std::uint32_t rate = kFtdiBitbangDefaultRate);
    ~FtdiBitbangDevice() override;

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override { writeDataBlock(&value, 1); }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override {
        if (!open_ || latch_.tripped()) return;
        queue_.insert(queue_.end(), values, values + count);
        if (queue_.size() >= kMaxQueue) send();  // a writer that never flushes
    }
    void writeControl(std::uint8_t) override {}  // the chip has no control register
    void setMode(std::uint8_t) override {}
    bool flush(DeviceFailure& failure) override;

    std::uint32_t rate() const { return rate_; }
    const FtdiTarget& target() const { return target_; }

private:
    // Sent early past this many writes: order is kept, memory bounded.
    static constexpr std::size_t kMaxQueue = 1 << 16;
    void send();

    std::unique_ptr<FtdiApi> api_;
    FtdiTarget target_;
    std::uint32_t rate_;
    std::vector<std::uint8_t> queue_;
    bool open_ = false;
    FailureLatch latch_;
};

}  // namespace vitrolux
